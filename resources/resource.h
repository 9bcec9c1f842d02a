// Resource numbers of the windows, their controls and texts. The dialogs' forms carry the control
// numbers as the "controlId" property of each control, so code and tests can find a control by number.
#pragma once

// Dialogs and the icon.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_VANTOREL_DIALOG = 102;
constexpr int IDD_TEXTVIEW = 103;
constexpr int IDR_MAINFRAME = 128;  // the program icon

// The About item of the main window's menu.
constexpr int IDM_ABOUTBOX = 16;

// Main window (dialog 102).
constexpr int IDC_FILES = 1002;
constexpr int IDC_PROGRESS = 1003;
constexpr int IDC_INTERLACE = 1004;
constexpr int IDC_DELETE_SOURCE = 1005;
constexpr int IDC_HISTOGRAM = 1006;
constexpr int IDC_CONFIGURATION_GROUP = 1007;
constexpr int IDC_PROGRESS_GROUP = 1008;
constexpr int IDC_STATUS_GROUP = 1009;
constexpr int IDC_PROCESSED_COUNT = 1010;
constexpr int IDC_STATUS = 1011;
constexpr int IDC_SOFTWARE_CHUNK = 1012;
constexpr int IDC_QUEUE_COUNT = 1013;
constexpr int IDC_ABOUT = 1014;
constexpr int IDC_HELP_PAGE = 1015;
constexpr int IDC_DISK_FREE = 1019;
constexpr int IDC_MEMORY_FREE = 1020;
constexpr int IDC_FAILED_COUNT = 1021;  // the failed files of the batch; a click lists them
constexpr int IDC_ANIMATED_GIF = 1022;        // how a GIF of two or more images is written
constexpr int IDC_ANIMATED_GIF_LABEL = 1023;
constexpr int IDC_RECOVERED_COUNT = 1024;  // the recovered files of the batch; a click lists them
constexpr int IDC_SMALLEST = 1025;  // the smallest files, found by a slower search
constexpr int IDC_BATCH_COUNT = 1030;  // the batch: files done of files known
constexpr int IDC_TIME_LEFT = 1031;    // the batch's time left, then the time it took
constexpr int IDC_SHOW_OUTPUT = 1032;  // the latest output in the file manager
constexpr int IDC_OUTPUT_GROUP = 1033;
constexpr int IDC_OUTPUT_PLACE = 1034;        // beside each GIF, or the chosen folder
constexpr int IDC_OUTPUT_PLACE_LABEL = 1035;
constexpr int IDC_CHOOSE_FOLDER = 1036;       // chooses the output folder
constexpr int IDC_KEEP_TREES = 1037;          // a dropped tree keeps its folders in the output folder
constexpr int IDC_EXISTING = 1038;            // an output name that exists: replace, or skip the GIF
constexpr int IDC_EXISTING_LABEL = 1039;
constexpr int IDC_ADD_FOLDER = 1040;          // adds a folder, with or without its sub-folders
constexpr int IDC_STOP = 1041;                // stops the batch and keeps the window
constexpr int IDC_SKIPPED_COUNT = 1042;       // the files of the batch skipped for an existing output
constexpr int IDC_PNG_NAMES = 1043;           // the images as stored named x.p01.png, ...
constexpr int IDC_KEEP_DATES = 1044;          // every output gets the GIF's times
constexpr int IDC_SCALE_LABEL = 1045;
constexpr int IDC_SCALE = 1046;               // every pixel N x N
constexpr int IDC_PLAYS_LABEL = 1047;
constexpr int IDC_PLAYS = 1048;               // the animated PNG's plays: as the GIF, once, for ever

// About box (dialog 100).
constexpr int IDC_ABOUT_OK = 1;
constexpr int IDC_CONVERTER_CREDITS = 1012;
constexpr int IDC_PNGLIB_CREDITS = 1013;
constexpr int IDC_ZLIB_CREDITS = 1014;
constexpr int IDC_FRONTEND_CREDITS = 1015;
constexpr int IDC_DEFLATE_CREDITS = 1016;
constexpr int IDC_QT_CREDITS = 1017;
constexpr int IDC_ZOPFLI_CREDITS = 1019;
constexpr int IDC_PRODUCT_TEXT = 1018;

// Text viewer (dialog 103).
constexpr int IDC_VIEW_TEXT = 1015;
constexpr int IDC_VIEW_OK = 1017;

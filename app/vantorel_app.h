// The application: start-up, the profile settings and usage statistics, the orderly end, and the two
// ways files arrive from outside (the command line and open requests). It owns what it uses: the
// conversion worker (whose queue the command line fills before any window exists), the main window
// (which starts and stops that worker) and the hidden frame window (whose signals reach it here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "batch.h"

class CConvertDialog;
class CVantorelFrame;

// The usage counters kept in the profile's "Info" section.
struct UsageCounters {
    int32_t instances = 0;       // starts, this one included
    int32_t gifs_converted = 0;  // files passed to the converter over all runs; the worker counts on
                                 // from this value and the end of the run takes its count back
};

class CVantorelApp {
public:
    CVantorelApp();
    ~CVantorelApp();

    // Start-up with the process's own argument list, byte for byte. convert is the per-file work of
    // the worker. false: the process ends at once.
    bool InitInstance(int argc, char **argv, ConvertFunction convert = convert_with_driver);
    // Queues every argument after the program name as one arrival (a folder stands for its GIF files)
    // and sets command_line_mode. Returns nonzero.
    int QueueCommandLine(int argc, char **argv);
    // One open request's command text (already cut to max_command_length): nonzero when a path (or a
    // folder's GIF files) was queued, 0 when the text was refused.
    int OnDDECommand(const std::string &command);
    // Shows and raises the main window (the desktop's Activate).
    void Activate();
    // What the frame's signals do: its ticks run check_shutdown, its requests reach the worker's queue
    // and the main window.
    void ConnectFrame(CVantorelFrame *frame);

    // Runs on every timer tick. Once the main window has been closed, or in command-line mode once the
    // worker has drained the queue, it closes the main window (which stops the worker), and once that
    // close has ended it saves the switches, the places, LastPos and the counters, and makes the event
    // loop end with ExitStatus(). In command-line mode with a display, a run with failed or recovered
    // files keeps the window open instead, with its counts and lists, until the user closes it.
    void check_shutdown();
    // 0, or 1 when the run was started with files and one of its files failed.
    int ExitStatus() const;
    // After the event loop has ended: stops the worker if the main window was never closed (no settings
    // are saved then), and deletes the main window and the frame window.
    void release_windows();

    std::string m_strLastPos;         // last path taken from the file dialog ("Navigation"/"LastPos")
    std::string m_strFirstExecution;  // date text of the first start, as stored
    std::string m_strLastExecution;   // date text of this start
    std::string m_strProfile;         // the profile file's full path
    bool m_bEnding = false;           // check_shutdown has begun the orderly end
    // Command-line mode without a display: nobody sees the window, so each failed file is a line on
    // standard error ("vantorel: PATH: reason") and the exit status says whether any file failed.
    bool m_bReportFailures = false;
    // Command-line mode with a display: the files are done, and some failed or were recovered, so the
    // window stays until it is closed.
    bool m_bKeptOpen = false;

    std::unique_ptr<ConversionWorker> worker;      // the queue and the thread that drains it
    std::unique_ptr<CConvertDialog> main_dialog;   // the main window; deleted at the end of the run
    std::unique_ptr<CVantorelFrame> main_frame;    // the hidden frame window with the timer and the open service
    int32_t command_line_mode = 0;  // nonzero: started with files, the program ends once they are done
    UsageCounters UsageStatistics;
};
// The one application object of the process.
extern CVantorelApp theApp;

// Today's local date as "%A %B %d, %Y" in the "C" locale ("Tuesday June 06, 2000"); empty when the
// time or the formatting fails.
std::string date_text();

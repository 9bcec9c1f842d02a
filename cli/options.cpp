/*
 * Turns the command line into one Settings record, or into an exit status that ends the program
 * early. parse_arguments starts from the default switches, lets getopt_long walk the options,
 * settles what depends on several of them together, and then has check_names judge the names
 * against the finished record. Both return -1 to go on and an exit status otherwise, with the
 * message or text already printed, so the record is complete only after -1. getopt_long keeps its
 * place in globals (optind, optarg), so the arguments are meant to be read once per process.
 */
#include "options.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "pipe.h"
#include "task_pool.h"

namespace {

// The window's default switches: hIST and Software on, the rest off.
ConversionOptions default_options() {
    ConversionOptions options;
    // These two are the switches that have an option to turn them off: --no-histogram and
    // --no-software set them back to 0.
    options.write.histogram_chunk = 1;
    options.write.software_chunk = 1;
    return options;
}

// Used both for the help text and for a run without -j, so the number that --help shows is the one
// such a run gets.
unsigned default_jobs() { return processor_count(); }

// The text is one printf format: the arguments at its end must stay in the order of the
// conversions in it (four program names, the largest scale, the pixel budget, the largest job
// count, the default job count, the program name again). A percent sign meant as text would have
// to be doubled.
void print_usage() {
    std::printf(
        "Usage: %s [OPTION]... FILE...\n"
        "  or:  %s [OPTION]... --files-from LIST [FILE...]\n"
        "  or:  %s [OPTION]... - < GIF > PNG\n"
        "  or:  %s [OPTION]... --watch [-r] DIR...\n"
        "Converts each GIF file to one PNG file per image beside it (NAME.png,\n"
        "NAME.p01, ...). With -r a folder stands for the GIF files of its tree\n"
        "(names ending in .gif, in any case). The name - reads one GIF from standard\n"
        "input and writes its PNG to standard output, when it gives one PNG file (a\n"
        "still GIF, or any with -a); with -o DIR its outputs go to DIR as stdin.png ...\n"
        "\n"
        "Options:\n"
        "  -a, --apng             write a GIF of two or more images as one animated PNG\n"
        "                         file that plays as the GIF does (default: off)\n"
        "  -F, --frames           write each frame of a GIF of two or more images whole,\n"
        "                         as a browser shows it, to NAME-001.png, NAME-002.png,\n"
        "                         ... (default: off; not with -a)\n"
        "      --sheet[=COLUMNS]  write the whole frames of a GIF of two or more images\n"
        "                         side by side in one sprite sheet, NAME-sheet.png, in\n"
        "                         COLUMNS columns (default: as near square as it can\n"
        "                         be), with each frame's place and duration in\n"
        "                         NAME-sheet.json (not with -a or -F)\n"
        "      --pick LIST        write only the frames of LIST, counted from 1 in\n"
        "                         playing order: numbers and ranges such as 1, 1-10,20,\n"
        "                         5- (to the last), -1 (the last), -3- (the last\n"
        "                         three); as stored, the images of those numbers\n"
        "                         (default: every frame)\n"
        "      --every N          of each range picked (default: of all), its first frame\n"
        "                         and every Nth after it; in an animated PNG each lasts as\n"
        "                         long as the N frames it stands for\n"
        "      --loop N           the animated PNG plays N times, 0 for ever (default:\n"
        "                         as the GIF's loop count says)\n"
        "      --scale N          make every pixel N x N pixels of its colour, 1 to %d,\n"
        "                         in every way of writing (default: 1)\n"
        "      --png-names        name the images as stored NAME.png, NAME.p01.png,\n"
        "                         NAME.p02.png, ... (default: NAME.p01, NAME.p02, ...)\n"
        "  -p, --preserve-times   give every output the GIF's modification and access\n"
        "                         times (default: the time of the conversion)\n"
        "  -i, --interlace        write Adam7-interlaced PNG files (default: off; not\n"
        "                         for animated PNG files and whole frames)\n"
        "  -O, --smallest         make every PNG file as small as it can be, with the\n"
        "                         same pixels and chunks; takes much longer (default:\n"
        "                         off)\n"
        "  -d, --delete-source    move each converted GIF to the trash; a damaged one\n"
        "                         stays, and counts as failed (default: off)\n"
        "  -n, --no-clobber       skip a GIF any of whose output names exists (default:\n"
        "                         outputs replace files of their names)\n"
        "      --dry-run          read each GIF and say what would be written and what\n"
        "                         would be refused; write, make and move nothing\n"
        "      --no-histogram     write no hIST chunk (default: written)\n"
        "      --no-software      write no Software text chunk (default: written)\n"
        "      --strict           no recovery: a damaged file gives nothing, a broken\n"
        "                         image is dropped (default: what can be read is kept,\n"
        "                         and the file is recovered)\n"
        "      --max-pixels N     pixels that the images of all the files in hand may\n"
        "                         hold together, at least 1 (default: %lld); a file\n"
        "                         waits for room, and one past it alone fails\n"
        "  -j, --jobs N           threads that convert files and their images, 1 to %lld\n"
        "                         (default: one per processor, %u here)\n"
        "  -r, --recursive        convert the GIF files of named folders and all their\n"
        "                         sub-folders\n"
        "  -o, --output-dir DIR   write the outputs into DIR (made when missing) under\n"
        "                         each source's own name; with -r each named folder\n"
        "                         keeps its name and its folders below DIR, as cp -r\n"
        "                         does (default: beside the source)\n"
        "      --files-from LIST  convert the files named in LIST too, one a line;\n"
        "                         '-' reads standard input\n"
        "  -0, --null             the names in LIST end with NUL, not a line end (a NUL\n"
        "                         in a list of lines is an error)\n"
        "      --watch            convert the GIF files in the named folders, then each\n"
        "                         one written or moved into them, until interrupted;\n"
        "                         with -r their sub-folders too\n"
        "      --report FILE      write one JSON object a line for every file to FILE\n"
        "                         ('-': standard output, with -q): its outcome\n"
        "                         (converted, recovered, failed, skipped), the text of\n"
        "                         its line, its outputs and their bytes\n"
        "  -q, --quiet            print no status lines and no closing count (failures\n"
        "                         are still printed)\n"
        "      --progress         keep a progress line on standard error (default: when\n"
        "                         it is a terminal and -q is not given)\n"
        "      --no-progress      no progress line\n"
        "  -h, --help             show this text\n"
        "      --version          print the version and exit\n"
        "\n"
        "Status lines go to standard output in the order of the names, whatever -j;\n"
        "each failure is one line on standard error: \"%s: NAME: reason\", and a\n"
        "closing line there counts the files converted, failed and skipped and the\n"
        "bytes written and read; a progress line shows the time left. A damaged\n"
        "file gives every image that can be read and is recovered: no failure, but its\n"
        "line on standard error says what was damaged (\"NAME: recovered: ...\").\n"
        "Outputs an earlier conversion of a GIF left under names it no longer writes\n"
        "are removed once its new outputs are in place.\n"
        "Exit status: 0 when every file was converted (recovered ones too) or skipped,\n"
        "1 when any failed, 2 for a usage error.\n"
        "\n"
        "Report bugs to: " VANTOREL_BUG_URL "\n"
        "Vantorel home page: " VANTOREL_HOMEPAGE "\n",
        kProgram, kProgram, kProgram, kProgram, kMaxScale, static_cast<long long>(kDefaultPixelBudget),
        static_cast<long long>(kMaxJobs), default_jobs(), kProgram);
}

// Reads a whole decimal number within minimum and maximum, both included. *value is written only
// on success, so a refused text leaves the caller's number as it was. With 1 to 1000000, "12"
// gives 12 and "010" gives 10 (never octal), while "12x", "0" and "" are refused.
bool parse_count(const char *text, int64_t minimum, int64_t maximum, int64_t *value) {
    // strtoll would skip leading blanks and take a sign; asking for a digit first refuses " 5",
    // "+5" and "-5", and the empty text too.
    if (text[0] < '0' || text[0] > '9') return false;
    // strtoll sets errno on overflow but never clears it, so an error left by an earlier call
    // would make a good number look bad.
    errno = 0;
    char *end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    // The errno test is not covered by the range test: an overflowing text comes back as the
    // largest long long, which --max-pixels, whose maximum is INT64_MAX, would otherwise accept. A
    // character left at end means that something follows the digits.
    if (errno != 0 || *end != '\0' || parsed < minimum || parsed > maximum) return false;
    *value = parsed;
    return true;
}

// Options that have no short form.
enum LongOnly {
    // Starts above every character code, so that these values and the short letters can be cases
    // of one switch without meeting. New entries go after this one and take the next numbers.
    kNoHistogram = 256,
    kNoSoftware,
    kStrict,
    kMaxPixels,
    kFilesFrom,
    kVersion,
    kDryRun,
    kProgress,
    kNoProgress,
    kSheet,
    kPick,
    kEvery,
    kLoop,
    kScale,
    kPngNames,
    kReport,
    kWatch,
};

// What the names allow once the options are read: -1 to go on, or the exit status of a usage error.
int check_names(Settings *settings) {
    // Tested before the general "no file given", so that --watch without names gets a message
    // about folders.
    if (settings->watch) {
        if (settings->names.empty()) return usage_error("--watch takes the folders to watch");
        if (settings->files_from != nullptr) return usage_error("--watch watches folders, not a --files-from list");
    }
    // A list alone is enough: names may be empty when --files-from is given.
    if (settings->names.empty() && settings->files_from == nullptr) return usage_error("no file given");
    // False only for --report - without -q, when JSON lines and status lines would mix on one
    // stream. The order matters: strcmp is reached only when a report was given.
    const bool quiet_stdout = settings->quiet || settings->report == nullptr || std::strcmp(settings->report, "-") != 0;
    if (!quiet_stdout) return usage_error("--report - needs -q: standard output carries the status lines");
    // "-": one GIF from standard input.
    const auto piped = std::count(settings->names.begin(), settings->names.end(), std::string(kPipedName));
    // Everything below concerns standard input alone; a run without "-" among its names is settled
    // here.
    if (piped == 0) return -1;
    if (piped > 1) return usage_error("- names standard input once: it holds one GIF");
    // A "-" beside --watch passes the first block, which looks only for missing names and a list,
    // so it is refused here.
    if (settings->watch) return usage_error("--watch watches folders; - is standard input");
    // Either could read the stream, but not both: the list would swallow the GIF's bytes or the
    // other way round. A list in a real file passes this test.
    if (settings->files_from != nullptr && std::strcmp(settings->files_from, "-") == 0)
        return usage_error("- and --files-from - cannot both read standard input");
    if (settings->options.delete_source != 0) return usage_error("-d cannot move standard input to the trash");
    // Without this the program would sit waiting for GIF bytes typed at the keyboard.
    if (isatty(STDIN_FILENO)) return usage_error("- reads a GIF from standard input, which is a terminal");
    // add_name takes "-" as standard input only when this is set; otherwise it would look for a
    // file of that name. It is set for both destinations, the output folder and standard output.
    settings->piped = true;
    // With -o the PNG goes to the folder, so other names, a list, and a report on standard output
    // (with -q) remain allowed, and the tests below do not apply.
    if (!settings->output_dir.empty()) return -1;
    // Its PNG goes to standard output, which can hold one file and nothing else.
    settings->piped_to_stdout = true;
    // The names include "-" itself, so more than one means that another file was named.
    if (settings->names.size() > 1 || settings->files_from != nullptr)
        return usage_error("- writes its PNG to standard output and takes no other file (-o DIR takes more)");
    // The earlier test lets -q --report - through, since -q removes the status lines; here the PNG
    // itself needs the stream, so -q does not help.
    if (settings->report != nullptr && std::strcmp(settings->report, "-") == 0)
        return usage_error("--report - and the PNG of - cannot share standard output");
    // A dry run writes no PNG, so it may have a terminal as its standard output.
    if (settings->options.dry_run == 0 && isatty(STDOUT_FILENO))
        return usage_error("standard output is a terminal: - writes a PNG there (redirect it to a file or a pipe, "
                           "or give -o DIR)");
    return -1;
}

}  // namespace

// Returns the usage status 2, so that a caller can print and leave in one return statement. An
// empty message prints only the hint, for the case where getopt has already named the mistake.
int usage_error(const std::string &message) {
    if (!message.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    return 2;
}

// Returns -1 to go on, 0 after --help or --version, or 2 for a usage error. Options are applied in
// the order given, so for a repeated one the last value stands. The record keeps pointers into
// argv for the list and the report, so argv's strings must outlive it.
int parse_arguments(int argc, char **argv, Settings *settings) {
    settings->options = default_options();
    // options.animated holds only the last way of writing asked for, so "-a -F" would look like -F
    // alone. These flags remember each one, and the clash is found after the loop in whatever
    // order they came.
    bool apng = false, frames = false, sheet = false, strict = false;
    int64_t max_pixels = kDefaultPixelBudget;
    // A long option with a short form returns the same letter, so both share one case below.
    // --sheet takes its number only after "=": in "--sheet 4" the 4 is a name. The all-zero entry
    // ends the table and must stay last.
    static const option long_options[] = {
        {"apng", no_argument, nullptr, 'a'},
        {"frames", no_argument, nullptr, 'F'},
        {"sheet", optional_argument, nullptr, kSheet},
        {"pick", required_argument, nullptr, kPick},
        {"every", required_argument, nullptr, kEvery},
        {"loop", required_argument, nullptr, kLoop},
        {"scale", required_argument, nullptr, kScale},
        {"png-names", no_argument, nullptr, kPngNames},
        {"preserve-times", no_argument, nullptr, 'p'},
        {"interlace", no_argument, nullptr, 'i'},
        {"smallest", no_argument, nullptr, 'O'},
        {"delete-source", no_argument, nullptr, 'd'},
        {"no-clobber", no_argument, nullptr, 'n'},
        {"dry-run", no_argument, nullptr, kDryRun},
        {"no-histogram", no_argument, nullptr, kNoHistogram},
        {"no-software", no_argument, nullptr, kNoSoftware},
        {"strict", no_argument, nullptr, kStrict},
        {"max-pixels", required_argument, nullptr, kMaxPixels},
        {"jobs", required_argument, nullptr, 'j'},
        {"recursive", no_argument, nullptr, 'r'},
        {"output-dir", required_argument, nullptr, 'o'},
        {"files-from", required_argument, nullptr, kFilesFrom},
        {"null", no_argument, nullptr, '0'},
        {"quiet", no_argument, nullptr, 'q'},
        {"progress", no_argument, nullptr, kProgress},
        {"no-progress", no_argument, nullptr, kNoProgress},
        {"report", required_argument, nullptr, kReport},
        {"watch", no_argument, nullptr, kWatch},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    // getopt's own messages name the program as argv[0] does; they should say vantorel-cli wherever
    // the program file lies.
    argv[0] = const_cast<char *>(kProgram);
    // Shared by the cases that read a number; each uses it only after its own parse_count has
    // succeeded.
    int64_t number = 0;
    for (;;) {
        // Made anew for each option, because getopt_long writes it only for a long one: -1
        // afterwards means the short form was typed.
        int long_index = -1;  // set when a long option is found
        // A colon marks a letter that takes a value (j and o). A new short option needs its letter
        // here, its line in the table above and its case below.
        const int option = getopt_long(argc, argv, "aFiOdnpj:ro:0qh", long_options, &long_index);
        // Declared outside the switch, since C++ does not let later case labels jump past its
        // initialisation.
        std::string error;
        if (option == -1) break;
        switch (option) {
        case 'a':
            apng = true;
            settings->options.animated = AnimatedGif::animated_png;
            break;
        case 'F':
            frames = true;
            settings->options.animated = AnimatedGif::whole_frames;
            break;
        case kSheet:
            sheet = true;
            settings->options.animated = AnimatedGif::sprite_sheet;
            // optarg is null for a bare --sheet, which is valid and skips the parsing.
            if (optarg != nullptr && !parse_count(optarg, 1, 1000000, &number))
                return usage_error(std::string("--sheet takes a number of columns from 1 to 1000000, not '") + optarg + "'");
            // 0 stands for no column count given. It is written even then, so in "--sheet=4
            // --sheet" the second clears the 4 of the first. The limit of 1000000 keeps the cast
            // within int32_t.
            settings->options.sheet_columns = optarg != nullptr ? int32_t(number) : 0;
            break;
        case kPick:
            // On failure the parser's own reason, left in error, ends the message.
            if (!parse_frame_pick(optarg, &settings->options.pick, &error))
                return usage_error(std::string("--pick '") + optarg + "': " + error);
            break;
        case kEvery:
            // The upper bound is enforced too, though the message speaks only of the lower one: a
            // number past INT32_MAX is refused.
            if (!parse_count(optarg, 1, INT32_MAX, &number))
                return usage_error(std::string("--every takes a number of at least 1, not '") + optarg + "'");
            settings->options.pick.every = number;
            break;
        case kLoop:
            // The one count that may be 0, which means playing for ever. The bound of INT32_MAX
            // makes the cast below exact.
            if (!parse_count(optarg, 0, INT32_MAX, &number))
                return usage_error(std::string("--loop takes a number of plays, 0 for ever, not '") + optarg + "'");
            settings->options.write.plays = int32_t(number);
            break;
        case kScale:
            if (!parse_count(optarg, 1, kMaxScale, &number))
                return usage_error("--scale takes a number from 1 to " + std::to_string(kMaxScale) + ", not '" + optarg + "'");
            settings->options.scale = int32_t(number);
            break;
        case kPngNames:
            settings->options.png_names = 1;
            break;
        case 'p':
            settings->options.keep_times = 1;
            break;
        case 'i':
            settings->options.write.interlace = 1;
            break;
        case 'O':
            settings->options.write.smallest = 1;
            break;
        case 'd':
            settings->options.delete_source = 1;
            break;
        case 'n':
            settings->options.no_clobber = 1;
            break;
        case kDryRun:
            settings->options.dry_run = 1;
            break;
        case kNoHistogram:
            settings->options.write.histogram_chunk = 0;
            break;
        case kNoSoftware:
            settings->options.write.software_chunk = 0;
            break;
        case kStrict:
            // Kept aside because the record holds the opposite sense, recover_damaged, which is
            // set after the loop.
            strict = true;
            break;
        case kMaxPixels:
            if (!parse_count(optarg, 1, INT64_MAX, &number))
                return usage_error(std::string("--max-pixels takes a number of at least 1, not '") + optarg + "'");
            max_pixels = number;
            break;
        case 'j':
            if (!parse_count(optarg, 1, kMaxJobs, &number))
                return usage_error("--jobs takes a number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                                   optarg + "'");
            // At least 1 here, which leaves 0 free to mean that -j was not given.
            settings->jobs = static_cast<unsigned>(number);
            break;
        case 'r':
            settings->recursive = true;
            break;
        case 'o':
            // An empty output_dir means "beside the source" everywhere else, so -o '' (an unset
            // shell variable, say) would be ignored silently if it were let through.
            if (optarg[0] == '\0') return usage_error("--output-dir takes a folder name, not ''");
            settings->output_dir = optarg;
            // Remembers the spelling used, so that main's message about a folder that cannot be
            // made names the option as it was typed.
            settings->output_dir_option = long_index >= 0 ? "--output-dir" : "-o";
            break;
        case kFilesFrom:
            settings->files_from = optarg;
            break;
        case '0':
            settings->null_separated = true;
            break;
        case 'q':
            settings->quiet = true;
            break;
        case kProgress:
            // Shows the progress line even with -q or when standard error is no terminal; of
            // --progress and --no-progress the last one given wins.
            settings->progress = Settings::Progress::on;
            break;
        case kNoProgress:
            settings->progress = Settings::Progress::off;
            break;
        case kReport:
            if (optarg[0] == '\0') return usage_error("--report takes a file name, not ''");
            settings->report = optarg;
            break;
        case kWatch:
            settings->watch = true;
            break;
        case 'h':
            // Ends the run at once: a wrong option before --help has already failed, while
            // anything after it is never looked at.
            print_usage();
            return 0;
        case kVersion:
            std::printf("%s (Vantorel) " VANTOREL_VERSION "\n"
                        VANTOREL_COPYRIGHT "\n"
                        "License: MIT <https://opensource.org/licenses/MIT>.\n"
                        "This is free software: you are free to change and redistribute it.\n"
                        "There is NO WARRANTY, to the extent permitted by law.\n",
                        kProgram);
            return 0;
        default:  // getopt has said what is wrong
            return usage_error("");
        }
    }
    // One way to write an animated GIF: the two ways that replace today's cannot both be had.
    if (apng && frames) return usage_error("--apng and --frames cannot be given together");
    // --apng with --frames was refused just above, so at most one of them is set here and the
    // message names the right one.
    if (sheet && (apng || frames))
        return usage_error(std::string("--sheet and ") + (apng ? "--apng" : "--frames") + " cannot be given together");
    // The reading: damage recovered unless --strict, a plain text extension ends it as damage (as in
    // the window), the pixel budget of --max-pixels for all the files in hand.
    settings->options.read.recover_damaged = strict ? 0 : 1;
    settings->options.read.skip_plain_text = 0;
    settings->options.read.pixel_budget = max_pixels;
    // Filled in only now, so that the processors are counted for the default only when no -j
    // replaced it.
    if (settings->jobs == 0) settings->jobs = default_jobs();
    // getopt_long has stopped, and optind is the index of the first argument that is not an
    // option; what follows, to the end of argv, is the names in their order. With nothing left the
    // list is empty, which check_names judges.
    settings->names.assign(argv + optind, argv + argc);
    // Last, because the tests need the names and every option: -d, -o, -q and the report all
    // decide whether "-" is allowed.
    return check_names(settings);
}

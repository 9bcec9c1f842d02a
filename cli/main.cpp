// vantorel-cli: converts GIF files to PNG without a window, with the window's default switches.
//
// The names come from the command line and then from a list (--files-from); a folder stands for the
// GIF files of its tree (-r). Each name, or each file of a folder, becomes one job. The main thread
// makes the jobs, and a job line (batch/job_line.h) of -j threads converts them: each job is converted
// by one thread, with a reporter of its own that keeps its lines, and the line's other threads help
// write the images of a file when they have no file of their own. Each job's record (its status lines,
// its failure lines, its outcome) is printed when every job before it has been printed: the output is
// the same at any -j (console.h says what is printed, and where).
//
// The name "-" is a GIF read from standard input (pipe.h), whose PNG goes to standard output, or with
// -o to the output folder. With --watch the names are folders, whose GIF files are converted, and
// then each one that arrives in them, until a signal ends the run (watch.h). With --report each
// file's record goes to a JSON Lines file as its lines are printed (report.h).
//
// Out of memory, anywhere, fails files and never the run: a name whose job cannot be made fails with
// "out of memory", a pool thread that cannot be made leaves fewer threads. A signal that ends the
// run (SIGINT, SIGTERM, SIGHUP) is taken by a thread of its own, which removes the temporaries and
// prints the lines of the files not yet printed before the program ends by the signal.
#include <fcntl.h>
#include <getopt.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "console.h"
#include "convert.h"
#include "folders.h"
#include "gif_tree.h"
#include "job_line.h"
#include "pipe.h"
#include "report.h"
#include "temporaries.h"
#include "watch.h"

namespace {

const char kProgram[] = "vantorel-cli";
constexpr int64_t kMaxJobs = 4096;

// The window's default switches: hIST and Software on, the rest off.
ConversionOptions default_options() {
    ConversionOptions options;
    options.write.histogram_chunk = 1;
    options.write.software_chunk = 1;
    return options;
}

struct Settings {
    ConversionOptions options = default_options();
    bool apng = false;    // -a
    bool frames = false;  // -F
    bool sheet = false;   // --sheet
    bool strict = false;
    int64_t max_pixels = kDefaultPixelBudget;
    unsigned jobs = 0;  // 0: one per processor
    bool quiet = false;
    enum class Progress { automatic, on, off } progress = Progress::automatic;  // automatic: on a terminal
    bool recursive = false;
    std::string output_dir;  // empty: outputs beside their sources
    const char *output_dir_option = "-o";  // as given, for messages
    const char *files_from = nullptr;  // the list of names, "-" for standard input
    bool null_separated = false;
    const char *report = nullptr;  // --report: the file of the records, "-" for standard output
    bool watch = false;            // the names are folders to watch
    std::vector<std::string> names;  // from the command line
    bool piped = false;            // one of the names is "-": a GIF read from standard input
    bool piped_to_stdout = false;  // and its PNG goes to standard output (no -o)
};

unsigned default_jobs() { return processor_count(); }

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

// The system's text for an errno value (strerror's, safe on any thread).
std::string reason_of(int error) { return std::generic_category().message(error); }

int usage_error(const std::string &message) {
    if (!message.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    return 2;
}

bool parse_count(const char *text, int64_t minimum, int64_t maximum, int64_t *value) {
    if (text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char *end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < minimum || parsed > maximum) return false;
    *value = parsed;
    return true;
}

// Options that have no short form.
enum LongOnly {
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

// -1 to go on converting, otherwise the exit status (help, version or a usage error).
int parse_arguments(int argc, char **argv, Settings *settings) {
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
    int64_t number = 0;
    for (;;) {
        int long_index = -1;  // set when a long option is found
        const int option = getopt_long(argc, argv, "aFiOdnpj:ro:0qh", long_options, &long_index);
        std::string error;
        if (option == -1) break;
        switch (option) {
        case 'a':
            settings->apng = true;
            settings->options.animated = AnimatedGif::animated_png;
            break;
        case 'F':
            settings->frames = true;
            settings->options.animated = AnimatedGif::whole_frames;
            break;
        case kSheet:
            settings->sheet = true;
            settings->options.animated = AnimatedGif::sprite_sheet;
            if (optarg != nullptr && !parse_count(optarg, 1, 1000000, &number))
                return usage_error(std::string("--sheet takes a number of columns from 1 to 1000000, not '") + optarg + "'");
            settings->options.sheet_columns = optarg != nullptr ? int32_t(number) : 0;
            break;
        case kPick:
            if (!parse_frame_pick(optarg, &settings->options.pick, &error))
                return usage_error(std::string("--pick '") + optarg + "': " + error);
            break;
        case kEvery:
            if (!parse_count(optarg, 1, INT32_MAX, &number))
                return usage_error(std::string("--every takes a number of at least 1, not '") + optarg + "'");
            settings->options.pick.every = number;
            break;
        case kLoop:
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
            settings->strict = true;
            break;
        case kMaxPixels:
            if (!parse_count(optarg, 1, INT64_MAX, &number))
                return usage_error(std::string("--max-pixels takes a number of at least 1, not '") + optarg + "'");
            settings->max_pixels = number;
            break;
        case 'j':
            if (!parse_count(optarg, 1, kMaxJobs, &number))
                return usage_error("--jobs takes a number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                                   optarg + "'");
            settings->jobs = static_cast<unsigned>(number);
            break;
        case 'r':
            settings->recursive = true;
            break;
        case 'o':
            if (optarg[0] == '\0') return usage_error("--output-dir takes a folder name, not ''");
            settings->output_dir = optarg;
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
    if (settings->apng && settings->frames) return usage_error("--apng and --frames cannot be given together");
    if (settings->sheet && (settings->apng || settings->frames))
        return usage_error(std::string("--sheet and ") + (settings->apng ? "--apng" : "--frames") +
                           " cannot be given together");
    settings->names.assign(argv + optind, argv + argc);
    if (settings->watch) {
        if (settings->names.empty()) return usage_error("--watch takes the folders to watch");
        if (settings->files_from != nullptr) return usage_error("--watch watches folders, not a --files-from list");
    }
    if (settings->names.empty() && settings->files_from == nullptr) return usage_error("no file given");
    const bool quiet_stdout = settings->quiet || settings->report == nullptr || std::strcmp(settings->report, "-") != 0;
    if (!quiet_stdout) return usage_error("--report - needs -q: standard output carries the status lines");
    // "-": one GIF from standard input.
    const auto piped = std::count(settings->names.begin(), settings->names.end(), std::string(kPipedName));
    if (piped == 0) return -1;
    if (piped > 1) return usage_error("- names standard input once: it holds one GIF");
    if (settings->watch) return usage_error("--watch watches folders; - is standard input");
    if (settings->files_from != nullptr && std::strcmp(settings->files_from, "-") == 0)
        return usage_error("- and --files-from - cannot both read standard input");
    if (settings->options.delete_source != 0) return usage_error("-d cannot move standard input to the trash");
    if (isatty(STDIN_FILENO)) return usage_error("- reads a GIF from standard input, which is a terminal");
    settings->piped = true;
    if (!settings->output_dir.empty()) return -1;
    // Its PNG goes to standard output, which can hold one file and nothing else.
    settings->piped_to_stdout = true;
    if (settings->names.size() > 1 || settings->files_from != nullptr)
        return usage_error("- writes its PNG to standard output and takes no other file (-o DIR takes more)");
    if (settings->report != nullptr && std::strcmp(settings->report, "-") == 0)
        return usage_error("--report - and the PNG of - cannot share standard output");
    if (settings->options.dry_run == 0 && isatty(STDOUT_FILENO))
        return usage_error("standard output is a terminal: - writes a PNG there (redirect it to a file or a pipe, "
                           "or give -o DIR)");
    return -1;
}

// ---- one file's job -------------------------------------------------------------------------------

// What every job of the run shares.
struct Run {
    const Settings &settings;
    ConversionOptions options;  // the switches of every file
    OutputRegistry outputs;     // the outputs written in this run
    Console &console;
    MemoryBudget memory;        // what the files in hand hold together (--max-pixels for them all)
    std::atomic<bool> usage_failed{false};  // a file showed a usage error (- that gives several files)
};

// One GIF file to convert.
struct FileJob {
    std::string output_base;  // the driver's naming base: empty for beside the source
    std::shared_ptr<FileRecord> record;
    std::function<void()> on_start;  // called as its conversion begins (or empty)
};

// A failure's text with its names printable, and as one line whatever else it quotes.
std::string failure_line(const std::string &source, FileFailure failure) {
    failure.name = printable_name(failure.name);
    return std::string(kProgram) + ": " + printable_name(source) + ": " + one_line(failure_text(failure));
}

std::string error_line(const std::string &name, const std::string &reason) {
    return std::string(kProgram) + ": " + printable_name(name) + ": " + reason;
}

// The reporter of one job: its status lines go to the job's record. An output's "Writing" line is
// kept once the output is in place; the "Failed to open" step is left out (the failure line says the
// same with the system's reason). Every name is printable; nothing here throws into the driver.
class JobReporter : public Reporter {
public:
    JobReporter(Console &console, FileRecord &record) : m_console(console), m_record(record) {}
    void status(Step step, int percent, const std::string &text) override {
        if (!m_console.switches().status_lines) return;
        try {
            const std::string line = line_of(step, percent, text);
            if (!line.empty()) m_console.add_status(m_record, line);
        } catch (const std::bad_alloc &) {
            m_console.mark_out_of_memory(m_record);
        }
    }

private:
    std::string line_of(Step step, int percent, const std::string &text) const {
        const std::string &source = m_record.source;
        switch (step) {
        case Step::opening:
            return "Opening " + printable_name(source);
        case Step::open_failed:
        case Step::writing:
        case Step::progress:
            return "";
        case Step::written:
            return "Writing " + printable_name(text);
        case Step::planned:
            if (percent == 90) return "Would move " + printable_name(source) + " to the trash";
            if (text.rfind(kWouldWrite, 0) == 0) return kWouldWrite + printable_name(text.substr(kWouldWrite.size()));
            return text;
        case Step::cleared:
            // Names within a sentence: each control character as '?', so the line stays one line.
            return one_line(text);
        case Step::deleting:
            return "Deleting " + printable_name(source);
        case Step::done:
            return printable_name(source) + ": Done.";
        }
        return text;
    }

    inline static const std::string kWouldWrite = "Would write ";
    Console &m_console;
    FileRecord &m_record;
};

// What the record of a file says beyond its lines: the result's outputs, bytes and fate, and text,
// the words of its line after its name.
FileFacts facts_of(const FileResult &result, std::string text) {
    FileFacts facts;
    facts.text = std::move(text);
    facts.outputs = result.outputs;
    facts.source_bytes = result.source_bytes;
    facts.removed = result.removed;
    facts.trashed = result.trashed;
    facts.note = result.note;
    return facts;
}

// The end of a file's conversion, as its lines and its record say it.
void finish_job(Run &run, FileRecord &record, const FileResult &result) {
    Console &console = run.console;
    if (!result.note.empty())
        console.add_error(record, std::string(kProgram) + ": " + printable_name(record.source) + ": note: " +
                                      one_line(result.note));
    if (result.outcome == FileOutcome::skipped) {
        // Not a failure: said among the status lines.
        if (console.switches().status_lines) {
            FileFailure why = result.reason;
            why.name = printable_name(why.name);
            console.add_status(record, printable_name(record.source) + ": " + failure_text(why));
        }
        console.finish(record, FileRecord::Result::skipped, result.written, "",
                       facts_of(result, failure_text(result.reason)));
    } else if (failed(result.outcome)) {
        console.finish(record, FileRecord::Result::failed, result.written, failure_line(record.source, result.reason),
                       facts_of(result, failure_text(result.reason)));
    } else if (result.outcome == FileOutcome::recovered) {
        // Not a failure, but never silent: its line goes where failures go, also with -q.
        console.finish(record, FileRecord::Result::recovered, result.written, failure_line(record.source, result.reason),
                       facts_of(result, failure_text(result.reason)));
    } else {
        console.finish(record, FileRecord::Result::converted, result.written, "",
                       facts_of(result, run.options.dry_run != 0 ? "would be converted" : "Done."));
    }
}

// The folder of the job's outputs in an output folder, made when missing; false when it cannot be,
// and the file has failed.
bool make_output_folder(Run &run, FileJob &job) {
    if (job.output_base.empty() || run.options.dry_run != 0) return true;
    const std::string folder = job.output_base.substr(0, job.output_base.rfind('/'));
    const int error = make_folders(folder, 0777);
    if (error == 0) return true;
    FileFacts facts;
    facts.text = reason_of(error);
    run.console.finish(*job.record, FileRecord::Result::failed, 0, error_line(folder, facts.text), facts);
    return false;
}

void convert_job(Run &run, FileJob &job, ImageExecutor *executor) {
    FileRecord &record = *job.record;
    Console &console = run.console;
    console.started(job.record);
    try {
        if (job.on_start) job.on_start();
        if (!make_output_folder(run, job)) return;
        JobReporter reporter(console, record);
        const ConversionTarget target{reporter, run.outputs, executor, nullptr, &run.memory};
        const FileResult result = convert_file(record.source.c_str(), run.options, target,
                                               job.output_base.empty() ? nullptr : job.output_base.c_str());
        finish_job(run, record, result);
    } catch (...) {  // no memory for the lines (the driver itself fails a file with "out of memory")
        console.mark_out_of_memory(record);
        console.finish(record, FileRecord::Result::failed, 0, "");
    }
}

// What a file's record holds until it is printed, with its job.
size_t record_bytes(const FileRecord &record) {
    size_t bytes = sizeof record + record.source.capacity() + 256;  // 256: the job's names and steps
    for (const std::vector<std::string> *lines : {&record.status_lines, &record.error_lines})
        for (const std::string &line : *lines) bytes += sizeof line + line.capacity();
    return bytes;
}

// The usage error of a GIF read from standard input whose outputs standard output cannot hold, with
// the switch that makes one file of them.
std::string several_outputs_text(const Settings &settings, int64_t outputs) {
    const std::string count = std::to_string(outputs);
    if (settings.sheet)
        return std::string(kPipedName) + ": its sprite sheet comes with its JSON, and standard output takes one "
                                         "file: -o DIR writes both into DIR";
    if (settings.frames)
        return std::string(kPipedName) + ": its " + count + " frames give " + count +
               " PNG files, and standard output takes one: -a instead of -F writes one animated PNG, and -o DIR "
               "writes the files into DIR";
    return std::string(kPipedName) + ": its " + count + " images give " + count +
           " PNG files, and standard output takes one: -a writes one animated PNG, and -o DIR writes the files into DIR";
}

// The GIF of standard input: read whole into memory, then converted from there, its PNG kept in
// memory until it is whole and then written to standard output (or, with -o, its outputs written to
// the output folder as any file's).
void convert_piped_job(Run &run, FileJob &job, ImageExecutor *executor) {
    FileRecord &record = *job.record;
    Console &console = run.console;
    console.started(job.record);
    char *png = nullptr;
    size_t png_size = 0;
    try {
        if (!make_output_folder(run, job)) return;
        JobReporter reporter(console, record);
        reporter.status(Step::opening, 0, "Opening " + record.source);
        PipedGif gif;
        // All of it is held, within what the budget lets a file hold beside its pixels.
        const int64_t limit = bytes_beside_pixels(run.settings.max_pixels);
        if (const int error = read_piped_gif(limit, &gif)) {
            FileFacts facts;
            facts.text = error == EFBIG ? "it holds more than " + std::to_string(limit) +
                                              " bytes, the most a GIF read from standard input may hold "
                                              "(what the budget lets a file hold beside its pixels: --max-pixels)"
                                        : error == ENOMEM ? "out of memory" : reason_of(error);
            console.finish(record, FileRecord::Result::failed, 0, error_line(record.source, facts.text), facts);
            return;
        }
        FILE *source = fmemopen(gif.bytes.empty() ? nullptr : &gif.bytes[0], gif.bytes.size(), "rb");
        FILE *output = run.settings.piped_to_stdout ? open_memstream(&png, &png_size) : nullptr;
        if (source == nullptr || (run.settings.piped_to_stdout && output == nullptr)) {
            if (source != nullptr) std::fclose(source);
            if (output != nullptr) std::fclose(output);
            FileFacts facts;
            facts.text = "out of memory";
            console.finish(record, FileRecord::Result::failed, 0, error_line(record.source, facts.text), facts);
            std::free(png);
            return;
        }
        // The reporter says "Opening" above: the driver's own goes nowhere.
        class AfterOpening : public Reporter {
        public:
            explicit AfterOpening(Reporter &reporter) : m_reporter(reporter) {}
            void status(Step step, int percent, const std::string &text) override {
                if (step != Step::opening) m_reporter.status(step, percent, text);
            }

        private:
            Reporter &m_reporter;
        } after_opening(reporter);
        const ConversionTarget target{after_opening, run.outputs, executor, nullptr, &run.memory};
        FileResult result = convert_stream(kPipedName, source, gif.file, run.options, target,
                                           job.output_base.empty() ? nullptr : job.output_base.c_str(), output);
        std::string().swap(gif.bytes);
        const bool flushed = output == nullptr || std::fclose(output) == 0;
        if (result.reason.kind == Failure::several_outputs) {
            // Nothing converted: a usage error, which says the switch that gives one file.
            run.usage_failed = true;
            console.leave_out_closing_line();
            console.finish(record, FileRecord::Result::failed, 0,
                           std::string(kProgram) + ": " + several_outputs_text(run.settings, result.reason.outputs) +
                               "\nTry '" + kProgram + " --help' for more information.",
                           facts_of(result, several_outputs_text(run.settings, result.reason.outputs)));
            std::free(png);
            return;
        }
        if (!flushed && !failed(result.outcome)) {
            result.outcome = FileOutcome::output_failed;
            result.reason.kind = Failure::out_of_memory;
            result.outputs.clear();
            result.written = 0;
        }
        // Only a whole PNG goes out, and only once the file is done.
        if (output != nullptr && !failed(result.outcome) && result.written == 1 && run.options.dry_run == 0)
            console.write_output(png, png_size);
        std::free(png);
        png = nullptr;
        finish_job(run, record, result);
    } catch (...) {
        std::free(png);
        console.mark_out_of_memory(record);
        console.finish(record, FileRecord::Result::failed, 0, "");
    }
}

// Makes a job, hands its record to the console and adds it to the line; may throw std::bad_alloc,
// and then nothing is added. weight: the source's size (larger files start first).
void add_job(Run &run, JobLine &line, std::string meeting_key, std::function<void(ImageExecutor *)> convert,
             const std::shared_ptr<FileRecord> &record, int64_t weight = 0) {
    Console &console = run.console;
    JobLine::Job job{std::move(meeting_key), std::move(convert), [&console, record] { console.print(*record); },
                     weight, [record] { return record_bytes(*record); }};
    console.enlist(record);
    try {
        line.add(std::move(job));
    } catch (...) {
        console.withdraw(record);
        throw;
    }
}

// A name that fails before any conversion: its line comes in its place among the others'. Called
// on the main thread only; needs no memory of its caller.
void add_failure(Run &run, JobLine &line, const std::string &name, const char *reason) {
    bool counted = false;
    try {
        auto record = std::make_shared<FileRecord>();
        record->source = name;
        const std::string text = error_line(name, reason);
        FileFacts facts;
        facts.text = reason;
        run.console.finish(*record, FileRecord::Result::failed, 0, text, std::move(facts));
        counted = true;
        add_job(run, line, "", nullptr, record);
    } catch (const std::bad_alloc &) {
        run.console.fail_unlisted(name.c_str(), reason, !counted);
    }
}

// A name that gives nothing to convert and is no failure: its line comes in its place among the
// others', counted nowhere. Called on the main thread only.
void add_note(Run &run, JobLine &line, const std::string &name, const char *text) {
    try {
        auto record = std::make_shared<FileRecord>();
        record->source = name;
        run.console.finish(*record, FileRecord::Result::noted, 0, error_line(name, text));
        add_job(run, line, "", nullptr, record);
    } catch (const std::bad_alloc &) {  // the note goes; nothing else depends on it
    }
}

// ---- the names -----------------------------------------------------------------------------------

// The first output of a naming base, with its folder resolved (when it exists) so that other
// spellings of one folder give one key. Called on the main thread only: the files of a folder come
// one after the other, so its folder is resolved once for all of them.
std::string meeting_key(const std::string &base) {
    static std::string last_folder, last_resolved;  // last_resolved empty: it could not be resolved
    const std::string name = first_output_name(base);
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    if (folder != last_folder) {
        char *resolved = realpath(folder.c_str(), nullptr);
        last_resolved = resolved != nullptr ? resolved : "";
        std::free(resolved);
        last_folder = folder;
    }
    if (last_resolved.empty()) return name;
    return last_resolved + "/" + name.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The job of one source, with the naming base its outputs get under output_dir (empty: beside it).
// on_start: called as its conversion begins (or empty); size: the source's bytes, when known (-1:
// looked at here).
void add_source(Run &run, JobLine &line, const std::string &source, const std::string &output_dir,
                const std::string &below_output_dir, std::function<void()> on_start = nullptr, int64_t size = -1) {
    if (size < 0) {
        struct stat info;
        size = stat(source.c_str(), &info) == 0 ? int64_t(info.st_size) : 0;
    }
    auto job = std::make_shared<FileJob>();
    job->record = std::make_shared<FileRecord>();
    job->record->source = source;
    job->on_start = std::move(on_start);
    if (!output_dir.empty()) job->output_base = output_dir + "/" + below_output_dir;
    add_job(run, line, meeting_key(job->output_base.empty() ? source : job->output_base),
            [&run, job](ImageExecutor *executor) { convert_job(run, *job, executor); }, job->record, size);
}

// The job of the GIF of standard input: its outputs named "stdin" in the output folder, if any.
void add_piped(Run &run, JobLine &line, const std::string &output_dir) {
    auto job = std::make_shared<FileJob>();
    job->record = std::make_shared<FileRecord>();
    job->record->source = kPipedName;
    if (!output_dir.empty()) job->output_base = output_dir + "/" + kPipedStem;
    add_job(run, line, job->output_base.empty() ? std::string(kPipedName) : meeting_key(job->output_base),
            [&run, job](ImageExecutor *executor) { convert_piped_job(run, *job, executor); }, job->record);
}

// The jobs of one name, in order: the name itself, or the GIF files of a folder's tree.
void add_name(Run &run, const std::string &name, JobLine &line) {
    const std::string output_dir = without_trailing_slashes(run.settings.output_dir);
    if (run.settings.piped && name == kPipedName) {
        add_piped(run, line, output_dir);
        return;
    }
    struct stat info;
    const bool looked = stat(name.c_str(), &info) == 0;
    if (!looked || !S_ISDIR(info.st_mode)) {
        // A name that cannot be looked at goes to the driver, which says why it cannot be opened.
        add_source(run, line, name, output_dir, name.substr(name.rfind('/') + 1), nullptr,
                   looked && S_ISREG(info.st_mode) ? int64_t(info.st_size) : 0);
        return;
    }
    if (!run.settings.recursive) {
        add_failure(run, line, name, (std::string(std::strerror(EISDIR)) + " (-r converts the GIF files of its tree)").c_str());
        return;
    }
    const size_t below = folder_prefix(name).size();
    std::string tree = output_dir.empty() ? "" : tree_name(name);
    if (!tree.empty()) tree += '/';
    int64_t found = 0;
    bool unreadable = false;
    walk_gif_files(
        name,
        [&](const std::string &path) {
            ++found;
            add_source(run, line, path, output_dir, tree + path.substr(below));
            return true;
        },
        [&](const std::string &folder, int error) {
            unreadable = true;
            add_failure(run, line, folder, std::strerror(error));
        });
    // A named folder that gives nothing is said, not passed over in silence (it is no failure).
    if (found == 0 && !unreadable) add_note(run, line, name, "no GIF file in this folder or below it");
}

// add_name, with a name that runs out of memory failing alone (the files of its tree added so far
// are converted).
void add_name_or_fail(Run &run, const std::string &name, JobLine &line) {
    try {
        add_name(run, name, line);
    } catch (const std::bad_alloc &) {
        add_failure(run, line, name, "out of memory");
    }
}

// The text of a NUL met in a list of lines: its names end with NUL, and -0 was left out.
const char kNulInLines[] = "a NUL byte in a list of lines (names that end with NUL need -0)";

// The first line of a list of lines, read ahead before anything is converted or made.
struct FirstLine {
    enum class State { none, read, out_of_memory, nul, failed } state = State::none;  // none: the list is empty
    std::string name;
    int error = 0;  // errno of failed: the list could not be read
};

// Reads the first line; a NUL in it (find -print0 without -0) means that nothing of the list can be
// trusted. At most that line is read, so a list without a line end stops at its first NUL.
FirstLine read_first_line(FILE *list) {
    FirstLine first;
    int c = EOF;
    errno = 0;
    try {
        while ((c = std::getc(list)) != EOF && c != '\n' && c != '\0') first.name.push_back(static_cast<char>(c));
    } catch (const std::bad_alloc &) {
        std::string().swap(first.name);
        while ((c = std::getc(list)) != EOF && c != '\n' && c != '\0') {
        }
        if (c != '\0') first.state = FirstLine::State::out_of_memory;
    }
    if (c == '\0') {
        first.state = FirstLine::State::nul;
    } else if (c == EOF && std::ferror(list) != 0) {
        first.state = FirstLine::State::failed;
        first.error = errno != 0 ? errno : EIO;
    } else if (first.state == FirstLine::State::none && (c == '\n' || !first.name.empty())) {
        first.state = FirstLine::State::read;
    }
    return first;
}

// Reads the names of the list one at a time (after the first line, when it was read ahead); a read
// error is a failure of its own, and a name that cannot be held in memory fails alone (its number in
// the list says which). A NUL in a list of lines fails the list there: the names after it are not
// read.
void add_listed_names(Run &run, FILE *list, const std::string &list_name, const FirstLine &first, JobLine &line) {
    const int separator = run.settings.null_separated ? '\0' : '\n';
    int64_t number = 1;
    if (first.state == FirstLine::State::read && !first.name.empty()) add_name_or_fail(run, first.name, line);
    if (first.state == FirstLine::State::out_of_memory) add_failure(run, line, list_name, "name 1: out of memory");
    if (first.state == FirstLine::State::failed) {
        add_failure(run, line, list_name, std::strerror(first.error));
        return;
    }
    if (first.state != FirstLine::State::none) ++number;
    char *buffer = nullptr;
    size_t size = 0;
    for (;; ++number) {
        errno = 0;
        const ssize_t length = getdelim(&buffer, &size, separator, list);
        if (length < 0) {
            const int error = errno;
            if (error == ENOMEM && std::feof(list) == 0) {
                clearerr(list);
                for (int c; (c = std::fgetc(list)) != EOF && c != separator;) {
                }
                char reason[64];
                std::snprintf(reason, sizeof reason, "name %lld: out of memory", static_cast<long long>(number));
                add_failure(run, line, list_name, reason);
                continue;
            }
            if (std::feof(list) == 0) add_failure(run, line, list_name, std::strerror(error != 0 ? error : EIO));
            break;
        }
        if (buffer[length - 1] == static_cast<char>(separator)) buffer[length - 1] = '\0';
        if (separator != '\0' && std::memchr(buffer, '\0', size_t(length) - 1) != nullptr) {
            char reason[160];
            std::snprintf(reason, sizeof reason, "name %lld: %s", static_cast<long long>(number), kNulInLines);
            add_failure(run, line, list_name, reason);
            break;
        }
        if (buffer[0] == '\0') continue;  // blank lines name nothing
        try {
            add_name_or_fail(run, std::string(buffer), line);
        } catch (const std::bad_alloc &) {  // no memory for a copy of the name
            char reason[64];
            std::snprintf(reason, sizeof reason, "name %lld: out of memory", static_cast<long long>(number));
            add_failure(run, line, list_name, reason);
        }
    }
    std::free(buffer);
}

// ---- watched folders -----------------------------------------------------------------------------

// --watch: the GIF files already in the folders, then each one that arrives, each a job as a named
// file's; with -o its outputs are named as with -o and -r -o (with -r each folder keeps its name and
// its tree below DIR). A file told again while its job waits is converted once. Returns when no
// folder is watched any more (or its events cannot be read), which fails the run.
void watch_folders(Run &run, JobLine &line, FolderWatch &watch) {
    const Settings &settings = run.settings;
    const std::string output_dir = without_trailing_slashes(settings.output_dir);
    std::vector<std::string> trees;  // what each folder's files are named below DIR by, with '/'
    for (const std::string &name : settings.names)
        trees.push_back(output_dir.empty() || !settings.recursive ? "" : tree_name(name) + "/");
    struct Waiting {
        std::mutex lock;
        std::set<std::string> paths;  // told, and not begun yet
    };
    const auto waiting = std::make_shared<Waiting>();
    WatchCalls calls;
    calls.file = [&, waiting](const std::string &path, size_t root, const std::string &below) {
        try {
            {
                std::lock_guard<std::mutex> hold(waiting->lock);
                if (!waiting->paths.insert(path).second) return;
            }
            add_source(run, line, path, output_dir, trees[root] + below, [waiting, path] {
                std::lock_guard<std::mutex> hold(waiting->lock);
                waiting->paths.erase(path);
            });
        } catch (const std::bad_alloc &) {
            add_failure(run, line, path, "out of memory");
        }
    };
    calls.failed = [&](const std::string &folder, int error) {
        add_failure(run, line, folder, ("cannot watch it: " + FolderWatch::error_text(error)).c_str());
    };
    calls.gone = [&](size_t root) {
        add_failure(run, line, settings.names[root], "the watched folder was removed or moved away");
    };
    calls.overflowed = [&] {
        for (const std::string &name : settings.names)
            add_note(run, line, name,
                     "note: the system dropped events of the watched folders (too many changes at once), so GIF files "
                     "that arrived meanwhile may not be converted");
    };
    watch.tell_existing(calls);
    int error = 0;
    if (!watch.run(&error))
        add_failure(run, line, settings.names.front(),
                    ("the events of the watched folders cannot be read: " + reason_of(error)).c_str());
}

// ---- signals -------------------------------------------------------------------------------------

// The console that a signal ending the run prints to, while there is one.
std::mutex ending_lock;
Console *ending_console = nullptr;

// SIGINT, SIGTERM and SIGHUP, taken by one thread with sigwait: it stops temporaries from being
// made and removes those there are, lets an output renamed into place a moment ago report its line,
// prints the lines of every file not yet printed, then ends the program by the signal. (SIGPIPE
// comes to the thread whose write failed, so it cannot be waited for: the handler of temporaries.h
// takes it.)
[[noreturn]] void take_ending_signals(sigset_t signals) {
    int number = 0;
    while (sigwait(&signals, &number) != 0) {
    }
    std::lock_guard<std::mutex> hold(ending_lock);
    if (ending_console != nullptr) ending_console->begin_ending();
    remove_all_temporaries();
    if (ending_console != nullptr) {
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        ending_console->print_all_on_ending();
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, number);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    raise(number);
    _exit(128 + number);
}

// Starts the thread that takes the ending signals; without it (no thread could be made) the
// handler of temporaries.h takes them.
void take_ending_signals_on_a_thread() {
    remove_temporaries_on_signals();
    sigset_t signals;
    sigemptyset(&signals);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, number);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::thread(take_ending_signals, signals).detach();
    } catch (const std::system_error &) {
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

// A standard stream that was closed when the program started is opened on /dev/null, so that no
// file the program opens takes its number. True when standard output was closed.
bool keep_standard_streams_open() {
    bool stdout_closed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == 1) stdout_closed = true;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
    }
    return stdout_closed;
}

// The error of making folder with make_folders, found without making anything: 0 when it exists or
// could be made.
int folder_error(const std::string &folder) {
    std::string path = without_trailing_slashes(folder);
    for (;;) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
        if (errno != ENOENT) return errno;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) return 0;
        path = without_trailing_slashes(path.substr(0, slash));
    }
}

}  // namespace

int main(int argc, char **argv) {
    const bool stdout_closed = keep_standard_streams_open();
    Settings settings;
    const int early = parse_arguments(argc, argv, &settings);
    if (early >= 0) return early;
    const bool dry_run = settings.options.dry_run != 0;

    FILE *list = nullptr;
    std::string list_name;
    if (settings.files_from != nullptr) {
        list_name = std::string("--files-from ") + settings.files_from;
        list = std::strcmp(settings.files_from, "-") == 0 ? stdin : std::fopen(settings.files_from, "re");
        if (list == nullptr) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, list_name.c_str(), reason_of(errno).c_str());
            return 1;
        }
    }
    // A NUL-separated list given without -0 (find -print0 | vantorel-cli --files-from -) would be one
    // name: said before anything is converted.
    FirstLine first_line;
    if (list != nullptr && !settings.null_separated) {
        first_line = read_first_line(list);
        if (first_line.state == FirstLine::State::nul) return usage_error(list_name + ": " + kNulInLines);
    }
    // The report, made (or emptied) before anything is converted; one that cannot be is a failure of
    // the run, as a list that cannot be read.
    FILE *report_file = nullptr;
    if (settings.report != nullptr) {
        report_file = std::strcmp(settings.report, "-") == 0 ? stdout : std::fopen(settings.report, "we");
        if (report_file == nullptr) {
            std::fprintf(stderr, "%s: --report %s: %s\n", kProgram, settings.report, reason_of(errno).c_str());
            return 1;
        }
    }
    Report report(report_file, settings.report != nullptr ? settings.report : "");
    if (!settings.output_dir.empty()) {
        const std::string folder = without_trailing_slashes(settings.output_dir);
        if (const int error = dry_run ? folder_error(folder) : make_folders(folder, 0777)) {
            std::fprintf(stderr, "%s: %s %s: %s\n", kProgram, settings.output_dir_option, settings.output_dir.c_str(),
                         reason_of(error).c_str());
            return 1;
        }
    }
    // The watched folders are watched before their files are looked at, so that none arrives unseen;
    // the output folder is never watched.
    std::unique_ptr<FolderWatch> watch;
    if (settings.watch) {
        watch = std::make_unique<FolderWatch>(settings.recursive, std::vector<std::string>{settings.output_dir});
        for (const std::string &name : settings.names) {
            if (const int error = watch->add_root(name)) {
                std::fprintf(stderr, "%s: %s: cannot watch it: %s\n", kProgram, printable_name(name).c_str(),
                             FolderWatch::error_text(error).c_str());
                return 1;
            }
        }
    }

    Console::Switches switches;
    // Standard output holds the PNG of a GIF read from standard input, and nothing else.
    switches.status_lines = !settings.quiet && !settings.piped_to_stdout;
    switches.closing_line = !settings.quiet;
    switches.progress = settings.progress == Settings::Progress::on ||
                        (settings.progress == Settings::Progress::automatic && !settings.quiet && isatty(STDERR_FILENO));
    switches.dry_run = dry_run;
    switches.flush_each_file = settings.watch;
    Console console(switches, &report);

    // A file past the size limit fails its write with "File too large" instead of ending the run.
    signal(SIGXFSZ, SIG_IGN);
    take_ending_signals_on_a_thread();
    {
        std::lock_guard<std::mutex> hold(ending_lock);
        ending_console = &console;
    }

    Run run{settings, settings.options, {}, console, MemoryBudget(settings.max_pixels)};
    run.options.read.recover_damaged = settings.strict ? 0 : 1;
    run.options.read.skip_plain_text = 0;
    run.options.read.pixel_budget = settings.max_pixels;
    // The progress line counts the files from the start when every name is a file; folders walked
    // with -r and a list make a total that grows.
    bool growing = list != nullptr || settings.watch;
    for (const std::string &name : settings.names) {
        struct stat info;
        if (growing || !settings.recursive) break;
        growing = stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    console.expect(int64_t(settings.names.size()), growing);
    console.start_progress_clock();
    {
        // The lines of files converted ahead of their turn to be printed take at most a sixteenth of
        // what the budget lets the files in hand hold beside their pixels.
        JobLine line(settings.jobs != 0 ? settings.jobs : default_jobs(), size_t(run.memory.byte_budget() / 16));
        if (watch != nullptr) {
            watch_folders(run, line, *watch);
        } else {
            for (const std::string &name : settings.names) add_name_or_fail(run, name, line);
        }
        if (list != nullptr) add_listed_names(run, list, list_name, first_line, line);
        console.all_enlisted();
        line.finish();
    }
    if (list != nullptr && list != stdin) std::fclose(list);

    // Lines and records that never reached their file (a full disk, a closed pipe) are a failure too.
    const bool printed = console.close(stdout_closed);
    {
        std::lock_guard<std::mutex> hold(ending_lock);
        ending_console = nullptr;
    }
    if (report_file != nullptr && report_file != stdout && std::fclose(report_file) != 0 && printed) {
        std::fprintf(stderr, "%s: --report %s: %s\n", kProgram, settings.report, reason_of(errno).c_str());
        return 1;
    }
    if (run.usage_failed) return 2;
    return console.failed_files() > 0 || !printed ? 1 : 0;
}

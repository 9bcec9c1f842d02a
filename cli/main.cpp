// vantorel-cli: converts GIF files to PNG without a window, with the window's default switches.
//
// The names come from the command line and then from a list (--files-from); a folder stands for the
// GIF files of its tree (-r). Each name, or each file of a folder, becomes one job. The main thread
// makes the jobs, and a job line (batch/job_line.h) of -j threads converts them: each job is converted
// by one thread, with a reporter of its own that keeps its lines, and the line's other threads help
// write the images of a file when they have no file of their own. Each job's record (its status lines,
// its failure lines, its outcome) is printed when every job before it has been printed: the output is
// the same at any -j.
#include <getopt.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "convert.h"
#include "folders.h"
#include "gif_tree.h"
#include "job_line.h"
#include "temporaries.h"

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
    bool strict = false;
    int64_t max_pixels = kDefaultPixelBudget;
    unsigned jobs = 0;  // 0: one per processor
    bool quiet = false;
    bool recursive = false;
    std::string output_dir;  // empty: outputs beside their sources
    const char *files_from = nullptr;  // the list of names, "-" for standard input
    bool null_separated = false;
    std::vector<std::string> names;  // from the command line
};

unsigned default_jobs() { return processor_count(); }

void print_usage() {
    std::printf(
        "Usage: %s [OPTION]... FILE...\n"
        "  or:  %s [OPTION]... --files-from LIST [FILE...]\n"
        "Converts each GIF file to one PNG file per image beside it (NAME.png,\n"
        "NAME.p01, ...). With -r a folder stands for the GIF files of its tree\n"
        "(names ending in .gif, in any case).\n"
        "\n"
        "Options:\n"
        "  -i, --interlace        write Adam7-interlaced PNG files (default: off)\n"
        "  -d, --delete-source    move each converted GIF to the trash (default: off)\n"
        "      --no-histogram     write no hIST chunk (default: written)\n"
        "      --no-software      write no Software text chunk (default: written)\n"
        "      --strict           no recovery: a damaged file gives nothing, a broken\n"
        "                         image is dropped (default: what can be read is kept)\n"
        "      --max-pixels N     pixels that the images of one file may hold together,\n"
        "                         at least 1 (default: %lld)\n"
        "  -j, --jobs N           threads that convert files and their images, 1 to %lld\n"
        "                         (default: one per processor, %u here)\n"
        "  -r, --recursive        convert the GIF files of named folders and all their\n"
        "                         sub-folders\n"
        "  -o, --output-dir DIR   write the outputs into DIR (made when missing) under\n"
        "                         each source's own name; with -r the folders below\n"
        "                         each named folder are kept (default: beside the source)\n"
        "      --files-from LIST  convert the files named in LIST too, one a line;\n"
        "                         '-' reads standard input\n"
        "  -0, --null             the names in LIST end with NUL, not a line end\n"
        "  -q, --quiet            print no status lines (failures are still printed)\n"
        "  -h, --help             show this text\n"
        "      --version          print the version and exit\n"
        "\n"
        "Status lines go to standard output in the order of the names, whatever -j;\n"
        "each failure is one line on standard error: \"%s: NAME: reason\".\n"
        "Exit status: 0 when every file was converted, 1 when any was not,\n"
        "2 for a usage error.\n"
        "\n"
        "Report bugs to: " VANTOREL_BUG_URL "\n"
        "Vantorel home page: " VANTOREL_HOMEPAGE "\n",
        kProgram, kProgram, static_cast<long long>(kDefaultPixelBudget), static_cast<long long>(kMaxJobs),
        default_jobs(), kProgram);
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
enum LongOnly { kNoHistogram = 256, kNoSoftware, kStrict, kMaxPixels, kFilesFrom, kVersion };

// -1 to go on converting, otherwise the exit status (help, version or a usage error).
int parse_arguments(int argc, char **argv, Settings *settings) {
    static const option long_options[] = {
        {"interlace", no_argument, nullptr, 'i'},
        {"delete-source", no_argument, nullptr, 'd'},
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
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    // getopt's own messages name the program as argv[0] does; they should say vantorel-cli wherever
    // the program file lies.
    argv[0] = const_cast<char *>(kProgram);
    int64_t number = 0;
    for (int option; (option = getopt_long(argc, argv, "idj:ro:0qh", long_options, nullptr)) != -1;) {
        switch (option) {
        case 'i':
            settings->options.write.interlace = 1;
            break;
        case 'd':
            settings->options.delete_source = 1;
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
    settings->names.assign(argv + optind, argv + argc);
    if (settings->names.empty() && settings->files_from == nullptr) return usage_error("no file given");
    return -1;
}

// ---- one file's job -------------------------------------------------------------------------------

// What one job gives, printed when its turn comes.
struct FileRecord {
    std::vector<std::string> status_lines;  // standard output, one report each
    std::vector<std::string> error_lines;   // standard error, one failure each
    bool failed = false;                    // counts towards exit status 1

    void fail(const std::string &path, const std::string &reason) {
        error_lines.push_back(std::string(kProgram) + ": " + path + ": " + reason);
        failed = true;
    }
};

// One GIF file to convert, or a failure found before any conversion.
struct FileJob {
    std::string source;
    std::string output_base;  // the driver's naming base: empty for beside the source
    FileRecord record;
};

// The reporter of one job: its lines go to the job's record. An output's "Writing" line is kept once
// the output is in place; the "Failed to open" step is left out (the failure line says the same with
// the system's reason).
class JobReporter : public Reporter {
public:
    JobReporter(FileRecord &record, bool print_status) : m_record(record), m_print_status(print_status) {}
    void status(Step step, int, const std::string &text) override {
        if (!m_print_status) return;
        switch (step) {
        case Step::open_failed:
        case Step::writing:
            break;
        case Step::written:
            m_record.status_lines.push_back("Writing " + text);
            break;
        default:
            m_record.status_lines.push_back(text);
            break;
        }
    }

private:
    FileRecord &m_record;
    const bool m_print_status;
};

// What every job of the run shares.
struct Run {
    const Settings &settings;
    ConversionOptions options;  // the switches of every file
    OutputRegistry outputs;     // the outputs written in this run
    bool any_failed = false;    // under the job line's lock
};

void convert_job(Run &run, FileJob &job, ImageExecutor *executor) {
    FileRecord &record = job.record;
    if (!job.output_base.empty()) {
        const std::string folder = job.output_base.substr(0, job.output_base.rfind('/'));
        if (const int error = make_folders(folder, 0777)) {
            record.fail(folder, reason_of(error));
            return;
        }
    }
    JobReporter reporter(record, !run.settings.quiet);
    const ConversionTarget target{reporter, run.outputs, executor};
    const FileResult result = convert_file(job.source.c_str(), run.options, target,
                                           job.output_base.empty() ? nullptr : job.output_base.c_str());
    if (failed(result.outcome)) record.fail(job.source, failure_text(result.reason));
}

// Prints a finished job's lines, in the order of the jobs (under the job line's lock).
void print_record(Run &run, const FileRecord &record) {
    for (const std::string &line : record.status_lines) std::printf("%s\n", line.c_str());
    if (!record.error_lines.empty()) {
        std::fflush(stdout);  // a terminal shows each failure after the lines of its file
        for (const std::string &line : record.error_lines) std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (record.failed) run.any_failed = true;
}

JobLine::Job failed_job(Run &run, const std::string &path, const std::string &reason) {
    auto job = std::make_shared<FileJob>();
    job->record.fail(path, reason);
    return JobLine::Job{"", nullptr, [&run, job] { print_record(run, job->record); }};
}

// ---- the names -----------------------------------------------------------------------------------

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The first output of a naming base, with its folder resolved (when it exists) so that other
// spellings of one folder give one key.
std::string meeting_key(const std::string &base) {
    const std::string name = first_output_name(base);
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    char *resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return name;
    std::string key = std::string(resolved) + "/" + name.substr(slash == std::string::npos ? 0 : slash + 1);
    std::free(resolved);
    return key;
}

// The job of one source, with the naming base its outputs get under output_dir (empty: beside it).
JobLine::Job source_job(Run &run, const std::string &source, const std::string &output_dir,
                        const std::string &below_output_dir) {
    auto job = std::make_shared<FileJob>();
    job->source = source;
    if (!output_dir.empty()) job->output_base = output_dir + "/" + below_output_dir;
    return JobLine::Job{meeting_key(job->output_base.empty() ? job->source : job->output_base),
                        [&run, job](ImageExecutor *executor) { convert_job(run, *job, executor); },
                        [&run, job] { print_record(run, job->record); }};
}

// The jobs of one name, in order: the name itself, or the GIF files of a folder's tree.
void add_name(Run &run, const std::string &name, JobLine &line) {
    const std::string output_dir = without_trailing_slashes(run.settings.output_dir);
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // A name that cannot be looked at goes to the driver, which says why it cannot be opened.
        line.add(source_job(run, name, output_dir, name.substr(name.rfind('/') + 1)));
        return;
    }
    if (!run.settings.recursive) {
        line.add(failed_job(run, name, reason_of(EISDIR)));
        return;
    }
    const size_t below = folder_prefix(name).size();
    walk_gif_files(
        name,
        [&](const std::string &path) {
            line.add(source_job(run, path, output_dir, path.substr(below)));
            return true;
        },
        [&](const std::string &folder, int error) { line.add(failed_job(run, folder, reason_of(error))); });
}

// Reads the names of the list one at a time; a read error is a failure of its own.
void add_listed_names(Run &run, FILE *list, const char *list_name, JobLine &line) {
    const int separator = run.settings.null_separated ? '\0' : '\n';
    char *buffer = nullptr;
    size_t size = 0;
    for (ssize_t length; (length = getdelim(&buffer, &size, separator, list)) > 0;) {
        std::string name(buffer, static_cast<size_t>(length));
        if (name.back() == static_cast<char>(separator)) name.pop_back();
        if (!name.empty()) add_name(run, name, line);  // blank lines name nothing
    }
    if (std::ferror(list) != 0) line.add(failed_job(run, list_name, reason_of(errno)));
    std::free(buffer);
}

}  // namespace

int main(int argc, char **argv) {
    Settings settings;
    const int early = parse_arguments(argc, argv, &settings);
    if (early >= 0) return early;

    FILE *list = nullptr;
    const char *list_name = settings.files_from;
    if (list_name != nullptr) {
        const bool from_stdin = std::strcmp(list_name, "-") == 0;
        if (from_stdin) list_name = "standard input";
        list = from_stdin ? stdin : std::fopen(settings.files_from, "re");
        if (list == nullptr) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, list_name, reason_of(errno).c_str());
            return 1;
        }
    }
    if (!settings.output_dir.empty()) {
        if (const int error = make_folders(without_trailing_slashes(settings.output_dir), 0777)) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, settings.output_dir.c_str(), reason_of(error).c_str());
            return 1;
        }
    }

    // Ended by a signal (an interrupt, a closed pipe), the run leaves no temporary file behind. A file
    // past the size limit fails its write with "File too large" instead of ending the run.
    remove_temporaries_on_signals();
    signal(SIGXFSZ, SIG_IGN);

    Run run{settings, settings.options, {}};
    run.options.read.recover_damaged = settings.strict ? 0 : 1;
    run.options.read.skip_plain_text = 0;
    run.options.read.pixel_budget = settings.max_pixels;
    {
        JobLine line(settings.jobs != 0 ? settings.jobs : default_jobs());
        for (const std::string &name : settings.names) add_name(run, name, line);
        if (list != nullptr) add_listed_names(run, list, list_name, line);
        line.finish();
    }
    const bool any_failed = run.any_failed;
    if (list != nullptr && list != stdin) std::fclose(list);

    // Lines that never reached standard output (a full disk, a closed pipe) are a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: standard output: %s\n", kProgram, reason_of(errno).c_str());
        return 1;
    }
    return any_failed ? 1 : 0;
}

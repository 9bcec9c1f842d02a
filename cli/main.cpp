// vantorel-cli: converts GIF files to PNG without a window, with the window's default switches.
//
// The names come from the command line and then from a list (--files-from); a folder stands for the
// GIF files of its tree (-r). Each name, or each file of a folder, becomes one job. The main thread
// makes the jobs, the threads of one pool (-j of them) convert them: each job is converted by one
// thread, which makes all of its reports, and the pool's other threads help write the images of a
// file when they have no file of their own. Each job's record (its status lines, its failure lines,
// its outcome) is printed when every job before it has been printed: the output is the same at any -j.
// Only a window of jobs is held at once, so a list of a million names costs no more than a few.
#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "convert.h"
#include "gif_tree.h"
#include "outputs.h"
#include "status.h"
#include "temporaries.h"
#include "task_pool.h"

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
        "  -a, --apng             write a GIF of two or more images as one animated PNG\n"
        "                         file that plays as the GIF does (default: off)\n"
        "  -i, --interlace        write Adam7-interlaced PNG files (default: off; not\n"
        "                         for animated PNG files)\n"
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
        "      --version          print the version\n"
        "\n"
        "Status lines go to standard output in the order of the names, whatever -j;\n"
        "each failure is one line on standard error: \"%s: NAME: reason\".\n"
        "Exit status: 0 when every file was converted, 1 when any was not,\n"
        "2 for a usage error.\n",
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
        {"apng", no_argument, nullptr, 'a'},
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
    for (int option; (option = getopt_long(argc, argv, "aidj:ro:0qh", long_options, nullptr)) != -1;) {
        switch (option) {
        case 'a':
            settings->options.animated_png = 1;
            break;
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
            std::puts(VANTOREL_VERSION);
            return 0;
        default:  // getopt has said what is wrong
            return usage_error("");
        }
    }
    settings->names.assign(argv + optind, argv + argc);
    if (settings->names.empty() && settings->files_from == nullptr) return usage_error("no file given");
    return -1;
}

// ---- one file's record ---------------------------------------------------------------------------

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

// One GIF file to convert, or a failure found before any conversion (then done from the start).
struct Job {
    std::string source;
    std::string output_base;  // the driver's naming base: empty for beside the source
    // The first output's name with its folder resolved: jobs with the same key may write the same
    // outputs, so they are converted one after the other, in the order of the names.
    std::string meeting_key;
    FileRecord record;
    enum class State { waiting, converting, done } state = State::waiting;
};

Job failed_job(const std::string &path, const std::string &reason) {
    Job job;
    job.record.fail(path, reason);
    job.state = Job::State::done;
    return job;
}

// ---- the driver ----------------------------------------------------------------------------------

bool print_status = true;
thread_local FileRecord *current_record = nullptr;  // the record of the file this thread converts

void collect_status(int, const char *text) {
    if (text != nullptr && print_status && current_record != nullptr) current_record->status_lines.push_back(text);
}

void collect_error(const char *name, const char *reason) {
    if (current_record != nullptr)
        current_record->fail(name, reason);
    else
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, name, reason);
}

// The one call into the driver, with the run's switches; executor writes images beside this thread.
FileOutcome run_driver(const Settings &settings, const std::string &source, const std::string &output_base,
                       ImageExecutor *executor) {
    ConversionOptions options = settings.options;
    options.read.recover_damaged = settings.strict ? 0 : 1;
    options.read.skip_plain_text = 0;
    options.read.pixel_budget = settings.max_pixels;
    return convert_file_outcome(source.c_str(), options, output_base.empty() ? nullptr : output_base.c_str(),
                                executor);
}

// Creates folder and the folders above it that are missing. 0, or the errno value of the failure.
int make_folders(const std::string &folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    if (stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

void convert_job(const Settings &settings, Job &job, ImageExecutor *executor) {
    FileRecord &record = job.record;
    current_record = &record;
    if (!job.output_base.empty()) {
        // Each folder below the output folder is made once per thread for a run of files in it.
        thread_local std::string made_folder;
        const std::string folder = job.output_base.substr(0, job.output_base.rfind('/'));
        if (folder != made_folder) {
            if (const int error = make_folders(folder)) {
                record.fail(folder, reason_of(error));
                current_record = nullptr;
                return;
            }
            made_folder = folder;
        }
    }
    const FileOutcome outcome = run_driver(settings, job.source, job.output_base, executor);
    const int error = errno;
    switch (outcome) {
    case FileOutcome::converted:
        break;
    case FileOutcome::open_failed:
        // Said once, with the system's reason, on standard error instead of the "Failed to open" line.
        if (print_status && !record.status_lines.empty()) record.status_lines.pop_back();
        record.fail(job.source, open_failure_reason(error));
        break;
    case FileOutcome::not_readable:
        record.fail(job.source, "not a readable GIF file");
        break;
    case FileOutcome::output_failed:
        // An output that could not be made has its line from the driver; an image that the PNG library
        // failed to write has none.
        if (record.error_lines.empty()) record.fail(job.source, "an image could not be written");
        record.failed = true;
        break;
    }
    current_record = nullptr;
}

// ---- jobs in order -------------------------------------------------------------------------------

// Jobs in the order of the names. Each waiting job queues one file task in the pool, which converts
// the first waiting job; a finished record is printed once every record before it has been, and its
// job is then let go.
class JobLine {
public:
    JobLine(const Settings &settings, unsigned threads) : m_settings(settings), m_pool(threads) {
        m_window = std::max<size_t>(64, size_t(threads) * 16);
    }

    // Blocks while the window is full.
    void add(Job job) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_jobs.size() < m_window; });
        m_jobs.push_back(std::move(job));
        const bool waiting = m_jobs.back().state == Job::State::waiting;
        if (!waiting) print_finished();
        m_changed.notify_all();
        hold.unlock();
        if (waiting) m_pool.run_file([this] { convert_next(); });
    }

    // Waits for every job and prints the rest. True when any job failed.
    bool finish() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_jobs.empty(); });
        return m_any_failed;
    }

private:
    // One file task: converts the first waiting job.
    // A job whose outputs may meet those of an earlier job that is not done waits for it; the task
    // that found nothing to convert is queued again when a job is done.
    void convert_next() {
        std::unique_lock<std::mutex> hold(m_lock);
        Job *job = next_waiting();
        if (job == nullptr) {
            if (m_next < m_jobs.size()) ++m_deferred;  // waiting jobs remain, each behind another
            return;
        }
        job->state = Job::State::converting;
        hold.unlock();
        convert_job(m_settings, *job, &m_pool);  // the deque keeps the job in place while others are added
        hold.lock();
        job->state = Job::State::done;
        print_finished();
        const unsigned deferred = m_deferred;
        m_deferred = 0;
        m_changed.notify_all();
        hold.unlock();
        for (unsigned k = 0; k < deferred; ++k) m_pool.run_file([this] { convert_next(); });
    }

    // The first waiting job that no earlier job not yet done may meet.
    Job *next_waiting() {
        for (; m_next < m_jobs.size(); ++m_next) {
            if (m_jobs[m_next].state == Job::State::waiting) break;
        }
        std::unordered_set<std::string> busy;  // keys of the jobs before the one looked at
        for (size_t k = 0; k < m_jobs.size(); ++k) {
            Job &job = m_jobs[k];
            if (job.state == Job::State::done) continue;
            if (job.state == Job::State::waiting && k >= m_next && busy.count(job.meeting_key) == 0) return &job;
            busy.insert(job.meeting_key);
        }
        return nullptr;
    }

    // Under m_lock: prints the finished records at the front, in order.
    void print_finished() {
        while (!m_jobs.empty() && m_jobs.front().state == Job::State::done) {
            const FileRecord &record = m_jobs.front().record;
            for (const std::string &line : record.status_lines) std::printf("%s\n", line.c_str());
            if (!record.error_lines.empty()) {
                std::fflush(stdout);  // a terminal shows each failure after the lines of its file
                for (const std::string &line : record.error_lines) std::fprintf(stderr, "%s\n", line.c_str());
            }
            if (record.failed) m_any_failed = true;
            m_jobs.pop_front();
            if (m_next > 0) --m_next;
        }
    }

    const Settings &m_settings;
    std::mutex m_lock;  // guards everything below; printing happens under it, so lines keep their order
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;  // jobs not yet printed, in order
    size_t m_next = 0;       // index in m_jobs from which waiting jobs are looked for
    size_t m_window = 0;     // most jobs held at once
    unsigned m_deferred = 0; // file tasks that found every waiting job behind another
    bool m_any_failed = false;
    TaskPool m_pool;  // last: its threads are joined before anything they use goes
};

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
Job source_job(const std::string &source, const std::string &output_dir, const std::string &below_output_dir) {
    Job job;
    job.source = source;
    if (!output_dir.empty()) job.output_base = output_dir + "/" + below_output_dir;
    job.meeting_key = meeting_key(job.output_base.empty() ? job.source : job.output_base);
    return job;
}

// The jobs of one name, in order: the name itself, or the GIF files of a folder's tree.
void add_name(const Settings &settings, const std::string &name, JobLine &line) {
    const std::string output_dir = without_trailing_slashes(settings.output_dir);
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // A name that cannot be looked at goes to the driver, which says why it cannot be opened.
        line.add(source_job(name, output_dir, name.substr(name.rfind('/') + 1)));
        return;
    }
    if (!settings.recursive) {
        line.add(failed_job(name, reason_of(EISDIR)));
        return;
    }
    const size_t below = folder_prefix(name).size();
    walk_gif_files(
        name,
        [&](const std::string &path) {
            line.add(source_job(path, output_dir, path.substr(below)));
            return true;
        },
        [&](const std::string &folder, int error) { line.add(failed_job(folder, reason_of(error))); });
}

// Reads the names of the list one at a time; a read error is a failure of its own.
void add_listed_names(const Settings &settings, FILE *list, const char *list_name, JobLine &line) {
    const int separator = settings.null_separated ? '\0' : '\n';
    char *buffer = nullptr;
    size_t size = 0;
    for (ssize_t length; (length = getdelim(&buffer, &size, separator, list)) > 0;) {
        std::string name(buffer, static_cast<size_t>(length));
        if (name.back() == static_cast<char>(separator)) name.pop_back();
        if (!name.empty()) add_name(settings, name, line);  // blank lines name nothing
    }
    if (std::ferror(list) != 0) line.add(failed_job(list_name, reason_of(errno)));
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
        if (const int error = make_folders(without_trailing_slashes(settings.output_dir))) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, settings.output_dir.c_str(), reason_of(error).c_str());
            return 1;
        }
    }

    // Ended by a signal (an interrupt, a closed pipe), the run leaves no temporary file behind.
    remove_temporaries_on_signals();
    print_status = !settings.quiet;
    install_status_sink(collect_status);
    install_error_sink(collect_error);

    bool any_failed = false;
    {
        JobLine line(settings, settings.jobs != 0 ? settings.jobs : default_jobs());
        for (const std::string &name : settings.names) add_name(settings, name, line);
        if (list != nullptr) add_listed_names(settings, list, list_name, line);
        any_failed = line.finish();
    }
    if (list != nullptr && list != stdin) std::fclose(list);

    // Lines that never reached standard output (a full disk, a closed pipe) are a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: standard output: %s\n", kProgram, reason_of(errno).c_str());
        return 1;
    }
    return any_failed ? 1 : 0;
}

// vantorel-cli: converts GIF files to PNG without a window, with the window's default switches.
//
// The options are read into one record of settings (options.h). The names come from the command line
// and then from a list (--files-from); a folder stands for the GIF files of its tree (-r). Each name,
// or each file of a folder, becomes one job (names.h, file_job.h). The main thread makes the jobs,
// and a job line (batch/job_line.h) of -j threads converts them: each job is converted by one thread,
// with a reporter of its own that keeps its lines, and the line's other threads help write the images
// of a file when they have no file of their own. Each job's record (its status lines, its failure
// lines, its outcome) is printed when every job before it has been printed: the output is the same at
// any -j (console.h says what is printed, and where).
//
// The name "-" is a GIF read from standard input (pipe.h), whose PNG goes to standard output, or with
// -o to the output folder. With --watch the names are folders, whose GIF files are converted, and
// then each one that arrives in them, until a signal ends the run (watch.h). With --report each
// file's record goes to a JSON Lines file as its lines are printed (report.h).
//
// Out of memory, anywhere, fails files and never the run: a name whose job cannot be made fails with
// "out of memory", a pool thread that cannot be made leaves fewer threads. A signal that ends the
// run (SIGINT, SIGTERM, SIGHUP) is taken by a thread of its own, which removes the temporaries and
// prints the lines of the files not yet printed before the program ends by the signal
// (ending_signals.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "ending_signals.h"
#include "file_job.h"
#include "folders.h"
#include "gif_tree.h"
#include "job_line.h"
#include "names.h"
#include "options.h"
#include "report.h"
#include "test_seams.h"
#include "watch.h"

namespace {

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

    NameList list;
    if (const int failed = list.open(settings); failed >= 0) return failed;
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
    print_on_ending(&console);

    Run run{settings, {}, console, MemoryBudget(settings.options.read.pixel_budget), {false}, {}};
    add_test_seams(run);
    // The progress line counts the files from the start when every name is a file; folders walked
    // with -r and a list make a total that grows.
    console.expect(int64_t(settings.names.size()), names_grow(settings, list));
    console.start_progress_clock();
    {
        // The lines of files converted ahead of their turn to be printed take at most a sixteenth of
        // what the budget lets the files in hand hold beside their pixels.
        JobLine line(settings.jobs, size_t(run.memory.byte_budget() / 16));
        if (watch != nullptr) {
            watch_folders(run, line, *watch);
        } else {
            for (const std::string &name : settings.names) add_name_or_fail(run, name, line);
        }
        if (list.given()) add_listed_names(run, list, line);
        console.all_enlisted();
        line.finish();
    }

    // Lines and records that never reached their file (a full disk, a closed pipe) are a failure too.
    const bool printed = console.close(stdout_closed);
    print_on_ending(nullptr);
    if (report_file != nullptr && report_file != stdout && std::fclose(report_file) != 0 && printed) {
        std::fprintf(stderr, "%s: --report %s: %s\n", kProgram, settings.report, reason_of(errno).c_str());
        return 1;
    }
    if (run.usage_failed) return 2;
    return console.failed_files() > 0 || !printed ? 1 : 0;
}

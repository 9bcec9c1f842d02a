#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "temporaries.h"
#include "vantorel_app.h"

namespace {

bool has_value(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

void print_usage() {
    std::printf(
        "Usage: vantorel [FILE]...\n"
        "  or:  vantorel -- FILE...\n"
        "Converts GIF files to PNG files (one per image, beside each GIF: NAME.png,\n"
        "NAME.p01, ..., or in the output folder chosen in the window) in a small\n"
        "window. Without files the window stays open until it is closed; with files\n"
        "the program converts them and ends by itself, unless a file failed or was\n"
        "recovered: the window then stays with their lists, and the exit status is 1\n"
        "when a file failed. A folder stands for the GIF files of its tree. Without a\n"
        "display the files are still converted, each failure is a line on standard\n"
        "error, and a last line there counts the files and the bytes written and read.\n"
        "\n"
        "Every argument is a file, also one that begins with '-', except:\n"
        "      --help     show this text and exit\n"
        "      --version  print the version and exit\n"
        "      --         every argument after it is a file\n"
        "\n"
        "The window's switches, its output folder and two counters live in\n"
        "~/.config/vantorel.INI ($XDG_CONFIG_HOME). The window speaks the desktop's\n"
        "language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) when it is shipped; these\n"
        "lines and those on standard error stay in English. For scripts, see\n"
        "vantorel-cli --help.\n"
        "\n"
        "Report bugs to: " VANTOREL_BUG_URL "\n"
        "Vantorel home page: " VANTOREL_HOMEPAGE "\n");
}

void print_version() {
    std::printf("vantorel (Vantorel) " VANTOREL_VERSION "\n"
                VANTOREL_COPYRIGHT "\n"
                "License: MIT <https://opensource.org/licenses/MIT>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n");
}

// The arguments before the first "--" that are "--help" or "--version": the first of them is
// answered. Every other argument is a file, and the first "--" is dropped. -1 to go on with
// arguments, the files after the program name; otherwise the exit status.
int read_options(int argc, char **argv, std::vector<char *> &arguments) {
    arguments.assign(argv, argv + 1);
    bool options = true;
    for (int k = 1; k < argc; ++k) {
        if (options && std::strcmp(argv[k], "--") == 0) {
            options = false;
        } else if (options && std::strcmp(argv[k], "--help") == 0) {
            print_usage();
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (options && std::strcmp(argv[k], "--version") == 0) {
            print_version();
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else {
            arguments.push_back(argv[k]);
        }
    }
    arguments.push_back(nullptr);
    return -1;
}

}  // namespace

int main(int argc, char **argv) {
    // Answered before anything starts: no window, no profile, nothing converted.
    std::vector<char *> arguments;
    if (const int status = read_options(argc, argv, arguments); status >= 0) return status;
    argc = static_cast<int>(arguments.size()) - 1;
    argv = arguments.data();

    // Without a display, files named on the command line are still converted, with the window drawn
    // off screen. An explicit QT_QPA_PLATFORM is left to the toolkit.
    if (!has_value("QT_QPA_PLATFORM") && !has_value("DISPLAY") && !has_value("WAYLAND_DISPLAY")) {
        if (argc < 2) {
            std::fprintf(stderr,
                         "vantorel: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                         "Without a display, name the GIF files to convert: vantorel FILE...\n");
            return 1;
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // Ended by a signal while it writes an output, the program leaves no temporary file behind. A file
    // past the size limit fails its write with "File too large" instead of ending the program.
    remove_temporaries_on_signals();
    signal(SIGXFSZ, SIG_IGN);

    // The toolkit sees only the program name: every argument is a file to convert, also one that
    // looks like a toolkit option ("-style", "-platform").
    static int toolkit_argc = 1;
    static char *toolkit_argv[] = {argv[0], nullptr};
    QApplication application(toolkit_argc, toolkit_argv);

    int status = 0;
    if (theApp.InitInstance(argc, argv)) status = QApplication::exec();
    theApp.release_windows();
    return status;
}

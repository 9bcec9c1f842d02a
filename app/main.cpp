#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "temporaries.h"
#include "vantorel_app.h"

namespace {

bool has_value(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

int main(int argc, char **argv) {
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

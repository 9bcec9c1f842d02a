#include "vantorel_app.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <locale.h>

#include "convert_dialog.h"
#include "open_request.h"
#include "printable.h"
#include "profile.h"
#include "summary.h"
#include "translations.h"
#include "vantorel_frame.h"

CVantorelApp theApp;

namespace {

// A platform that shows no window to anybody.
bool headless_platform() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void print_failure(const FailedFile &file) {
    // One write per line, so that lines of other writers never cut into it; the name quoted as the
    // headless tool quotes it (a line break or an escape sequence in a name stays in the line).
    const std::string line = "vantorel: " + printable_name(file.path) + ": " + one_line(file.reason) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

CVantorelApp::CVantorelApp() = default;
CVantorelApp::~CVantorelApp() = default;

bool CVantorelApp::InitInstance(int argc, char **argv, ConvertFunction convert) {
    // Nothing to start for object libraries here. The open service comes with the frame window below:
    // its requests are handled only once the event loop runs, so registering it sooner gains nothing.
    // The desktop matches the windows to the desktop entry and its icon by this name (the Wayland
    // application ID); on X11 the window class is the application name, which the entry names too.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantorel.Vantorel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantorel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOREL_VERSION));
    // Closing the main window hides the last window; the shutdown check ends the run, after saving.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The windows in the user's language (the lines on standard error stay English).
    install_translations();
    // The queue exists before the window that starts its worker: the command line is its first batch.
    worker = std::make_unique<ConversionWorker>(std::move(convert));
    // The listener hears the walk of the command line's folders too: it is set before they arrive.
    m_bReportFailures = argc > 1 && headless_platform();
    if (m_bReportFailures) worker->set_failure_listener(print_failure);
    QueueCommandLine(argc, argv);

    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    m_strProfile = profile_file_path(QFile::encodeName(program).toStdString());
    const std::string &file = m_strProfile;

    m_strLastPos = read_profile_string(file, "Navigation", "LastPos", "");

    UsageStatistics.instances = read_profile_int(file, "Info", "Instances", 0);
    UsageStatistics.gifs_converted = read_profile_int(file, "Info", "GifsConverted", 0);
    if (UsageStatistics.instances < INT32_MAX) ++UsageStatistics.instances;

    worker->set_gifs_converted(UsageStatistics.gifs_converted);

    ConversionOptions options;
    options.write.interlace = read_profile_int(file, "Config", "Interlaced", 0);
    options.delete_source = read_profile_int(file, "Config", "DeleteGIF", 0);
    options.write.histogram_chunk = read_profile_int(file, "Config", "Histograms", 1);
    options.write.software_chunk = read_profile_int(file, "Config", "SoftwareChunk", 1);
    options.write.smallest = read_profile_int(file, "Config", "Smallest", 0);
    // The way animated GIFs are written; a profile from before the list held only the animated PNG
    // switch, which chooses the animated PNG until the list's own value is saved.
    int32_t animated = read_profile_int(file, "Config", "AnimatedGIF", -1);
    if (animated == -1) {
        const int32_t animated_png = read_profile_int(file, "Config", "AnimatedPNG", 0);
        animated = animated_png == 1 || animated_png == 2 ? int32_t(AnimatedGif::animated_png) : 0;
    }
    options.animated = static_cast<AnimatedGif>(animated);
    options.png_names = read_profile_int(file, "Config", "PngNames", 0);
    options.keep_times = read_profile_int(file, "Config", "KeepDates", 0);
    options.scale = read_profile_int(file, "Config", "Scale", 1);
    options.write.plays = read_profile_int(file, "Config", "Plays", -1);
    options.no_clobber = read_profile_int(file, "Config", "SkipExisting", 0);
    // Where the outputs go: beside each GIF unless a folder was chosen, which is remembered either way.
    OutputChoice output;
    output.place = read_profile_int(file, "Config", "OutputToFolder", 0);
    output.folder = read_profile_string(file, "Navigation", "OutputFolder", "");
    output.keep_trees = read_profile_int(file, "Config", "KeepFolders", 1);

    std::string today = date_text();
    m_strFirstExecution = read_profile_string(file, "Info", "FirstExecution", today);
    m_strLastExecution = today;
    write_profile_string(file, "Info", "FirstExecution", m_strFirstExecution);
    write_profile_string(file, "Info", "LastExecution", m_strLastExecution);

    main_dialog = std::make_unique<CConvertDialog>(&m_strLastPos, options, *worker, output);
    // A batch that ends behind other windows is told by the desktop. Nobody sees a headless run; in
    // command-line mode the program ends with the batch, so there is no window to bring up.
    if (!headless_platform())
        main_dialog->SetNotifications(command_line_mode != 0 ? CConvertDialog::Notifications::without_action
                                                             : CConvertDialog::Notifications::with_action);

    main_frame = std::make_unique<CVantorelFrame>();
    ConnectFrame(main_frame.get());
    main_frame->StartService();
    main_frame->StartTimer();
    return true;
}

void CVantorelApp::ConnectFrame(CVantorelFrame *frame) {
    QObject::connect(frame, &CVantorelFrame::timerTicked, frame, [this] { check_shutdown(); });
    QObject::connect(frame, &CVantorelFrame::activateRequested, frame, [this] { Activate(); });
    QObject::connect(frame, &CVantorelFrame::filesOpened, frame,
                     [this](const std::vector<std::string> &paths) { worker->queue_arrival(paths); });
    QObject::connect(frame, &CVantorelFrame::commandReceived, frame,
                     [this](const std::string &command) { OnDDECommand(command); });
}

int CVantorelApp::QueueCommandLine(int argc, char **argv) {
    command_line_mode = argc > 1 ? 1 : 0;
    std::vector<std::string> paths(argv + 1, argv + (argc > 1 ? argc : 1));
    if (!paths.empty()) worker->queue_arrival(paths);
    return 1;
}

int CVantorelApp::OnDDECommand(const std::string &command) {
    std::string path;
    if (!open_request_path(command, path)) return 0;
    worker->queue_arrival({path});
    return 1;
}

void CVantorelApp::Activate() {
    if (main_dialog == nullptr || main_dialog->IsClosed()) return;
    main_dialog->show();
    main_dialog->raise();
    main_dialog->activateWindow();
}

void CVantorelApp::check_shutdown() {
    if (m_bEnding || worker == nullptr) return;
    const bool closed = main_dialog == nullptr || main_dialog->IsClosed();
    if (!closed) {
        // Closing: the window is hidden, and the worker finishes the file in hand; a later tick ends.
        if (main_dialog->IsClosing()) return;
        // The queue must be empty too: files that arrive after the worker's first idle moment (an open
        // request that was already answered, a drop, an address being fetched, the rest of a folder
        // being walked) are converted before the end, not dropped. The walk is asked first: its last
        // files reach the queue before it counts as done.
        const bool done = command_line_mode != 0 && !m_bKeptOpen && worker->idle() && !worker->arrivals_pending() &&
                          worker->queue_count() == 0 && main_dialog->FetchesPending() == 0;
        if (!done) return;
        // Failed or recovered files keep the window open, with its counts and lists, until it is closed.
        if (!m_bReportFailures && (worker->files_failed_in_run() > 0 || worker->files_recovered_in_run() > 0)) {
            m_bKeptOpen = true;
            return;
        }
        // Closing first stops the worker, so a file it took after going idle is counted in what is saved.
        main_dialog->CloseNow();
        if (!main_dialog->IsClosed()) return;
    }
    m_bEnding = true;
    if (main_frame != nullptr) main_frame->EndService();
    worker->stop_arrivals();
    // Without a display the run ends on what it did, as vantorel-cli's closing line says it.
    if (m_bReportFailures) {
        const std::string line = "vantorel: " + summary_words(worker->run_counts(), false) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    const std::string &file = m_strProfile;
    if (main_dialog != nullptr) {
        write_profile_int(file, "Config", "Interlaced", main_dialog->interlace_switch());
        write_profile_int(file, "Config", "DeleteGIF", main_dialog->delete_source_switch());
        write_profile_int(file, "Config", "Histograms", main_dialog->histogram_switch());
        write_profile_int(file, "Config", "SoftwareChunk", main_dialog->software_chunk_switch());
        write_profile_int(file, "Config", "Smallest", main_dialog->smallest_switch());
        write_profile_int(file, "Config", "AnimatedGIF", main_dialog->animated_gif_choice());
        write_profile_int(file, "Config", "PngNames", main_dialog->png_names_switch());
        write_profile_int(file, "Config", "KeepDates", main_dialog->keep_dates_switch());
        write_profile_int(file, "Config", "Scale", main_dialog->scale_choice());
        write_profile_int(file, "Config", "Plays", main_dialog->plays_choice());
        write_profile_int(file, "Config", "SkipExisting", main_dialog->existing_choice());
        const OutputChoice output = main_dialog->output_choice();
        write_profile_int(file, "Config", "OutputToFolder", output.place);
        write_profile_int(file, "Config", "KeepFolders", output.keep_trees);
        write_profile_string(file, "Navigation", "OutputFolder", output.folder);
    }
    write_profile_string(file, "Navigation", "LastPos", m_strLastPos);
    UsageStatistics.gifs_converted = worker->gifs_converted();
    write_profile_int(file, "Info", "Instances", UsageStatistics.instances);
    write_profile_int(file, "Info", "GifsConverted", UsageStatistics.gifs_converted);

    // The windows are deleted once the event loops have unwound (release_windows): a modal dialog
    // may be running its own loop inside this tick, with the main window as its parent.
    QCoreApplication::exit(ExitStatus());
}

int CVantorelApp::ExitStatus() const {
    return command_line_mode != 0 && worker != nullptr && worker->files_failed_in_run() > 0 ? 1 : 0;
}

void CVantorelApp::release_windows() {
    // The event loop ended without the orderly end: the worker still has to stop before the
    // process's static objects go. Nothing is saved.
    if (worker != nullptr) worker->stop_arrivals();
    if (main_dialog != nullptr && !main_dialog->IsClosed()) main_dialog->CloseNow();
    main_dialog.reset();
    main_frame.reset();
    worker.reset();
}

std::string date_text() {
    std::time_t now = std::time(nullptr);
    std::tm local;
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return "";
    // The toolkit sets the user's locale at start-up; the stored text stays in English.
    locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_locale == static_cast<locale_t>(0)) return "";
    char text[128];
    size_t length = strftime_l(text, sizeof text, "%A %B %d, %Y", &local, c_locale);
    freelocale(c_locale);
    return std::string(text, length);
}

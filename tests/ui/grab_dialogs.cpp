// Saves pictures of the windows, to look at their layout and for the README:
//   cmake --build BUILD --target grab_dialogs
//   QT_QPA_PLATFORM=offscreen BUILD/grab_dialogs [FOLDER [POINT_SIZE]]
// FOLDER (default "grabs") receives main_window_idle.png, main_window_converting.png (a batch of
// 1,703 files under way, with its count and time left, whole frames chosen for animated GIFs and an
// output folder, the Stop button ready),
// main_window_converting_behind_question.png and close_question.png (closing it while files wait),
// main_window_long_path.png, main_window_failures.png (after a batch in which files failed and
// others were recovered), failed_files.png and recovered_files.png (their lists), about_box.png,
// text_viewer.png, help_page_box.png, main_window_de.png (the window in German, converting) and
// notification.png (the desktop notification of a batch that ended, as a notification server
// received it). The windows are in English, whatever the locale.
// QT_SCALE_FACTOR=2 gives pictures at twice the pixels; POINT_SIZE sets the font of every window,
// as a desktop with large text does.
// On a real display (QT_QPA_PLATFORM unset) the windows are shown there while they are taken.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

#include "about_dialog.h"
#include "batch.h"
#include "desktop_notifier.h"
#include "convert_dialog.h"
#include "dialog_units.h"
#include "help_page.h"
#include "icon.h"
#include "notices.h"
#include "resource.h"
#include "text_view_dialog.h"
#include "translations.h"

namespace {

std::atomic<bool> hold_conversion{true};
// Files that the held conversion lets through, each after this long, before it holds: a batch under
// way, with enough files done for the time left.
std::atomic<int> files_let_through{0};
constexpr auto kLetThroughTime = std::chrono::milliseconds(250);

// Files of the failure picture that fail, and why (the reasons the converter gives for such files).
std::map<std::string, FileFailure> failing_files() {
    const std::string folder = "/home/user/Pictures/holiday/";
    std::map<std::string, FileFailure> failing;
    auto read_failure = [](ReadEnd end, int32_t images_seen = 0) {
        FileFailure f;
        f.kind = Failure::not_readable;
        f.read.end = end;
        f.read.images_seen = images_seen;
        return f;
    };
    failing[folder + "beach_03.gif"] = read_failure(ReadEnd::not_a_gif);
    failing[folder + "beach_07.gif"] = read_failure(ReadEnd::stream_cut);
    FileFailure lzw = read_failure(ReadEnd::trailer, 2);
    lzw.read.damage = ImageDamage{ImageFault::bad_code, 1, 300, false};
    failing[folder + "boat_ride.gif"] = lzw;
    failing[folder + "dunes.gif"] = read_failure(ReadEnd::empty);
    FileFailure denied;
    denied.kind = Failure::open_failed;
    denied.error = EACCES;
    failing[folder + "family_dinner.gif"] = denied;
    FileFailure budget;
    budget.kind = Failure::over_budget;
    budget.read.refused_image = 1;
    budget.read.refused_area = 4000000000;
    budget.budget = 2147483648;
    failing[folder + "harbour_panorama.gif"] = budget;
    failing[folder + "lighthouse.gif"] = read_failure(ReadEnd::header_cut);
    FileFailure refused;
    refused.kind = Failure::output_refused;
    refused.name = folder + "market.png";
    refused.detail = "a GIF file";
    failing[folder + "market.gif"] = refused;
    FileFailure no_pixels;
    no_pixels.kind = Failure::no_pixels;
    failing[folder + "sunset_strip.gif"] = no_pixels;
    failing[folder + "town_square.gif"] = read_failure(ReadEnd::plain_text);
    FileFailure full;
    full.kind = Failure::output_not_created;
    full.name = folder + "waves.png";
    full.error = ENOSPC;
    failing[folder + "waves.gif"] = full;
    return failing;
}

const std::map<std::string, FileFailure> failing = failing_files();

// The damaged files of the batch picture: recovered, with what was damaged.
std::map<std::string, FileFailure> recovered_files() {
    const std::string folder = "/home/user/Pictures/holiday/";
    std::map<std::string, FileFailure> recovered;
    FileFailure cut;
    cut.kind = Failure::recovered;
    cut.read.end = ReadEnd::stream_cut;
    cut.read.images = cut.read.images_seen = 3;
    cut.read.damage = ImageDamage{ImageFault::data_ended, 3, -1, true};
    recovered[folder + "beach_walk.gif"] = cut;
    FileFailure short_file;
    short_file.kind = Failure::recovered;
    short_file.read.end = ReadEnd::stream_cut;
    short_file.read.images = short_file.read.images_seen = 2;
    recovered[folder + "old_scan.gif"] = short_file;
    return recovered;
}

const std::map<std::string, FileFailure> recovered = recovered_files();

// Stays inside its file, at "Writing" (its first frame when whole frames are chosen), until released;
// the files of the failure picture fail.
FileResult held_convert(const char *path, const ConversionOptions &options, const ConversionTarget &target) {
    std::string name(path);
    target.reporter.status(Step::opening, 0, name);
    if (auto it = failing.find(name); it != failing.end()) {
        FileResult result;
        result.outcome = FileOutcome::not_readable;
        result.reason = it->second;
        return result;
    }
    if (auto it = recovered.find(name); it != recovered.end()) {
        FileResult result;
        result.outcome = FileOutcome::recovered;
        result.reason = it->second;
        return result;
    }
    // Named as the converter names them: after the source, or in the output folder.
    const std::string base = target.output_base != nullptr ? target.output_base : name;
    const std::string output = base.substr(0, base.size() - 4) +
                               (options.animated == AnimatedGif::whole_frames ? "-001.png" : ".png");
    target.reporter.status(Step::writing, 50, output);
    if (files_let_through.load() > 0) {
        files_let_through.fetch_sub(1);
        std::this_thread::sleep_for(kLetThroughTime);
    } else {
        while (hold_conversion.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    target.reporter.status(Step::written, 89, output);
    target.reporter.status(Step::done, 100, name);
    // As the corpus's files weigh on average: 24.6 kB of PNG from 19.1 kB of GIF.
    FileResult result;
    result.written = 1;
    result.outputs = {{output, 24600}};
    result.source_bytes = 19100;
    return result;
}

void save(QWidget *window, const QString &file) {
    window->show();
    QTest::qWait(400);
    window->grab().save(file);
}

// The list of files on screen. Taking it runs the event loop, which deletes a list closed before it:
// the top-level windows are not looked at again after that.
void save_shown_list(const QString &file) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *list = qobject_cast<CTextViewDlg *>(w); list != nullptr && list->isVisible()) {
            save(list, file);
            return;
        }
    }
}

QString status_text(QWidget *window) { return qobject_cast<QLabel *>(find_control(window, IDC_STATUS))->text(); }

// Runs the event loop until done() holds, at most 10 s.
template <class Condition>
void wait_until(Condition done) {
    for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(10);
}

// A batch of 1,703 files under way in window, the folder scans/ dropped: twelve of them done, the
// thirteenth being written.
void convert_a_large_batch(ConversionWorker &worker, QWidget *window, const char *suffix = ".png") {
    std::vector<QueuedFile> batch;
    for (int i = 1; i <= 1703; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "page_%04d.gif", i);
        batch.push_back({std::string("/home/user/Pictures/scans/") + name, std::string("scans/") + name, nullptr});
    }
    files_let_through = 12;
    hold_conversion = true;
    worker.queue_found(batch);
    wait_until([&] {
        return files_let_through.load() == 0 && status_text(window).endsWith(QLatin1String("page_0013") + QLatin1String(suffix)) &&
               !qobject_cast<QLabel *>(find_control(window, IDC_TIME_LEFT))->text().isEmpty();
    });
}

// A notification server on a bus connection of its own, which keeps the latest notification.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QString summary, body;
    QStringList actions;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &s, const QString &b, const QStringList &a,
                const QVariantMap &, int) {
        summary = s;
        body = b;
        actions = a;
        return 1;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
};

// The notification of a batch as the server received it, drawn as a desktop shows one: the program's
// icon and name, the summary, the body and the action's button.
QImage notification_picture(const NotificationServer &server) {
    QWidget card;
    card.setFixedWidth(380);
    auto *layout = new QGridLayout(&card);
    auto *icon = new QLabel;
    icon->setPixmap(vantorel_icon().pixmap(48, 48));
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    auto *name = new QLabel(QStringLiteral("Vantorel"));
    name->setEnabled(false);
    layout->addWidget(name, 0, 1);
    auto *summary = new QLabel(server.summary);
    QFont bold = summary->font();
    bold.setBold(true);
    summary->setFont(bold);
    layout->addWidget(summary, 1, 1);
    layout->addWidget(new QLabel(server.body), 2, 1);
    for (int k = 3; k < server.actions.size(); k += 2) {  // the buttons: the actions after "default"
        auto *button = new QPushButton(server.actions[k]);
        layout->addWidget(button, 3, 1, Qt::AlignRight);
    }
    card.setAutoFillBackground(true);
    card.show();
    QTest::qWait(200);
    return card.grab().toImage();
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    install_translations(QLocale());
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grabs");
    if (argc > 2) {
        QFont font = QApplication::font();
        font.setPointSize(QString::fromLocal8Bit(argv[2]).toInt());
        QApplication::setFont(font);
    }
    QDir().mkpath(folder);

    std::string last_pos;
    // The switches of a first start.
    ConversionOptions first_start;
    first_start.write.histogram_chunk = 1;
    first_start.write.software_chunk = 1;
    ConversionWorker worker(held_convert);
    CConvertDialog main_window(&last_pos, first_start, worker);
    wait_until([&] { return worker.idle(); });
    save(&main_window, folder + QStringLiteral("/main_window_idle.png"));

    // A large batch under way, in a window of its own (its counts start from none), whole frames
    // chosen for the animations and an output folder that keeps the folders of a dropped tree, which
    // the window hands the worker with the files.
    {
        ConversionWorker batch_worker(held_convert);
        OutputChoice output;
        output.place = 1;
        output.folder = "/home/user/Pictures/PNG";
        CConvertDialog batch_window(&last_pos, first_start, batch_worker, output);
        qobject_cast<QComboBox *>(find_control(&batch_window, IDC_ANIMATED_GIF))->setCurrentIndex(1);
        batch_window.UpdateData(true);
        convert_a_large_batch(batch_worker, &batch_window, "-001.png");
        save(&batch_window, folder + QStringLiteral("/main_window_converting.png"));

        // Closing while files wait: the question, over the window.
        batch_window.OnCloseRequested();
        wait_until([&] { return batch_window.IsAskingToClose(); });
        QTest::qWait(400);
        batch_window.grab().save(folder + QStringLiteral("/main_window_converting_behind_question.png"));
        if (QWidget *question = QApplication::activeModalWidget()) {
            question->grab().save(folder + QStringLiteral("/close_question.png"));
            question->close();
        }
        hold_conversion = false;  // the file in hand ends, and the window closes
        batch_window.CloseNow();
        wait_until([&] { return batch_window.IsClosed(); });
        hold_conversion = true;
    }

    // A path longer than the status line.
    worker.queue_files({"/home/user/Pictures/a_rather_long_folder_name_for_holiday_pictures/2024/summer/"
                 "the_lighthouse_at_dusk.gif"});
    wait_until([&] { return status_text(&main_window).startsWith(QLatin1String("Writing")); });
    save(&main_window, folder + QStringLiteral("/main_window_long_path.png"));
    hold_conversion = false;

    // A batch of 50 files in a window of its own, 11 of which fail and 2 are recovered, and the lists
    // of those.
    {
        ConversionWorker batch_worker(held_convert);
        CConvertDialog batch_window(&last_pos, first_start, batch_worker);
        std::vector<std::string> batch;
        for (const auto &file : failing) batch.push_back(file.first);
        for (const auto &file : recovered) batch.push_back(file.first);
        for (int i = 1; batch.size() < 50; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/home/user/Pictures/holiday/img_%04d.gif", i);
            batch.push_back(name);
        }
        std::sort(batch.begin(), batch.end());
        batch_worker.queue_files(batch);
        wait_until([&] {
            return batch_worker.idle() && status_text(&batch_window) == QLatin1String("Idle.") &&
                   qobject_cast<QLabel *>(find_control(&batch_window, IDC_FAILED_COUNT))->text().startsWith("11 ");
        });
        save(&batch_window, folder + QStringLiteral("/main_window_failures.png"));
        batch_window.OnFailedFiles();
        save_shown_list(folder + QStringLiteral("/failed_files.png"));
        batch_window.OnRecoveredFiles();  // in place of the first list, which goes while the second is taken
        save_shown_list(folder + QStringLiteral("/recovered_files.png"));
        batch_window.CloseNow();
    }

    // The same batch in German.
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // the numbers as in German, too
        install_translations(QLocale());
        ConversionWorker batch_worker(held_convert);
        CConvertDialog batch_window(&last_pos, first_start, batch_worker);
        convert_a_large_batch(batch_worker, &batch_window);
        save(&batch_window, folder + QStringLiteral("/main_window_de.png"));
        hold_conversion = false;  // the file in hand ends, and the window closes
        batch_window.CloseNow();
        wait_until([&] { return batch_window.IsClosed(); });
        hold_conversion = true;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install_translations(QLocale());
    }

    // The notification of a batch that ends while the window is not the active one: on a bus of its
    // own (dbus-run-session), with the server above; skipped without a session bus.
    if (QDBusConnection::sessionBus().isConnected()) {
        QDBusConnection server_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
        NotificationServer server;
        if (server_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                      QDBusConnection::ExportAllSlots) &&
            server_bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            ConversionWorker batch_worker(held_convert);
            CConvertDialog batch_window(&last_pos, first_start, batch_worker);
            batch_window.SetNotifications(CConvertDialog::Notifications::with_action);
            QWidget elsewhere;  // the window the user works in meanwhile
            elsewhere.show();
            elsewhere.activateWindow();
            wait_until([&] { return QApplication::activeWindow() == &elsewhere; });
            std::vector<std::string> batch;
            for (const auto &file : failing) batch.push_back(file.first);
            for (const auto &file : recovered) batch.push_back(file.first);
            for (int i = 1; batch.size() < 240; ++i) batch.push_back("/home/user/Pictures/holiday/img_" + std::to_string(i) + ".gif");
            hold_conversion = false;
            batch_worker.queue_files(batch);
            wait_until([&] { return !server.summary.isEmpty(); });
            notification_picture(server).save(folder + QStringLiteral("/notification.png"));
            batch_window.CloseNow();
        } else {
            std::fprintf(stderr, "grab_dialogs: another notification server owns the name: no notification.png\n");
        }
    } else {
        std::fprintf(stderr, "grab_dialogs: no session bus (run inside dbus-run-session): no notification.png\n");
    }
    hold_conversion = true;

    CAboutDlg about;
    save(&about, folder + QStringLiteral("/about_box.png"));

    CTextViewDlg viewer(QString::fromStdString(png_library_notice()));
    save(&viewer, folder + QStringLiteral("/text_viewer.png"));

    // The box of a help page that cannot be shown (here: not installed where it is looked for).
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        QTest::qWait(400);
        box->grab().save(folder + QStringLiteral("/help_page_box.png"));
        box->close();
    });
    open_help_page(&main_window, QStringLiteral("/usr/share/vantorel/Vantorel.html"));

    main_window.close();
    return 0;
}

#include "grab_dialogs.moc"

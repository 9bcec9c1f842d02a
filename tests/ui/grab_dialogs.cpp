// Saves pictures of the windows, to look at their layout and for the README:
//   cmake --build BUILD --target grab_dialogs
//   QT_QPA_PLATFORM=offscreen BUILD/grab_dialogs [FOLDER [POINT_SIZE]]
// FOLDER (default "grabs") receives main_window_idle.png, main_window_converting.png,
// main_window_long_path.png, main_window_failures.png (after a batch in which files failed),
// failed_files.png (their list), about_box.png, text_viewer.png and help_page_box.png.
// QT_SCALE_FACTOR=2 gives pictures at twice the pixels; POINT_SIZE sets the font of every window,
// as a desktop with large text does.
// On a real display (QT_QPA_PLATFORM unset) the windows are shown there while they are taken.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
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
#include "convert_dialog.h"
#include "dialog_units.h"
#include "help_page.h"
#include "notices.h"
#include "resource.h"
#include "text_view_dialog.h"

namespace {

std::atomic<bool> hold_conversion{true};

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
    target.reporter.status(Step::opening, 0, "Opening " + name);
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
    const char *suffix = options.animated == AnimatedGif::whole_frames ? "-001.png" : ".png";
    target.reporter.status(Step::writing, 50, "Writing " + name.substr(0, name.size() - 4) + suffix);
    while (hold_conversion.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    target.reporter.status(Step::done, 100, "Done.");
    return FileResult{};
}

void save(QWidget *window, const QString &file) {
    window->show();
    QTest::qWait(400);
    window->grab().save(file);
}

QString status_text(QWidget *window) { return qobject_cast<QLabel *>(find_control(window, IDC_STATUS))->text(); }

// Runs the event loop until done() holds, at most 5 s.
template <class Condition>
void wait_until(Condition done) {
    for (int i = 0; i < 500 && !done(); ++i) QTest::qWait(10);
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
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

    // Whole frames chosen for the animations, which the window hands the worker with the files.
    qobject_cast<QComboBox *>(find_control(&main_window, IDC_ANIMATED_GIF))->setCurrentIndex(1);
    main_window.UpdateData(true);
    worker.queue_files({"/home/user/Pictures/animation.gif", "/home/user/Pictures/banner.gif",
                 "/home/user/Pictures/logo.gif"});
    wait_until([&] { return status_text(&main_window).startsWith(QLatin1String("Writing")); });
    save(&main_window, folder + QStringLiteral("/main_window_converting.png"));

    // Closing while files wait: the question, over the window.
    main_window.OnCloseRequested();
    wait_until([&] { return main_window.IsAskingToClose(); });
    QTest::qWait(400);
    main_window.grab().save(folder + QStringLiteral("/main_window_converting_behind_question.png"));
    if (QWidget *question = QApplication::activeModalWidget()) {
        question->grab().save(folder + QStringLiteral("/close_question.png"));
        question->close();
    }

    // The rest of the batch, then a path longer than the status line.
    hold_conversion = false;
    wait_until([&] { return worker.queue_count() == 0 && status_text(&main_window) == QLatin1String("Idle."); });
    hold_conversion = true;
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
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<CTextViewDlg *>(w); list != nullptr && list->isVisible())
                save(list, folder + QStringLiteral("/failed_files.png"));
        batch_window.OnRecoveredFiles();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<CTextViewDlg *>(w); list != nullptr && list->isVisible())
                save(list, folder + QStringLiteral("/recovered_files.png"));
        batch_window.close();
    }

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

// The main window, the About box and the text viewer under the offscreen platform, with a fake
// per-file conversion in place of the converter.
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "about_dialog.h"
#include "batch.h"
#include "convert_dialog.h"
#include "dialog_group_box.h"
#include "dialog_units.h"
#include "elided_label.h"
#include "fake_conversion.h"
#include "gif_writer.h"
#include "help_page.h"
#include "notices.h"
#include "png_reader.h"
#include "resource.h"
#include "status_texts.h"
#include "text_view_dialog.h"
#include "translations.h"

namespace {

FakeConversion fake;

bool ends_with(const std::string &name, const char *suffix) {
    const size_t length = std::strlen(suffix);
    return name.size() > length && name.compare(name.size() - length, length, suffix) == 0;
}

// A name ending in ".bad" is read as no GIF file, one ending in ".cut" as a GIF cut after its first
// image (recovered).
FileResult fake_convert(const char *path, const ConversionOptions &options, const ConversionTarget &target) {
    std::string name(path);
    fake.record(name, options);
    target.reporter.status(Step::opening, 0, name);
    if (ends_with(name, ".bad")) {
        FileResult result;
        result.outcome = FileOutcome::not_readable;
        result.reason.kind = Failure::not_readable;
        result.reason.read.end = ReadEnd::not_a_gif;
        return result;
    }
    if (ends_with(name, ".cut")) {
        FileResult result;
        result.outcome = FileOutcome::recovered;
        result.reason.kind = Failure::recovered;
        result.reason.read.end = ReadEnd::stream_cut;
        result.reason.read.images = result.reason.read.images_seen = 1;
        result.reason.read.usable = true;
        return result;
    }
    target.reporter.status(Step::writing, 60, name + ".png");
    fake.wait_for_gate();
    target.reporter.status(Step::done, 100, name);
    return FileResult{};
}

QString text_of(QWidget *dialog, int id) {
    auto *label = qobject_cast<QLabel *>(find_control(dialog, id));
    return label != nullptr ? label->text() : QStringLiteral("<no label %1>").arg(id);
}

QCheckBox *check_box(QWidget *dialog, int id) { return qobject_cast<QCheckBox *>(find_control(dialog, id)); }

QComboBox *animated_gif_list(QWidget *dialog) { return qobject_cast<QComboBox *>(find_control(dialog, IDC_ANIMATED_GIF)); }

QStringList list_texts(const QComboBox *list) {
    QStringList texts;
    for (int k = 0; k < list->count(); ++k) texts << list->itemText(k);
    return texts;
}

QPushButton *button(QWidget *dialog, int id) { return qobject_cast<QPushButton *>(find_control(dialog, id)); }

template <class Dialog>
Dialog *top_level() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<Dialog *>(w); d != nullptr && d->isVisible()) return d;
    return nullptr;
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The next control Tab moves to: one that takes the focus by Tab, itself and not through another (a
// spin box's text field hands the focus to its box).
QWidget *next_tab_stop(QWidget *from) {
    QWidget *w = from->nextInFocusChain();
    while (w != from && (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() != nullptr)) w = w->nextInFocusChain();
    return w;
}

// The texts of the message box that action opens over parent (closed at once), or "" when none opens.
template <class Action>
QString message_box_after(Action action, QWidget *parent) {
    QString texts;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen = box->parentWidget() == parent;
            texts = box->text() + QStringLiteral("\n") + box->informativeText();
            box->accept();
        }
    });
    action();
    QCoreApplication::processEvents();  // the timer has run before its locals go
    return seen ? texts : QString();
}

// Receives the help page requests instead of the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl &url) { urls.append(url); }
};

}  // namespace

class TestWindows : public QObject {
    Q_OBJECT

private:
    std::string m_lastPos;
    ConversionOptions m_options;  // the profile's switches the window opens with
    std::unique_ptr<ConversionWorker> m_worker;  // a new one for every case, with the fake conversion
    std::unique_ptr<CConvertDialog> m_dialog;    // goes before the worker it starts
    QFont m_desktopFont;

    CConvertDialog *open_window() {
        m_dialog = std::make_unique<CConvertDialog>(&m_lastPos, m_options, *m_worker);
        return m_dialog.get();
    }
    void drop(QWidget *target, const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

private slots:
    void initTestCase() {
        m_desktopFont = QApplication::font();
        // The window in English, with its plural forms, as under an English locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(install_translations(QLocale()), QStringLiteral("en"));
    }

    void init() {
        m_worker = std::make_unique<ConversionWorker>(fake_convert);
        fake.reset();
        m_lastPos.clear();
        m_options = ConversionOptions{};
    }

    void cleanup() {
        fake.set_gate(true);
        m_dialog.reset();  // stops the worker when a test left the window open
        m_worker.reset();
        QApplication::setFont(m_desktopFont);
        if (QLocale().language() != QLocale::English) {
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            install_translations(QLocale());
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<CAboutDlg *>(w) != nullptr || qobject_cast<CTextViewDlg *>(w) != nullptr) delete w;
    }

    void opensWithItsInitialTexts_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<Qt::CheckState>("shown");
        QTest::addColumn<int>("readBack");
        QTest::newRow("off") << 0 << Qt::Unchecked << 0;
        QTest::newRow("on") << 1 << Qt::Checked << 1;
        QTest::newRow("indeterminate") << 2 << Qt::PartiallyChecked << 2;
        QTest::newRow("out of range") << 7 << Qt::Unchecked << 0;
        QTest::newRow("negative") << -1 << Qt::Unchecked << 0;
    }
    void opensWithItsInitialTexts() {
        QFETCH(int, stored);
        QFETCH(Qt::CheckState, shown);
        QFETCH(int, readBack);
        m_options = window_switches(stored, stored, stored, stored, stored, stored);
        m_options.png_names = m_options.keep_times = stored;
        CConvertDialog *dialog = open_window();

        // Before any event runs: the template texts are replaced.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("GIF to PNG"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Idle."));
        QCOMPARE(text_of(dialog, IDC_QUEUE_COUNT), QStringLiteral("0 files in queue."));
        QCOMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("0 files processed."));
        QCOMPARE(text_of(dialog, IDC_DISK_FREE), QString());
        QCOMPARE(text_of(dialog, IDC_MEMORY_FREE), QString());
        for (int id : {IDC_INTERLACE, IDC_DELETE_SOURCE, IDC_HISTOGRAM, IDC_SOFTWARE_CHUNK, IDC_SMALLEST, IDC_PNG_NAMES,
                       IDC_KEEP_DATES})
            QCOMPARE(check_box(dialog, id)->checkState(), shown);
        // The list of the ways to write an animated GIF shows the stored line; a number that is no
        // line shows the first.
        QComboBox *animated = animated_gif_list(dialog);
        QCOMPARE(text_of(dialog, IDC_ANIMATED_GIF_LABEL), QStringLiteral("A&nimated GIF:"));
        QCOMPARE(list_texts(animated),
                 QStringList({"As stored", "Whole frames", "Animated PNG", "First frame only", "Sprite sheet"}));
        const int line = stored >= 0 && stored <= 4 ? stored : 0;
        QCOMPARE(animated->currentIndex(), line);
        dialog->UpdateData(true);
        QCOMPARE(dialog->interlace_switch(), readBack);
        QCOMPARE(dialog->software_chunk_switch(), readBack);
        QCOMPARE(dialog->smallest_switch(), readBack);
        QCOMPARE(m_worker->switches().write.smallest, readBack);
        QCOMPARE(dialog->animated_gif_choice(), line);
        QCOMPARE(int(m_worker->switches().animated), line);
        QCOMPARE(dialog->png_names_switch(), readBack);
        QCOMPARE(m_worker->switches().keep_times, readBack);
        // Every pixel as it is, and the animated PNG plays as the GIF says; its plays are open only
        // while the animated PNG is chosen.
        QCOMPARE(qobject_cast<QSpinBox *>(find_control(dialog, IDC_SCALE))->value(), 1);
        QComboBox *plays = qobject_cast<QComboBox *>(find_control(dialog, IDC_PLAYS));
        QCOMPARE(list_texts(plays), QStringList({"As the GIF", "Once", "For ever"}));
        QCOMPARE(plays->currentIndex(), 0);
        QCOMPARE(plays->isEnabled(), line == int(AnimatedGif::animated_png));

        // The outputs go beside each GIF and replace what is there, as the window always did.
        QComboBox *place = qobject_cast<QComboBox *>(find_control(dialog, IDC_OUTPUT_PLACE));
        QCOMPARE(list_texts(place), QStringList({"Beside each GIF"}));
        QVERIFY(!check_box(dialog, IDC_KEEP_TREES)->isEnabled());
        QCOMPARE(list_texts(qobject_cast<QComboBox *>(find_control(dialog, IDC_EXISTING))),
                 QStringList({"Replace (default)", "Skip the GIF"}));
        QCOMPARE(qobject_cast<QComboBox *>(find_control(dialog, IDC_EXISTING))->currentIndex(), 0);
        QCOMPARE(m_worker->switches().no_clobber, 0);
        QVERIFY(m_worker->output_place().folder.empty());
        QCOMPARE(text_of(dialog, IDC_SKIPPED_COUNT), QStringLiteral("0 files skipped."));

        // Enter presses the button that has the focus, and none other; Tab runs from "Files", which has
        // the focus, through the switches and the output's choices to the other buttons ("Stop" only
        // while files wait, "Show Output" only once there is an output, the failure count only while it
        // is a link, "Keep the folders" only with an output folder).
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(button(dialog, IDC_FILES)));
        for (int id : {IDC_FILES, IDC_ADD_FOLDER, IDC_CHOOSE_FOLDER, IDC_STOP, IDC_ABOUT, IDC_HELP_PAGE, IDC_SHOW_OUTPUT})
            QVERIFY(button(dialog, id)->autoDefault());
        for (int id : {IDC_ABOUT, IDC_HELP_PAGE, IDC_SHOW_OUTPUT}) QVERIFY(!button(dialog, id)->isDefault());
        QVERIFY(!button(dialog, IDC_SHOW_OUTPUT)->isEnabled());
        QVERIFY(!button(dialog, IDC_STOP)->isEnabled());
        QWidget *stop = button(dialog, IDC_FILES);
        std::vector<int> order = {IDC_ADD_FOLDER, IDC_INTERLACE, IDC_DELETE_SOURCE, IDC_HISTOGRAM, IDC_SOFTWARE_CHUNK,
                                  IDC_SMALLEST, IDC_PNG_NAMES, IDC_KEEP_DATES, IDC_ANIMATED_GIF, IDC_SCALE, IDC_PLAYS,
                                  IDC_OUTPUT_PLACE, IDC_CHOOSE_FOLDER, IDC_EXISTING, IDC_HELP_PAGE, IDC_ABOUT, IDC_FILES};
        if (!plays->isEnabled()) order.erase(std::find(order.begin(), order.end(), IDC_PLAYS));
        for (int id : order) {
            stop = next_tab_stop(stop);
            while (!stop->isEnabled()) stop = next_tab_stop(stop);
            QCOMPARE(stop->property("controlId").toInt(), id);
        }

        QTRY_VERIFY(m_worker->idle());  // the worker runs, and drains an empty queue
    }

    void halfSetBoxTogglesAfterTheFirstClick_data() {
        QTest::addColumn<bool>("spaceBar");
        QTest::addColumn<bool>("repaintBetween");  // the window's refresh runs between the clicks
        QTest::newRow("mouse") << false << false;
        QTest::newRow("mouse, repaints between") << false << true;
        QTest::newRow("space bar, repaints between") << true << true;
    }
    void halfSetBoxTogglesAfterTheFirstClick() {
        QFETCH(bool, spaceBar);
        QFETCH(bool, repaintBetween);
        m_options = window_switches(2, 2, 2, 2);
        CConvertDialog *dialog = open_window();
        QCheckBox *box = check_box(dialog, IDC_HISTOGRAM);
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);

        QList<Qt::CheckState> seen;
        QList<int> stored;
        for (int i = 0; i < 5; ++i) {
            if (spaceBar)
                QTest::keyClick(box, Qt::Key_Space);
            else
                QTest::mouseClick(box, Qt::LeftButton);
            if (repaintBetween) dialog->repaint();
            seen << box->checkState();
            dialog->UpdateData(true);
            stored << dialog->histogram_switch();
        }
        using S = Qt::CheckState;
        QCOMPARE(seen, QList<S>({S::Checked, S::Unchecked, S::Checked, S::Unchecked, S::Checked}));
        QCOMPARE(stored, QList<int>({1, 0, 1, 0, 1}));
        // The boxes nobody touched still show what the profile holds.
        QCOMPARE(check_box(dialog, IDC_INTERLACE)->checkState(), Qt::PartiallyChecked);
        QCOMPARE(dialog->interlace_switch(), 2);
    }

    void dropQueuesFilesInOrderWithTheSwitchesShown() {
        m_options = window_switches(0, 0, 0, 0);
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());

        check_box(dialog, IDC_INTERLACE)->click();  // toggled while idle: the next batch uses them
        check_box(dialog, IDC_SMALLEST)->click();
        QString long_name = QStringLiteral("/tmp/") + QString(3000, QLatin1Char('l')) + QStringLiteral(".gif");
        QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/tmp/b file.gif")),
                            QUrl(QStringLiteral("ftp://example.org/remote.gif")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/a.gif")), QUrl::fromLocalFile(long_name),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/a.gif"))};
        // Names as bytes: one that is not UTF-8 stays as it is, "localhost" is this machine, a file on
        // another machine is no local file.
        urls += {QUrl(QStringLiteral("file:///tmp/%FF%22.gif")), QUrl(QStringLiteral("file://localhost/tmp/c.gif")),
                 QUrl(QStringLiteral("file://server/tmp/d.gif"))};
        drop(dialog, urls);

        std::vector<std::string> want = {"/tmp/b file.gif", "/tmp/a.gif", long_name.toStdString(), "/tmp/a.gif",
                                         "/tmp/\xff\".gif", "/tmp/c.gif"};
        QTRY_VERIFY(fake.paths() == want);
        // What is no local file fails in its place, with its reason, and is never passed over.
        QTRY_COMPARE(m_worker->failures().count, 2);
        QCOMPARE(m_worker->failures().kept[0].path, std::string("ftp://example.org/remote.gif"));
        QCOMPARE(m_worker->failures().kept[0].reason, std::string("not a local file"));
        QCOMPARE(m_worker->failures().kept[1].path, std::string("file://server/tmp/d.gif"));
        for (const auto &r : fake.snapshot()) {
            QCOMPARE(r.options.write.interlace, 1);
            QCOMPARE(r.options.write.smallest, 1);
            // The window reads damaged files with recovery and ends the reading at plain text.
            QCOMPARE(r.options.read.recover_damaged, 1);
            QCOMPARE(r.options.read.skip_plain_text, 0);
        }
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("8 files processed."));
        QTRY_COMPARE(text_of(dialog, IDC_FAILED_COUNT), QStringLiteral("2 files failed."));
        QVERIFY(m_lastPos.empty());  // a drop leaves the last picked path alone
    }

    // A dropped folder stands for the GIF files of its tree, in path order, in its place among the
    // dropped paths; other files in it and links to folders are left out.
    void dropOfAFolderQueuesItsGifsInOrder() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString tree = folder.filePath(QStringLiteral("tree"));
        for (const char *name : {"b.gif", "A.gif", "sub/c.GIF", "sub/deeper/d.gif", "notes.txt"}) {
            QVERIFY(QDir().mkpath(QFileInfo(tree + "/" + name).path()));
            QFile file(tree + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(tree + "/sub", tree + "/link"));
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());

        drop(dialog, {QUrl::fromLocalFile(QStringLiteral("/tmp/first.gif")), QUrl::fromLocalFile(tree),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/last.gif"))});

        const std::string t = QFile::encodeName(tree).toStdString();
        std::vector<std::string> want = {"/tmp/first.gif", t + "/A.gif", t + "/b.gif", t + "/sub/c.GIF",
                                         t + "/sub/deeper/d.gif", "/tmp/last.gif"};
        QTRY_VERIFY(fake.paths() == want);
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("6 files processed."));
    }

    void reportsRefreshTheTexts() {
        CConvertDialog *dialog = open_window();
        fake.set_gate(false);
        m_worker->queue_files({"/x/one.gif", "/x/two.gif"});
        auto *bar = qobject_cast<QProgressBar *>(find_control(dialog, IDC_PROGRESS));

        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Writing /x/one.gif.png"));
        QTRY_COMPARE(bar->value(), 60);
        QCOMPARE(text_of(dialog, IDC_QUEUE_COUNT), QStringLiteral("1 file in queue."));
        QCOMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("0 files processed."));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+ MB Free Memory$")).match(text_of(dialog, IDC_MEMORY_FREE)).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+ MB Free on /")).match(text_of(dialog, IDC_DISK_FREE)).hasMatch());

        fake.set_gate(true);
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("2 files processed."));
        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Idle."));
        QCOMPARE(text_of(dialog, IDC_QUEUE_COUNT), QStringLiteral("0 files in queue."));
        QTRY_COMPARE(bar->value(), 0);

        // A position outside the bar's range shows at the nearer end.
        dialog->set_progress_position(150);
        QTRY_COMPARE(bar->value(), 100);
        dialog->set_progress_position(-5);
        QTRY_COMPARE(bar->value(), 0);
    }

    // The failed files of a batch: counted beside the others, listed with their reasons by a click on
    // the count (the window goes on working meanwhile), and counted anew by the next batch.
    void failedFilesAreCountedAndListed() {
        // The first batch is queued before the worker starts, so that idle() marks its end.
        m_worker->queue_files({"/x/a.gif", "/x/b.bad", "/x/c.gif", "/x/d e.bad", "/x/g.cut"});
        CConvertDialog *dialog = open_window();
        auto *count = qobject_cast<QLabel *>(find_control(dialog, IDC_FAILED_COUNT));
        auto *recovered = qobject_cast<QLabel *>(find_control(dialog, IDC_RECOVERED_COUNT));
        QVERIFY(count != nullptr && recovered != nullptr);
        QCOMPARE(count->text(), QStringLiteral("0 files failed."));
        QCOMPARE(recovered->text(), QStringLiteral("0 files recovered."));
        QVERIFY(!recovered->font().underline());
        QTRY_VERIFY(m_worker->idle());
        QTRY_COMPARE(count->text(), QStringLiteral("2 files failed."));
        QCOMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("5 files processed."));
        QCOMPARE(recovered->text(), QStringLiteral("1 file recovered."));
        QVERIFY(count->font().underline());
        QVERIFY(recovered->font().underline());

        auto shown_list = [] {
            CTextViewDlg *list = top_level<CTextViewDlg>();
            return list != nullptr ? list->findChild<QPlainTextEdit *>(QStringLiteral("viewText"))->toPlainText()
                                   : QStringLiteral("<no list>");
        };
        QTest::mouseClick(count, Qt::LeftButton);
        QCOMPARE(shown_list(), QStringLiteral("/x/b.bad: not a GIF file\n/x/d e.bad: not a GIF file"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The recovered files have a list of their own, in place of the failures'.
        QTest::mouseClick(recovered, Qt::LeftButton);
        QTRY_COMPARE(shown_list(), QStringLiteral("/x/g.cut: recovered: the file ends after image 1"));

        // The next batch counts from none, and a click shows its list in place of the first.
        m_worker->queue_files({"/x/e.bad", "/x/f.gif"});
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("7 files processed."));
        QTRY_COMPARE(count->text(), QStringLiteral("1 file failed."));
        QCOMPARE(recovered->text(), QStringLiteral("0 files recovered."));
        QVERIFY(!recovered->font().underline());
        QTest::mouseClick(count, Qt::LeftButton);
        QTRY_COMPARE(shown_list(), QStringLiteral("/x/e.bad: not a GIF file"));
        int lists = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<CTextViewDlg *>(w) != nullptr && w->isVisible()) ++lists;
        QCOMPARE(lists, 1);
    }

    // A batch without failures shows none, and its count is no link.
    void batchWithoutFailuresListsNothing() {
        m_worker->queue_files({"/x/a.gif"});
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());
        auto *count = qobject_cast<QLabel *>(find_control(dialog, IDC_FAILED_COUNT));
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("1 file processed."));
        QCOMPARE(count->text(), QStringLiteral("0 files failed."));
        QVERIFY(!count->font().underline());
        QTest::mouseClick(count, Qt::LeftButton);
        QVERIFY(top_level<CTextViewDlg>() == nullptr);
    }

    // More failures than a batch keeps: the list ends by saying how many it leaves out.
    void listSaysHowManyFailuresItLeavesOut() {
        std::vector<std::string> paths;
        for (int i = 0; i < BatchFailures::kKept + 5; ++i) paths.push_back("/x/" + std::to_string(i) + ".bad");
        m_worker->queue_files(paths);
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY_WITH_TIMEOUT(m_worker->idle(), 30000);
        QTRY_COMPARE(text_of(dialog, IDC_FAILED_COUNT), QStringLiteral("10,005 files failed."));
        dialog->OnFailedFiles();
        CTextViewDlg *list = top_level<CTextViewDlg>();
        QVERIFY(list != nullptr);
        const QStringList lines =
            list->findChild<QPlainTextEdit *>(QStringLiteral("viewText"))->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), BatchFailures::kKept + 1);
        QCOMPARE(lines.first(), QStringLiteral("/x/0.bad: not a GIF file"));
        QVERIFY2(lines.last().startsWith(QStringLiteral("... and 5 more")), qPrintable(lines.last()));
    }

    // However fast the reports come (several per file), the UI thread is woken by them at most about
    // twice per refresh interval (50 ms): its work grows with time, not with the files.
    void reportsWakeTheWindowAtTheRefreshRate() {
        struct WakeUpCounter : QObject {
            int wakeups = 0;
            bool eventFilter(QObject *, QEvent *event) override {
                if (event->type() == QEvent::MetaCall || event->type() == QEvent::Timer) ++wakeups;
                return false;
            }
        } counter;
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());
        dialog->installEventFilter(&counter);

        constexpr int kFiles = 3000;
        std::vector<std::string> paths;
        for (int i = 0; i < kFiles; ++i) paths.push_back("/x/" + std::to_string(i) + (i % 3 == 0 ? ".bad" : ".gif"));
        QElapsedTimer clock;
        clock.start();
        m_worker->queue_files(paths);
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("3,000 files processed."));
        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Idle."));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(text_of(dialog, IDC_FAILED_COUNT), QStringLiteral("1,000 files failed."));
        QVERIFY2(counter.wakeups <= 2 * (elapsed / 50 + 2),
                 qPrintable(QStringLiteral("%1 wake-ups in %2 ms").arg(counter.wakeups).arg(elapsed)));
    }

    // The viewer is an ordinary dialog sized to its text: a short notice shows every line whole without
    // scrolling; a list longer than the screen grows no larger than the screen and scrolls, a path
    // without blanks is broken to fit (no sideways scroll), and the "OK" button stays below the text.
    void viewerFitsItsTextWithinTheScreen() {
        CTextViewDlg notice(QString::fromStdString(png_library_notice()), QStringLiteral("Licence Notice of libpng"));
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QCOMPARE(notice.windowTitle(), QStringLiteral("Licence Notice of libpng"));
        QVERIFY(!(notice.windowFlags() & (Qt::FramelessWindowHint | Qt::CustomizeWindowHint)));  // decorated
        auto *noticeView = notice.findChild<QPlainTextEdit *>(QStringLiteral("viewText"));
        QTRY_COMPARE(noticeView->verticalScrollBar()->maximum(), 0);
        const QFontMetrics metrics(noticeView->font());
        for (const QString &line : noticeView->toPlainText().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) < noticeView->viewport()->width(), qPrintable(line));
        QVERIFY(notice.minimumWidth() < notice.width());  // it can be resized

        QString text;
        for (int i = 0; i < 20000; ++i) text += QStringLiteral("/home/user/Pictures/%1.gif: not a GIF file\n").arg(i);
        text += QStringLiteral("/") + QString(400, QLatin1Char('x')) + QStringLiteral(".gif: not a GIF file\n");
        CTextViewDlg viewer(text);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto *view = viewer.findChild<QPlainTextEdit *>(QStringLiteral("viewText"));
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QRect screen = viewer.screen()->availableGeometry();
        QVERIFY(viewer.width() <= screen.width() && viewer.height() <= screen.height());
        QPushButton *ok = button(&viewer, IDC_VIEW_OK);
        QVERIFY(ok != nullptr);
        QVERIFY(ok->mapTo(&viewer, QPoint(0, 0)).y() > view->geometry().bottom());
        QVERIFY(viewer.rect().contains(view->geometry()));
    }

    void longStatusIsElidedInTheMiddle() {
        CConvertDialog *dialog = open_window();
        auto *line = qobject_cast<ElidedLabel *>(find_control(dialog, IDC_STATUS));
        QVERIFY(line != nullptr);
        fake.set_gate(false);
        std::string folder = "/home/user/a_rather_long_folder_name_for_holiday_pictures/2024/";
        m_worker->queue_files({folder + "lighthouse.gif"});
        QString full = QString::fromStdString("Writing " + folder + "lighthouse.gif.png");
        QVERIFY(line->fontMetrics().horizontalAdvance(full) > line->contentsRect().width());

        QTRY_COMPARE(line->text(), full);  // the text itself is kept whole
        QTRY_COMPARE(line->toolTip(), full);
        QString shown = line->shownText();
        QVERIFY2(shown.startsWith(QStringLiteral("Writing /home/")) && shown.endsWith(QStringLiteral("lighthouse.gif.png")),
                 qPrintable(shown));
        QVERIFY(shown.size() < full.size());
        QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());

        // Shortened anew at each width: a line wide enough shows the whole text, and has no tooltip.
        int narrow = line->width();
        line->resize(line->fontMetrics().horizontalAdvance(full) + 4, line->height());
        QCOMPARE(line->shownText(), full);
        QTRY_COMPARE(line->toolTip(), QString());
        line->resize(narrow, line->height());
        QTRY_COMPARE(line->toolTip(), full);

        fake.set_gate(true);
        QTRY_COMPARE(line->text(), QStringLiteral("Idle."));
        QTRY_COMPARE(line->toolTip(), QString());
        // Asked for before the next paint, the tooltip follows the text all the same.
        line->setText(full);
        QHelpEvent ask(QEvent::ToolTip, QPoint(2, 2), line->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(line, &ask);
        QCOMPARE(line->toolTip(), full);
    }

    void refreshDoesNotRepaintItself() {
        // Each refresh writes the texts and switches into their controls; a write that repaints a
        // control even without a change would make every paint ask for the next one.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override {
                if (event->type() == QEvent::Paint) ++paints;
                return false;
            }
        } counter;
        m_options = window_switches(1, 0, 2, 0);
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());  // the worker is quiet from here on
        dialog->installEventFilter(&counter);
        dialog->update();
        QTRY_VERIFY(counter.paints > 0);
        for (int i = 0; i < 20; ++i) QTest::qWait(10);
        QVERIFY2(counter.paints < 5, qPrintable(QStringLiteral("%1 paints").arg(counter.paints)));
    }

    void layoutKeepsEveryTextClear_data() {
        QTest::addColumn<int>("pointSize");  // 0: the desktop's font
        QTest::addColumn<QString>("language");
        QTest::newRow("desktop font") << 0 << "en_US";
        QTest::newRow("large font") << 16 << "en_US";
        QTest::newRow("very large font") << 24 << "en_US";
        for (const char *language : {"de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "ja_JP", "zh_CN"})
            QTest::newRow(language) << 0 << language;
    }
    // In every language and at large font sizes, every text fits its control (also the longest counts
    // a text can show), each group's title is clear, and no two controls share a mnemonic.
    void layoutKeepsEveryTextClear() {
        QFETCH(int, pointSize);
        QFETCH(QString, language);
        QFont font = m_desktopFont;
        if (pointSize > 0) font.setPointSize(pointSize);
        QApplication::setFont(font);  // the desktop's again at cleanup
        QLocale::setDefault(QLocale(language));  // English again at cleanup
        QCOMPARE(install_translations(QLocale()), language.startsWith(QLatin1String("en")) ? QStringLiteral("en")
                                                  : language == QLatin1String("pt_BR") || language == QLatin1String("zh_CN")
                                                      ? language
                                                      : language.left(2));
        m_options = window_switches(0, 0, 0, 0);
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(!text_of(dialog, IDC_MEMORY_FREE).isEmpty());  // the figures are shown

        // The longest texts the status lines show: five-digit counts, hours left, a large disk.
        const QLocale locale;
        auto said = [](const char *context, const char *text, int n = -1) {
            return QCoreApplication::translate(context, text, nullptr, n);
        };
        const QString hours = said("CConvertDialog", "%1 h %2 min").arg(locale.toString(12), locale.toString(55));
        // A batch of 12 h 55 min that wrote 888.8 GB from as much: the bytes on a line of their own.
        BatchProgress long_batch;
        long_batch.done = long_batch.known = 88888;
        long_batch.elapsed_ms = (12 * 3600 + 55 * 60) * int64_t(1000);
        long_batch.written = 1;
        long_batch.png_bytes = long_batch.gif_bytes = int64_t(888800) * 1000 * 1000;
        auto *time_line = qobject_cast<QLabel *>(find_control(dialog, IDC_TIME_LEFT));
        const QFontMetrics time_metrics = time_line->fontMetrics();
        const struct {
            int id;
            QString text;
        } longest[] = {
            {IDC_QUEUE_COUNT, said("CConvertDialog", "%Ln files in queue.", 88888)},
            {IDC_PROCESSED_COUNT, said("CConvertDialog", "%Ln files processed.", 88888)},
            {IDC_FAILED_COUNT, said("CConvertDialog", "%Ln files failed.", 88888)},
            {IDC_RECOVERED_COUNT, said("CConvertDialog", "%Ln files recovered.", 88888)},
            {IDC_SKIPPED_COUNT, said("CConvertDialog", "%Ln files skipped.", 88888)},
            {IDC_BATCH_COUNT, said("CConvertDialog", "Batch: %1 of %Ln files", 88888).arg(locale.toString(88888))},
            {IDC_TIME_LEFT, said("CConvertDialog", "About %1 left").arg(hours)},
            {IDC_TIME_LEFT, said("CConvertDialog", "Finished in %1").arg(hours)},
            {IDC_TIME_LEFT, time_left_text(long_batch, &time_metrics, time_line->width())},
            {IDC_DISK_FREE, said("StringTable", "%lu MB Free on %s").replace("%lu", "8888888").replace("%s", "/home")},
            {IDC_MEMORY_FREE, said("StringTable", "%lu MB Free Memory").replace("%lu", "888888")},
        };
        for (const auto &line : longest) {
            auto *label = qobject_cast<QLabel *>(find_control(dialog, line.id));
            // The time line has room for a second line: the bytes after a batch, where they do not fit beside it.
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), 0, line.text);
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                     qPrintable(QStringLiteral("%1 is larger than its line").arg(line.text)));
        }

        std::vector<QWidget *> controls;
        for (QWidget *w : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->property("controlId").isValid() && qobject_cast<DialogGroupBox *>(w) == nullptr) controls.push_back(w);
        QCOMPARE(controls.size(), size_t(36));
        QMap<QChar, QString> mnemonics;
        for (QWidget *control : controls) {
            QString name = control->objectName();
            QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(name));
            QFontMetrics metrics = control->fontMetrics();
            // Every button and check box has a mnemonic, and so has the label of the list (its buddy's).
            auto *buddy_label = qobject_cast<QLabel *>(control);
            if (buddy_label != nullptr && buddy_label->buddy() == nullptr) buddy_label = nullptr;
            if (qobject_cast<QAbstractButton *>(control) != nullptr || buddy_label != nullptr) {
                const QString text = buddy_label != nullptr ? buddy_label->text() : qobject_cast<QAbstractButton *>(control)->text();
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
                const QChar key = text.at(amp + 1).toLower();
                QVERIFY2(!mnemonics.contains(key), qPrintable(mnemonics.value(key) + " / " + text));
                mnemonics.insert(key, text);
            }
            if (auto *box = qobject_cast<QCheckBox *>(control)) {
                // The indicator and the whole text; the style's sizeHint also counts the focus frame's air.
                int tall = qMax(metrics.height(), box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box));
                QVERIFY2(box->sizeHint().width() <= box->width() && tall <= box->height(),
                         qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5").arg(name).arg(box->sizeHint().width())
                                        .arg(tall).arg(box->width()).arg(box->height())));
            } else if (auto *list = qobject_cast<QComboBox *>(control)) {
                // The longest line with the arrow beside it, and the text's height.
                QVERIFY2(list->sizeHint().width() <= list->width() && metrics.height() <= list->height(),
                         qPrintable(QStringLiteral("%1 needs %2 wide, has %3x%4").arg(name).arg(list->sizeHint().width())
                                        .arg(list->width()).arg(list->height())));
            } else if (auto *push = qobject_cast<QPushButton *>(control)) {
                const QString shown = QString(push->text()).remove(QLatin1Char('&'));
                QVERIFY2(metrics.horizontalAdvance(shown) + 8 <= push->width(),
                         qPrintable(QStringLiteral("%1 needs %2 + 8, has %3").arg(push->text()).arg(metrics.horizontalAdvance(shown)).arg(push->width())));
                QVERIFY2(metrics.height() + 4 <= push->height(), qPrintable(name));
            } else if (auto *label = qobject_cast<QLabel *>(control)) {
                QVERIFY2(metrics.height() <= label->height(), qPrintable(name));
                const QString shown = label->buddy() != nullptr ? QString(label->text()).remove(QLatin1Char('&')) : label->text();
                if (qobject_cast<ElidedLabel *>(label) == nullptr)
                    QVERIFY2(metrics.horizontalAdvance(shown) <= label->width(), qPrintable(label->text()));
            }
        }
        // Each group's title and top line stay clear of the controls it frames and of all others.
        for (int id : {IDC_CONFIGURATION_GROUP, IDC_OUTPUT_GROUP, IDC_PROGRESS_GROUP, IDC_STATUS_GROUP}) {
            auto *group = qobject_cast<DialogGroupBox *>(find_control(dialog, id));
            QVERIFY(group != nullptr);
            QRect title = group->titleRect().translated(group->pos());
            QVERIFY2(group->fontMetrics().horizontalAdvance(group->title()) <= title.width(), qPrintable(group->title()));
            int line = group->y() + group->frameTop();
            for (QWidget *control : controls) {
                QString what = group->title() + QStringLiteral(" / ") + control->objectName();
                QVERIFY2(!title.intersects(control->geometry()), qPrintable(what));
                if (group->geometry().contains(control->geometry()))
                    QVERIFY2(control->y() > line, qPrintable(what));
            }
        }
    }

    // What a screen reader is told: every control that takes the focus has a name, the buttons and
    // switches whose text says little a description, the progress bar a name of its own; the failure
    // count is a link that can be pressed while files failed, and plain text otherwise.
    void screenReadersAreToldWhatEachControlDoes() {
        m_worker->queue_files({"/x/a.bad", "/x/c.cut"});
        CConvertDialog *dialog = open_window();
        auto said = [](QWidget *w, QAccessible::Text what) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            return face != nullptr ? face->text(what) : QStringLiteral("<no interface>");
        };
        for (int id : {IDC_FILES, IDC_ADD_FOLDER, IDC_INTERLACE, IDC_DELETE_SOURCE, IDC_HISTOGRAM, IDC_SOFTWARE_CHUNK,
                       IDC_SMALLEST, IDC_PNG_NAMES, IDC_KEEP_DATES, IDC_ANIMATED_GIF, IDC_SCALE, IDC_PLAYS,
                       IDC_OUTPUT_PLACE, IDC_CHOOSE_FOLDER, IDC_KEEP_TREES, IDC_EXISTING, IDC_STOP, IDC_SHOW_OUTPUT,
                       IDC_HELP_PAGE, IDC_ABOUT}) {
            QWidget *control = find_control(dialog, id);
            QVERIFY2(!said(control, QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(said(control, QAccessible::Description).size() > 15, qPrintable(control->objectName()));
            QCOMPARE(control->toolTip(), said(control, QAccessible::Description));
        }
        // The list of ways to write an animated GIF is labelled by its label (its buddy), as screen
        // readers on this platform read it.
        QWidget *list = find_control(dialog, IDC_ANIMATED_GIF);
        QAccessibleInterface *list_face = QAccessible::queryAccessibleInterface(list);
        QStringList labelled_by;
        for (const auto &relation : list_face->relations(QAccessible::Label))
            labelled_by << relation.first->text(QAccessible::Name);
        QCOMPARE(labelled_by, QStringList({"Animated GIF:"}));
        for (auto [id, label] : {std::pair{IDC_OUTPUT_PLACE, "Save to:"}, std::pair{IDC_EXISTING, "If an output exists:"},
                                 std::pair{IDC_SCALE, "Scale:"}, std::pair{IDC_PLAYS, "Plays:"}}) {
            QStringList names;
            for (const auto &relation : QAccessible::queryAccessibleInterface(find_control(dialog, id))->relations(QAccessible::Label))
                names << relation.first->text(QAccessible::Name);
            QCOMPARE(names, QStringList({QString::fromLatin1(label)}));
        }
        QCOMPARE(list_face->text(QAccessible::Value), QStringLiteral("As stored"));
        QCOMPARE(said(find_control(dialog, IDC_PROGRESS), QAccessible::Name), QStringLiteral("Progress of the file in hand"));
        QCOMPARE(said(find_control(dialog, IDC_STATUS), QAccessible::Description), QStringLiteral("What the converter is doing"));

        auto *count = find_control(dialog, IDC_FAILED_COUNT);
        QAccessibleInterface *link = QAccessible::queryAccessibleInterface(count);
        QTRY_COMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("1 file failed."));
        QCOMPARE(link->text(QAccessible::Description), QStringLiteral("Show the files that failed, and why"));
        QVERIFY(count->focusPolicy() & Qt::TabFocus);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(top_level<CTextViewDlg>() != nullptr);

        // The recovered count the same, with its own list.
        auto *recovered = find_control(dialog, IDC_RECOVERED_COUNT);
        QAccessibleInterface *recovered_link = QAccessible::queryAccessibleInterface(recovered);
        QCOMPARE(recovered_link->role(), QAccessible::Link);
        QCOMPARE(recovered_link->text(QAccessible::Name), QStringLiteral("1 file recovered."));
        QCOMPARE(recovered_link->text(QAccessible::Description),
                 QStringLiteral("Show the damaged files and what could not be read"));
        QVERIFY(recovered->focusPolicy() & Qt::TabFocus);
        recovered_link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(top_level<CTextViewDlg>()->windowTitle(), QStringLiteral("Recovered Files"));

        m_worker->queue_files({"/x/b.gif"});  // a batch without failures: the counts are plain text again
        for (auto [face, control] : {std::pair{link, count}, std::pair{recovered_link, recovered}}) {
            QTRY_COMPARE(face->role(), QAccessible::StaticText);
            QVERIFY(face->actionInterface() == nullptr || face->actionInterface()->actionNames().isEmpty());
            QVERIFY(!(control->focusPolicy() & Qt::TabFocus));
        }
    }

    void damagedFileQueuedBeforeTheWindowIsRecovered() {
        // Queued before the window exists, like a command-line file: the worker takes it at once,
        // before the window's first paint, and must already read with recovery on.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        std::vector<uint8_t> pixels(64);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 4);
        gif_writer::LzwOptions cut;
        cut.end_code = false;
        cut.truncate_at = 4;  // the image data breaks off after a few pixels
        std::vector<uint8_t> gif = gif_writer::GifWriter().header().screen(8, 8, gif_writer::grey_map(4))
                                       .image(8, 8, pixels, cut).trailer().bytes();
        QString source = folder.filePath(QStringLiteral("cut.gif"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(gif.data()), qint64(gif.size()));
        file.close();

        m_worker = std::make_unique<ConversionWorker>();  // the real converter
        m_worker->queue_files({QFile::encodeName(source).toStdString()});
        m_dialog = std::make_unique<CConvertDialog>(&m_lastPos, m_options, *m_worker);
        QTRY_COMPARE(text_of(m_dialog.get(), IDC_PROCESSED_COUNT), QStringLiteral("1 file processed."));
        QTRY_COMPARE(text_of(m_dialog.get(), IDC_STATUS), QStringLiteral("Idle."));
        png_reader::PngImage png = png_reader::read_png_file(folder.filePath(QStringLiteral("cut.png")).toStdString());
        QVERIFY2(png.ok, png.error.c_str());
        QCOMPARE(png.width, 8u);
        QCOMPARE(png.height, 8u);
    }

    // The list of ways to write an animated GIF, with the real converter: an animated GIF dropped on
    // the window gives a PNG per image, its whole frames, or one animated PNG.
    void droppedAnimationFollowsTheAnimatedGifChoice_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<bool>("animated");
        QTest::newRow("as stored") << 0 << QStringList({"spin.gif", "spin.p01", "spin.p02", "spin.png"}) << false;
        QTest::newRow("whole frames") << 1 << QStringList({"spin-001.png", "spin-002.png", "spin-003.png", "spin.gif"})
                                      << false;
        QTest::newRow("animated PNG") << 2 << QStringList({"spin.gif", "spin.png"}) << true;
        QTest::newRow("first frame only") << 3 << QStringList({"spin-001.png", "spin.gif"}) << false;
        QTest::newRow("sprite sheet") << 4 << QStringList({"spin-sheet.json", "spin-sheet.png", "spin.gif"}) << false;
    }
    void droppedAnimationFollowsTheAnimatedGifChoice() {
        QFETCH(int, choice);
        QFETCH(QStringList, outputs);
        QFETCH(bool, animated);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        gif_writer::GifWriter writer;
        writer.header().screen(4, 4, gif_writer::grey_map(4)).netscape_loop(0);
        // The second image covers a corner only: its whole frame shows the first image around it.
        writer.graphic_control(-1, 10).image(4, 4, std::vector<uint8_t>(16, 0));
        gif_writer::GifWriter::Image corner;
        corner.width = corner.height = 2;
        corner.pixels = std::vector<uint8_t>(4, 3);
        writer.graphic_control(-1, 10).image(corner);
        writer.graphic_control(-1, 10).image(4, 4, std::vector<uint8_t>(16, 2));
        const std::vector<uint8_t> gif = writer.trailer().bytes();
        const QString source = folder.filePath(QStringLiteral("spin.gif"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(gif.data()), qint64(gif.size()));
        file.close();

        m_worker = std::make_unique<ConversionWorker>();  // the real converter
        m_options = window_switches(0, 0, 1, 1);
        CConvertDialog *dialog = open_window();
        animated_gif_list(dialog)->setCurrentIndex(choice);  // chosen in the window before the drop
        drop(dialog, {QUrl::fromLocalFile(source)});
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("1 file processed."));
        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Idle."));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), outputs);
        const QString first = folder.filePath(choice == 1 || choice == 3 ? QStringLiteral("spin-001.png")
                                              : choice == 4               ? QStringLiteral("spin-sheet.png")
                                                                          : QStringLiteral("spin.png"));
        const std::vector<uint8_t> png = png_reader::read_file_bytes(first.toStdString());
        QCOMPARE(png_reader::walk_chunks(png).find("acTL") != nullptr, animated);
        if (choice == 1) {
            const png_reader::PngImage second =
                png_reader::read_png_file(folder.filePath(QStringLiteral("spin-002.png")).toStdString());
            QVERIFY(second.ok);
            QCOMPARE(second.width, 4u);
            QCOMPARE(second.height, 4u);
            QCOMPARE(second.colours()[0], 0xFFFFFFFFu);  // the corner, in the last gray of four
            QCOMPARE(second.colours()[15], 0xFF000000u);  // the first image, black
        }
    }

    // The scale, the names, the dates and the plays: shown as the profile left them, and handed to the
    // worker as the window reads them.
    void newChoicesReachTheWorker() {
        m_options.png_names = 1;
        m_options.keep_times = 1;
        m_options.scale = 3;
        m_options.write.plays = 7;  // the headless tool's --loop 7, in a profile
        m_options.animated = AnimatedGif::sprite_sheet;
        CConvertDialog *dialog = open_window();
        auto *scale = qobject_cast<QSpinBox *>(find_control(dialog, IDC_SCALE));
        auto *plays = qobject_cast<QComboBox *>(find_control(dialog, IDC_PLAYS));
        QCOMPARE(check_box(dialog, IDC_PNG_NAMES)->checkState(), Qt::Checked);
        QCOMPARE(check_box(dialog, IDC_KEEP_DATES)->checkState(), Qt::Checked);
        QCOMPARE(scale->value(), 3);
        QCOMPARE(scale->minimum(), 1);
        QCOMPARE(scale->maximum(), 16);
        QCOMPARE(list_texts(plays), QStringList({"As the GIF", "Once", "For ever", "7 times"}));
        QCOMPARE(plays->currentIndex(), 3);
        QVERIFY(!plays->isEnabled());
        ConversionOptions handed = m_worker->switches();
        QCOMPARE(handed.png_names, 1);
        QCOMPARE(handed.keep_times, 1);
        QCOMPARE(handed.scale, 3);
        QCOMPARE(handed.write.plays, 7);
        QCOMPARE(handed.animated, AnimatedGif::sprite_sheet);

        // Chosen in the window: the animated PNG opens its plays.
        animated_gif_list(dialog)->setCurrentIndex(int(AnimatedGif::animated_png));
        QVERIFY(plays->isEnabled());
        plays->setCurrentIndex(2);
        scale->setValue(4);
        check_box(dialog, IDC_PNG_NAMES)->setChecked(false);
        dialog->UpdateData(true);
        handed = m_worker->switches();
        QCOMPARE(handed.png_names, 0);
        QCOMPARE(handed.scale, 4);
        QCOMPARE(handed.write.plays, 0);
        QCOMPARE(dialog->plays_choice(), 0);
        QCOMPARE(dialog->scale_choice(), 4);
        plays->setCurrentIndex(1);
        dialog->UpdateData(true);
        QCOMPARE(m_worker->switches().write.plays, 1);
        QCOMPARE(list_texts(plays).size(), 4);  // the line of 7 stays while it could be chosen again
        plays->setCurrentIndex(0);
        dialog->UpdateData(true);
        QCOMPARE(dialog->plays_choice(), -1);
    }

    void closeRunsTheHandshakeOnce_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("converting");
        QTest::newRow("close while idle") << false << false;
        QTest::newRow("close while converting") << false << true;
        QTest::newRow("escape while idle") << true << false;
        QTest::newRow("escape while converting") << true << true;
    }
    void closeRunsTheHandshakeOnce() {
        QFETCH(bool, escape);
        QFETCH(bool, converting);
        m_options = window_switches(0, 0, 0, 0);
        CConvertDialog *dialog = open_window();
        QCheckBox *histogram = check_box(dialog, IDC_HISTOGRAM);
        histogram->setFocus();
        histogram->click();

        QTest::keyClick(histogram, Qt::Key_Return);  // Enter does nothing
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->IsClosed());

        if (converting) {
            fake.set_gate(false);
            m_worker->queue_files({"/x/one.gif", "/x/two.gif", "/x/three.gif"});
            QTRY_COMPARE(fake.paths().size(), size_t(1));
        } else {
            QTRY_VERIFY(m_worker->idle());
        }

        if (escape) {
            QTest::keyClick(histogram, Qt::Key_Escape);
            if (converting) {  // files wait: Escape asks, and "Stop and Close" closes
                QTRY_VERIFY(dialog->IsAskingToClose());
                auto *question = dialog->findChild<QMessageBox *>();
                QVERIFY(question != nullptr);
                for (QAbstractButton *answer : question->buttons())
                    if (answer->text() == QStringLiteral("&Stop and Close")) answer->click();
            }
        } else {
            dialog->CloseNow();  // the program's own close never asks
        }
        // Off the screen at once, the question too; the event loop runs on while the file in hand ends.
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->windowHandle()->isVisible());
        QVERIFY(dialog->findChild<QMessageBox *>() == nullptr || !dialog->findChild<QMessageBox *>()->isVisible());
        if (converting) {
            QTest::qWait(50);
            QVERIFY(m_worker->stop_requested());
            QVERIFY(!dialog->IsClosed());
            fake.set_gate(true);
        }
        QTRY_VERIFY(dialog->IsClosed());
        QVERIFY(!m_worker->stop_requested());
        QCOMPARE(dialog->histogram_switch(), 1);  // the final switch states, for the profile
        QCOMPARE(fake.paths().size(), size_t(converting ? 1 : 0));
        QCOMPARE(m_worker->queue_count(), converting ? 2 : 0);

        dialog->CloseNow();  // the application's close after the user's: no second handshake
        QVERIFY(dialog->IsClosed());
    }

    // With files waiting or converting, closing asks whether to stop ("N files are still waiting"),
    // by Escape or by the title bar's close button; the question's default and its Escape keep the
    // work going, and the window goes on working while it is open. "Stop and Close" closes after the
    // file in hand.
    void closeAsksWhileFilesWait() {
        m_options = window_switches(0, 0, 0, 0);
        CConvertDialog *dialog = open_window();
        fake.set_gate(false);
        m_worker->queue_files({"/x/one.gif", "/x/two.gif", "/x/three.gif"});
        QTRY_COMPARE(fake.paths().size(), size_t(1));
        auto question = [dialog] { return dialog->findChild<QMessageBox *>(); };

        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(question() != nullptr && question()->isVisible());
        QCOMPARE(question()->text(), QStringLiteral("3 files are still waiting."));
        QVERIFY(question()->informativeText().contains(QStringLiteral("the files waiting are not converted")));
        QCOMPARE(question()->defaultButton()->text(), QStringLiteral("&Keep Converting"));
        QTest::keyClick(question(), Qt::Key_Return);
        QTRY_VERIFY(question() == nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->IsClosed());

        // As the window manager closes it; the question's Escape keeps the work too, and the worker
        // went on meanwhile.
        dialog->windowHandle()->close();
        QTRY_VERIFY(question() != nullptr && question()->isVisible());
        fake.set_gate(true);
        QTRY_COMPARE(fake.paths().size(), size_t(3));
        fake.set_gate(false);
        m_worker->queue_files({"/x/four.gif", "/x/five.gif"});
        QTest::keyClick(question(), Qt::Key_Escape);
        QTRY_VERIFY(question() == nullptr);
        QVERIFY(!dialog->IsClosed());

        QTRY_COMPARE(fake.paths().size(), size_t(4));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(question() != nullptr);
        QCOMPARE(question()->text(), QStringLiteral("2 files are still waiting."));
        for (QAbstractButton *answer : question()->buttons())
            if (answer->text() == QStringLiteral("&Stop and Close")) answer->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(m_worker->stop_requested());
        fake.set_gate(true);
        QTRY_VERIFY(dialog->IsClosed());
        QCOMPARE(fake.paths().size(), size_t(4));  // five.gif was not started
        QCOMPARE(m_worker->queue_count(), 1);
    }

    // A dropped folder that is still being searched is work in hand, though none of its files waits
    // yet: closing asks, and says so.
    void closeAsksWhileADroppedFolderIsSearched() {
        // Many folders and no GIF file: a walk of a good many milliseconds that queues nothing.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray tree = QFile::encodeName(folder.filePath(QStringLiteral("tree")));
        QVERIFY(mkdir(tree.constData(), 0755) == 0);
        for (int i = 0; i < 2000; ++i) QVERIFY(mkdir((tree + "/" + QByteArray::number(i)).constData(), 0755) == 0);
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());

        drop(dialog, {QUrl::fromLocalFile(QFile::decodeName(tree))});
        QTest::keyClick(dialog, Qt::Key_Escape);
        const bool still_searching = m_worker->arrivals_pending();
        if (!still_searching && !dialog->IsAskingToClose()) QSKIP("the walk ended before the key was pressed");
        QCOMPARE(m_worker->files_waiting(), 0);
        QVERIFY2(dialog->IsAskingToClose(), "closed while a folder was being searched");
        auto *question = dialog->findChild<QMessageBox *>();
        QVERIFY(question != nullptr);
        QCOMPARE(question->text(), QStringLiteral("0 files are still waiting, and a folder is still being searched for more."));
        QTest::keyClick(question, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->IsAskingToClose());
        QVERIFY(!dialog->IsClosed());
    }

    // A session that ends is never held up by the question. The platform's request to quit reaches
    // the application first (and the toolkit then closes every window, dropping the quit when one
    // refuses): an open question goes away, and the window then closes without asking.
    void sessionEndNeverAsks() {
        // Keeps the quit from the toolkit's own handling (which would end this test's event loops):
        // installed before the window's, it sees the event after the window's filter.
        struct QuitCatcher : QObject {
            bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Quit; }
        } catcher;
        qApp->installEventFilter(&catcher);
        CConvertDialog *dialog = open_window();
        fake.set_gate(false);
        m_worker->queue_files({"/x/one.gif", "/x/two.gif"});
        QTRY_COMPARE(fake.paths().size(), size_t(1));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(dialog->IsAskingToClose());

        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QTRY_VERIFY(!dialog->IsAskingToClose());
        QVERIFY(!dialog->IsClosed());
        dialog->windowHandle()->close();  // as the toolkit closes every window
        QVERIFY(m_worker->stop_requested());
        fake.set_gate(true);
        QTRY_VERIFY(dialog->IsClosed());
        QVERIFY(!dialog->IsAskingToClose());
        QCOMPARE(m_worker->queue_count(), 1);
        qApp->removeEventFilter(&catcher);
    }

    // "Stop" drops the files waiting and keeps the window: the file in hand is finished, and the status
    // line says how many files were not converted once it is done. The button works only while files
    // wait.
    void stopDropsTheWaitingFilesAndKeepsTheWindow() {
        CConvertDialog *dialog = open_window();
        QPushButton *stop = button(dialog, IDC_STOP);
        QTRY_VERIFY(m_worker->idle());
        QVERIFY(!stop->isEnabled());
        fake.set_gate(false);
        m_worker->queue_files({"/x/one.gif", "/x/two.gif", "/x/three.gif", "/x/four.gif", "/x/five.gif"});
        QTRY_COMPARE(fake.paths().size(), size_t(1));
        QTRY_VERIFY(stop->isEnabled());
        QCOMPARE(stop->text(), QStringLiteral("Sto&p"));
        QTest::keyClick(dialog, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(m_worker->queue_count(), 0);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->IsClosing());
        fake.set_gate(true);
        QTRY_VERIFY(!m_worker->batch_progress().running);
        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Stopped: 4 waiting files were not converted."));
        QTRY_VERIFY(!stop->isEnabled());
        QCOMPARE(fake.paths(), std::vector<std::string>({"/x/one.gif"}));
        QCOMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("1 file processed."));

        // The next batch runs as usual, and ends on "Idle." again.
        m_worker->queue_files({"/x/six.gif"});
        QTRY_COMPARE(fake.paths().size(), size_t(2));
        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Idle."));
    }

    // "Folder" adds a folder chosen in the folder dialog, with all its sub-folders or only its own GIF
    // files.
    void folderButtonAddsAFolderWithOrWithoutItsSubFolders() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char *name : {"tree/b.gif", "tree/a.GIF", "tree/sub/c.gif", "tree/notes.txt"}) {
            QVERIFY(QDir().mkpath(QFileInfo(folder.filePath(name)).path()));
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString tree = folder.filePath(QStringLiteral("tree"));
        const std::string t = QFile::encodeName(tree).toStdString();
        CConvertDialog *dialog = open_window();
        QTRY_VERIFY(m_worker->idle());
        QMenu *menu = button(dialog, IDC_ADD_FOLDER)->menu();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().size(), 2);
        QString title;
        for (int line : {1, 0}) {
            fake.reset();
            QTimer::singleShot(0, [&] {
                auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(chooser != nullptr);
                title = chooser->windowTitle();
                chooser->setDirectory(folder.path());
                chooser->selectFile(tree);
                static_cast<QDialog *>(chooser)->accept();
            });
            menu->actions()[line]->trigger();
            const std::vector<std::string> want =
                line == 0 ? std::vector<std::string>{t + "/a.GIF", t + "/b.gif", t + "/sub/c.gif"}
                          : std::vector<std::string>{t + "/a.GIF", t + "/b.gif"};
            QTRY_VERIFY(fake.paths() == want);
            QCOMPARE(title, line == 0 ? QStringLiteral("Add a Folder and Its Sub-folders")
                                      : QStringLiteral("Add the GIF Files of a Folder"));
        }
    }

    void filesButtonQueuesTheSelection() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList names = {QStringLiteral("c.gif"), QStringLiteral("a.GIF"), QStringLiteral("b.Gif")};
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CConvertDialog *dialog = open_window();
        fake.set_gate(false);  // keep the worker on the first file so the queue can be read

        QStringList filters;
        QString title;
        QString start_file = QStringLiteral("not seen");
        QTimer::singleShot(0, [&] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(chooser != nullptr);
            filters = chooser->nameFilters();
            title = chooser->windowTitle();
            start_file = chooser->selectedFiles().value(0);
            chooser->setDirectory(folder.path());
            chooser->selectFile(QStringLiteral("\"c.gif\" \"a.GIF\" \"b.Gif\""));
            static_cast<QDialog *>(chooser)->accept();
        });
        button(dialog, IDC_FILES)->click();

        QCOMPARE(filters, QStringList({QStringLiteral("GIF Files (*.gif *.GIF *.Gif)"), QStringLiteral("All Files (*)")}));
        QCOMPARE(title, QStringLiteral("Open"));
        QVERIFY(!start_file.endsWith(QStringLiteral(".gif")));  // first use: no file name given
        std::vector<std::string> want;
        for (const QString &name : names) want.push_back(QFile::encodeName(folder.filePath(name)).toStdString());
        QCOMPARE(m_lastPos, want.back());
        QTRY_COMPARE(fake.paths().size(), size_t(1));
        std::vector<std::string> queued = {fake.paths()[0]};
        {
            const std::vector<std::string> waiting = m_worker->queued_paths();
            queued.insert(queued.end(), waiting.begin(), waiting.end());
        }
        QVERIFY(queued == want);

        // The next use starts at the last file picked; cancelling queues nothing.
        QString start_folder;
        QTimer::singleShot(0, [&] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(chooser != nullptr);
            start_folder = chooser->directory().absolutePath();
            chooser->reject();
        });
        button(dialog, IDC_FILES)->click();
        QCOMPARE(start_folder, QDir(folder.path()).absolutePath());
        QCOMPARE(m_worker->queue_count(), 2);
    }

    void helpOpensThePageBesideTheProgram() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");
        CConvertDialog *dialog = open_window();
        QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Vantorel.html"));
        QVERIFY2(QFile::exists(page.toLocalFile()), "the build puts the help page beside the programs");

        button(dialog, IDC_HELP_PAGE)->click();
        button(dialog, IDC_HELP_PAGE)->click();  // asked twice, opened twice
        QTest::keyClick(check_box(dialog, IDC_DELETE_SOURCE), Qt::Key_F1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls, QList<QUrl>({page, page, page}));
    }

    // A help page that cannot be shown is said so in a message box over the main window, which names
    // the page's file: the page missing, or no program for HTML pages, here through F1 on a control.
    // The offscreen platform has no such program at all; on a desktop platform (xcb) the PATH without
    // xdg-open takes it away.
    void helpThatCannotBeShownSaysSoAndNamesThePage() {
        CConvertDialog *dialog = open_window();
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(empty.path()));
        const QString missing = empty.path() + QStringLiteral("/share/vantorel/Vantorel.html");
        const QString missingBox = message_box_after([&] { open_help_page(dialog, missing); }, dialog);
        const QString page = QCoreApplication::applicationDirPath() + QStringLiteral("/Vantorel.html");
        const QString noProgramBox =
            message_box_after([&] { QTest::keyClick(check_box(dialog, IDC_DELETE_SOURCE), Qt::Key_F1); }, dialog);
        qputenv("PATH", path);

        QVERIFY2(missingBox.contains(QStringLiteral("does not exist:\n\n") + missing), qPrintable(missingBox));
        QVERIFY2(noProgramBox.contains(QStringLiteral("No program was found to show HTML pages")), qPrintable(noProgramBox));
        QVERIFY2(noProgramBox.endsWith(QStringLiteral("\n\n") + page), qPrintable(noProgramBox));
    }

    // Where the page is looked for: beside the program (the build tree), else in ../share/vantorel/
    // (an installed program); with neither, the path beside the program, which opens nothing.
    void helpPageIsFoundBesideTheProgramOrInstalled_data() {
        QTest::addColumn<QStringList>("pages");  // the pages there are, below the prefix
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        const QString bin = QStringLiteral("bin/Vantorel.html"), share = QStringLiteral("share/vantorel/Vantorel.html");
        QTest::newRow("build tree") << QStringList{bin} << "en" << bin;
        QTest::newRow("installed") << QStringList{share} << "en" << share;
        QTest::newRow("both") << QStringList{bin, share} << "en" << bin;
        QTest::newRow("neither") << QStringList{} << "en" << bin;
        // The page of the window's language where it is shipped, else the English one.
        QTest::newRow("German, built") << QStringList{bin, "bin/Vantorel.de.html"} << "de" << "bin/Vantorel.de.html";
        QTest::newRow("German, installed") << QStringList{share, "share/vantorel/Vantorel.de.html"} << "de"
                                           << "share/vantorel/Vantorel.de.html";
        QTest::newRow("a language without a page") << QStringList{bin, "bin/Vantorel.de.html"} << "ja" << bin;
    }
    void helpPageIsFoundBesideTheProgramOrInstalled() {
        QFETCH(QStringList, pages);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/vantorel")));
        for (const QString &page : pages) QVERIFY(QFile(root.filePath(page)).open(QIODevice::WriteOnly));
        QCOMPARE(help_page_path(root.filePath(QStringLiteral("bin")), language), root.filePath(expected));
    }

    void aboutBoxOpensEachNotice_data() {
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("closeKey");  // 0: the OK button
        QTest::newRow("Vantorel") << "&Vantorel" << "Vantorel" << QString::fromStdString(front_end_notice()) << 0;
        QTest::newRow("Tessera") << "&Tessera" << "Tessera" << QString::fromStdString(converter_notice())
                                 << int(Qt::Key_Return);
        QTest::newRow("Png Lib") << "&Png Lib" << "libpng" << QString::fromStdString(png_library_notice())
                                 << int(Qt::Key_Escape);
        QTest::newRow("ZLib") << "&ZLib" << "zlib" << QString::fromStdString(zlib_notice()) << 0;
        QTest::newRow("libdeflate") << "lib&deflate" << "libdeflate" << QString::fromStdString(deflate_notice()) << 0;
        QTest::newRow("zopfli") << "z&opfli" << "zopfli" << QString::fromStdString(zopfli_notice()) << int(Qt::Key_Return);
        QTest::newRow("Qt") << "&Qt" << "Qt" << QString::fromStdString(qt_notice()) << int(Qt::Key_Escape);
    }
    void aboutBoxOpensEachNotice() {
        QFETCH(QString, buttonText);
        QFETCH(QString, name);
        QFETCH(QString, notice);
        QFETCH(int, closeKey);
        CConvertDialog *dialog = open_window();
        button(dialog, IDC_ABOUT)->click();
        CAboutDlg *about = top_level<CAboutDlg>();
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), QStringLiteral("About Vantorel"));
        QVERIFY(text_of(about, IDC_PRODUCT_TEXT).startsWith(QStringLiteral("Vantorel " VANTOREL_VERSION "\n")));
        QCOMPARE(text_of(about, IDC_PRODUCT_TEXT).count(QLatin1Char('\n')), 6);
        QVERIFY(button(about, IDC_ABOUT_OK)->isDefault());
        QVERIFY(QApplication::activeModalWidget() == nullptr);  // the main window goes on working

        // The notice buttons stand in reading order "Vantorel", "Tessera", "Png Lib", "ZLib", then
        // "libdeflate", "zopfli", "Qt", in a frame that says what they show, and each says it too.
        QStringList row;
        std::vector<QPushButton *> credits;
        for (int id : {IDC_FRONTEND_CREDITS, IDC_CONVERTER_CREDITS, IDC_PNGLIB_CREDITS, IDC_ZLIB_CREDITS,
                       IDC_DEFLATE_CREDITS, IDC_ZOPFLI_CREDITS, IDC_QT_CREDITS})
            credits.push_back(button(about, id));
        std::sort(credits.begin(), credits.end(), [about](QPushButton *a, QPushButton *b) {
            const QPoint pa = a->mapTo(about, QPoint(0, 0)), pb = b->mapTo(about, QPoint(0, 0));
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        for (QPushButton *b : credits) row << b->text();
        QCOMPARE(row, QStringList({"&Vantorel", "&Tessera", "&Png Lib", "&ZLib", "lib&deflate", "z&opfli", "&Qt"}));
        auto *group = qobject_cast<QGroupBox *>(credits.front()->parentWidget());
        QVERIFY(group != nullptr);
        QCOMPARE(group->title(), QStringLiteral("Licence notices"));

        QString shown, title;
        bool fixed_pitch = false;
        bool about_blocked = false;
        QTimer::singleShot(0, [&] {
            auto *viewer = qobject_cast<CTextViewDlg *>(QApplication::activeModalWidget());
            QVERIFY(viewer != nullptr);
            auto *view = viewer->findChild<QPlainTextEdit *>(QStringLiteral("viewText"));
            shown = view->toPlainText() + QLatin1Char('\n');  // the last line end is not shown
            title = viewer->windowTitle();
            QVERIFY(view->verticalScrollBar()->maximum() == 0);  // every line in view
            QFontMetrics metrics(view->font());
            fixed_pitch = metrics.horizontalAdvance(QStringLiteral("iiii")) == metrics.horizontalAdvance(QStringLiteral("MMMM"));
            about_blocked = QApplication::activeModalWidget() == viewer && viewer->parentWidget() == about;
            if (closeKey == 0)
                button(viewer, IDC_VIEW_OK)->click();
            else
                QTest::keyClick(button(viewer, IDC_VIEW_OK), Qt::Key(closeKey));
        });
        QPushButton *credit = *std::find_if(credits.begin(), credits.end(), [&](QPushButton *b) { return b->text() == buttonText; });
        QCOMPARE(credit->toolTip(), QStringLiteral("Show the licence notice of %1").arg(name));
        QCOMPARE(credit->accessibleDescription(), credit->toolTip());
        credit->setFocus();
        QTest::keyClick(credit, Qt::Key_Return);  // Enter on a focused credit button opens its notice
        QCOMPARE(shown, notice);
        QCOMPARE(title, QStringLiteral("Licence Notice of %1").arg(name));
        QVERIFY(fixed_pitch);
        QVERIFY(about_blocked);
        QVERIFY(about->isVisible());  // back in the About box

        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
    }

    void noticesKeepTheirLineStructure_data() {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("mustHold");
        QTest::newRow("Tessera") << QString::fromStdString(converter_notice()) << 16 << "Tessera";
        QTest::newRow("Png Lib") << QString::fromStdString(png_library_notice()) << 18
                                 << "libpng version " PNG_LIBPNG_VER_STRING;
        QTest::newRow("ZLib") << QString::fromStdString(zlib_notice()) << 17 << "zlib " ZLIB_VERSION;
        QTest::newRow("Vantorel") << QString::fromStdString(front_end_notice()) << 15 << "Vantorel " VANTOREL_VERSION;
        QTest::newRow("libdeflate") << QString::fromStdString(deflate_notice()) << 26
                                    << "libdeflate " + QString::fromLatin1(LIBDEFLATE_VERSION_STRING);
        QTest::newRow("zopfli") << QString::fromStdString(zopfli_notice()) << 23 << "Apache License, Version 2.0";
        QTest::newRow("Qt") << QString::fromStdString(qt_notice()) << 15 << "Qt " + QString::fromLatin1(qVersion());
    }
    void noticesKeepTheirLineStructure() {
        QFETCH(QString, notice);
        QFETCH(int, lines);
        QFETCH(QString, mustHold);
        std::string text = notice.toStdString();
        QVERIFY(text.back() == '\n');
        QVERIFY(text.find_first_of("\r\t") == std::string::npos);
        std::vector<std::string> all = lines_of(text);
        QCOMPARE(int(all.size()), lines);
        for (const std::string &line : all) QVERIFY2(line.size() <= 75, line.c_str());
        QVERIFY2(notice.contains(mustHold), qPrintable(mustHold));
    }
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"

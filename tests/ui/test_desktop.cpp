// The window on a desktop: a real X server (Xvfb) and a private session bus, with test services that
// own org.freedesktop.Notifications and org.freedesktop.FileManager1 and record what they are asked.
// Run through run_desktop.sh. Keys are sent as a user types them: Tab, mnemonics, Ctrl+O, Enter.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "about_dialog.h"
#include "batch.h"
#include "convert_dialog.h"
#include "dialog_units.h"
#include "fake_conversion.h"
#include "gif_writer.h"
#include "link_label.h"
#include "open_request.h"
#include "png_reader.h"
#include "resource.h"
#include "text_view_dialog.h"
#include "translations.h"

namespace {

FakeConversion fake;
std::atomic<int> slow_files{0};  // the next this many files take kSlowFile each

constexpr auto kSlowFile = std::chrono::milliseconds(150);

// A name ending in ".bad" is read as no GIF file, one ending in ".cut" as a GIF cut after its first
// image (recovered); every other file "writes" NAME.png.
FileResult fake_convert(const char *path, const ConversionOptions &options, const ConversionTarget &target) {
    std::string name(path);
    fake.record(name, options);
    target.reporter.status(Step::opening, 0, name);
    auto ends_with = [&name](const char *end) {
        const size_t size = std::strlen(end);
        return name.size() > size && name.compare(name.size() - size, size, end) == 0;
    };
    if (ends_with(".bad")) {
        FileResult result;
        result.outcome = FileOutcome::not_readable;
        result.reason.kind = Failure::not_readable;
        result.reason.read.end = ReadEnd::not_a_gif;
        return result;
    }
    if (ends_with(".cut")) {
        FileResult result;
        result.outcome = FileOutcome::recovered;
        result.reason.kind = Failure::recovered;
        result.reason.read.end = ReadEnd::stream_cut;
        result.reason.read.images = result.reason.read.images_seen = 1;
        result.reason.read.usable = true;
        return result;
    }
    target.reporter.status(Step::writing, 60, name + ".png");
    if (slow_files.load() > 0) {
        slow_files.fetch_sub(1);
        std::this_thread::sleep_for(kSlowFile);
    } else {
        fake.wait_for_gate();
    }
    target.reporter.status(Step::written, 89, name + ".png");
    target.reporter.status(Step::done, 100, name);
    return FileResult{};
}

QString text_of(QWidget *dialog, int id) { return qobject_cast<QLabel *>(find_control(dialog, id))->text(); }

// The map state of a window as the X server has it (XCB_MAP_STATE_...), or -1 for a window that is
// gone; asked on a connection of its own, so that asking sends nothing the program has not sent yet.
int server_map_state(WId window) {
    static xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), nullptr);
    const int state = reply != nullptr ? reply->map_state : -1;
    std::free(reply);
    return state;
}

template <class Dialog>
Dialog *top_level() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<Dialog *>(w); d != nullptr && d->isVisible()) return d;
    return nullptr;
}

// org.freedesktop.Notifications, recording every call.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app, icon, summary, body;
        uint replaces = 0;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Call> calls;
    QList<uint> closed;
    uint next_id = 41;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout) {
        calls << Call{app, icon, summary, body, replaces, actions, hints, timeout};
        return replaces != 0 ? replaces : ++next_id;
    }
    void CloseNotification(uint id) { closed << id; }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // The name, vendor, version and the version of the notification protocol that it speaks.
    QString GetServerInformation(QString &vendor, QString &version, QString &protocol_version) {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        protocol_version = QStringLiteral("1.2");
        return QStringLiteral("recorder");
    }
};

// org.freedesktop.FileManager1, recording ShowItems.
class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;

public slots:
    void ShowItems(const QStringList &uris, const QString &) { shown << uris; }
    void ShowFolders(const QStringList &, const QString &) {}
};

// Receives what the desktop would open (the help page, a folder).
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl &url) { urls.append(url); }
};

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

    QDBusConnection m_services = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("services"));
    NotificationServer m_notifications;
    FileManager m_fileManager;
    std::string m_lastPos;
    std::unique_ptr<ConversionWorker> m_worker;
    std::unique_ptr<CConvertDialog> m_dialog;
    std::unique_ptr<QWidget> m_elsewhere;  // a window of "another program" the user works in

    CConvertDialog *open_window(ConvertFunction convert = fake_convert) {
        m_worker = std::make_unique<ConversionWorker>(std::move(convert));
        m_dialog = std::make_unique<CConvertDialog>(&m_lastPos, ConversionOptions{}, *m_worker);
        m_dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(m_dialog.get())) return nullptr;
        return m_dialog.get();
    }
    void work_elsewhere() {
        m_elsewhere = std::make_unique<QWidget>();
        m_elsewhere->resize(200, 100);
        m_elsewhere->show();
        m_elsewhere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_elsewhere.get()));
        QVERIFY(!m_dialog->isActiveWindow());
    }
    void emit_action(uint id, const QString &action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        QVERIFY(m_services.send(signal));
    }
    // Whether every signal the services sent so far has reached this window's connection and its
    // receivers: the bus keeps a sender's messages in order, so once a call sent after them is
    // answered there, the signals came before it; the events they posted are then delivered.
    bool bus_delivered() {
        QDBusMessage ping = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                           QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
                                                           QStringLiteral("Ping"));
        const QDBusMessage answer = m_services.call(ping, QDBus::Block, 10000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return answer.type() == QDBusMessage::ReplyMessage;
    }
    // The objectName of each widget the focus visits as Tab is pressed, until it comes round again.
    QStringList tab_round() {
        QStringList names;
        QWidget *start = QApplication::focusWidget();
        if (start == nullptr) return {QStringLiteral("<no focus>")};
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            names << (now != nullptr ? now->objectName() : QStringLiteral("<no focus>"));
            if (now == start || now == nullptr) break;
        }
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside dbus-run-session (run_desktop.sh)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The German run is a child of the English one, whose services serve it too.
        if (qEnvironmentVariable("LANG").startsWith(QLatin1String("de"))) return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install_translations(QLocale());
        QVERIFY(m_services.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_notifications,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(m_services.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QVERIFY(m_services.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &m_fileManager,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(m_services.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }

    void init() {
        fake.reset();
        slow_files = 0;
        m_notifications.calls.clear();
        m_notifications.closed.clear();
        m_fileManager.shown.clear();
    }

    void cleanup() {
        fake.set_gate(true);
        m_dialog.reset();
        m_worker.reset();
        m_elsewhere.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<CAboutDlg *>(w) != nullptr || qobject_cast<CTextViewDlg *>(w) != nullptr) delete w;
    }

    // Tab visits every control in reading order from "Files", which has the focus at the start; the
    // failure and recovered counts join once they are links, "Show Output" once there is an output.
    // The focused link shows its focus; Enter or the space bar on it lists its files.
    void tabReachesEveryControlInOrder() {
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), find_control(dialog, IDC_FILES));
        // The plays join while the animated PNG is chosen.
        QCOMPARE(tab_round(), QStringList({"folderButton", "interlaceCheck", "deleteSourceCheck", "histogramCheck",
                                           "softwareChunkCheck", "smallestCheck", "pngNamesCheck", "keepDatesCheck",
                                           "animatedGifChoice", "scaleChoice", "outputPlaceChoice",
                                           "chooseFolderButton", "existingChoice", "helpButton", "aboutButton",
                                           "filesButton"}));
        qobject_cast<QComboBox *>(find_control(dialog, IDC_ANIMATED_GIF))->setCurrentIndex(int(AnimatedGif::animated_png));
        QCOMPARE(tab_round(), QStringList({"folderButton", "interlaceCheck", "deleteSourceCheck", "histogramCheck",
                                           "softwareChunkCheck", "smallestCheck", "pngNamesCheck", "keepDatesCheck",
                                           "animatedGifChoice", "scaleChoice", "playsChoice", "outputPlaceChoice",
                                           "chooseFolderButton", "existingChoice", "helpButton", "aboutButton",
                                           "filesButton"}));
        qobject_cast<QComboBox *>(find_control(dialog, IDC_ANIMATED_GIF))->setCurrentIndex(0);

        m_worker->queue_files({"/x/a.gif", "/x/b.bad", "/x/c.cut"});
        QTRY_VERIFY(find_control(dialog, IDC_SHOW_OUTPUT)->isEnabled());
        auto *failed = qobject_cast<LinkLabel *>(find_control(dialog, IDC_FAILED_COUNT));
        auto *recovered = qobject_cast<LinkLabel *>(find_control(dialog, IDC_RECOVERED_COUNT));
        QTRY_VERIFY(failed->isLink() && recovered->isLink());
        QCOMPARE(tab_round(), QStringList({"folderButton", "interlaceCheck", "deleteSourceCheck", "histogramCheck",
                                           "softwareChunkCheck", "smallestCheck", "pngNamesCheck", "keepDatesCheck",
                                           "animatedGifChoice", "scaleChoice", "outputPlaceChoice",
                                           "chooseFolderButton", "existingChoice", "failedCountText",
                                           "recoveredCountText", "showOutputButton", "helpButton", "aboutButton",
                                           "filesButton"}));

        const QImage unfocused = failed->grab().toImage();
        failed->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(failed->hasFocus());
        QVERIFY2(failed->grab().toImage() != unfocused, "the focused link looks focused");
        QTest::keyClick(failed, Qt::Key_Return);  // Enter on the link lists the failures
        QTRY_VERIFY(top_level<CTextViewDlg>() != nullptr);
        QCOMPARE(top_level<CTextViewDlg>()->windowTitle(), QStringLiteral("Files That Failed"));
        top_level<CTextViewDlg>()->close();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        recovered->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(recovered->hasFocus());
        QTest::keyClick(recovered, Qt::Key_Space);  // the space bar on the other lists the recovered files
        QTRY_VERIFY(top_level<CTextViewDlg>() != nullptr);
        QCOMPARE(top_level<CTextViewDlg>()->windowTitle(), QStringLiteral("Recovered Files"));
        QCOMPARE(top_level<CTextViewDlg>()->findChild<QPlainTextEdit *>(QStringLiteral("viewText"))->toPlainText(),
                 QStringLiteral("/x/c.cut: recovered: the file ends after image 1"));
    }

    // Each mnemonic does what its control does; Ctrl+O and Enter on the focused button open the file
    // dialog; F1 opens the help page.
    void mnemonicsAndShortcutsAct() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);

        const struct {
            Qt::Key key;
            int box;
        } switches[] = {{Qt::Key_I, IDC_INTERLACE},      {Qt::Key_T, IDC_DELETE_SOURCE}, {Qt::Key_G, IDC_HISTOGRAM},
                        {Qt::Key_S, IDC_SOFTWARE_CHUNK}, {Qt::Key_M, IDC_SMALLEST},  {Qt::Key_U, IDC_PNG_NAMES},
                        {Qt::Key_E, IDC_KEEP_DATES}};
        for (const auto &s : switches) {
            auto *box = qobject_cast<QCheckBox *>(find_control(dialog, s.box));
            const bool before = box->isChecked();
            QTest::keyClick(dialog, s.key, Qt::AltModifier);
            QTRY_VERIFY2(box->isChecked() != before, qPrintable(box->text()));  // a mnemonic clicks in a moment
        }
        // The label's mnemonic takes the keyboard to its list, whose arrow keys choose the way.
        auto *animated = qobject_cast<QComboBox *>(find_control(dialog, IDC_ANIMATED_GIF));
        QTest::keyClick(dialog, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(animated));
        QTest::keyClick(animated, Qt::Key_Down);
        QCOMPARE(animated->currentText(), QStringLiteral("Whole frames"));
        dialog->UpdateData(true);
        QCOMPARE(dialog->interlace_switch(), 1);
        QCOMPARE(dialog->smallest_switch(), 1);
        QCOMPARE(m_worker->switches().write.smallest, 1);
        QCOMPARE(dialog->animated_gif_choice(), int(AnimatedGif::whole_frames));
        QCOMPARE(m_worker->switches().animated, AnimatedGif::whole_frames);
        QCOMPARE(m_worker->switches().png_names, 1);
        QCOMPARE(m_worker->switches().keep_times, 1);
        // The scale's label takes the keyboard to its box, whose arrow keys change it.
        auto *scale = qobject_cast<QSpinBox *>(find_control(dialog, IDC_SCALE));
        QTest::keyClick(dialog, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(scale));
        QTest::keyClick(scale, Qt::Key_Up);
        QCOMPARE(scale->value(), 2);
        // The plays' label reaches its list once the animated PNG is chosen.
        animated->setCurrentIndex(int(AnimatedGif::animated_png));
        auto *plays = qobject_cast<QComboBox *>(find_control(dialog, IDC_PLAYS));
        QTest::keyClick(dialog, Qt::Key_Y, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(plays));
        QTest::keyClick(plays, Qt::Key_Down);
        QCOMPARE(plays->currentText(), QStringLiteral("Once"));
        dialog->UpdateData(true);
        QCOMPARE(m_worker->switches().scale, 2);
        QCOMPARE(m_worker->switches().write.plays, 1);

        // The file dialogs that open are counted and cancelled.
        int dialogs = 0;
        QTimer canceller;
        connect(&canceller, &QTimer::timeout, [&] {
            if (auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                ++dialogs;
                chooser->reject();
            }
        });
        canceller.start(20);
        // Shortcuts and the focus reach the window once it is active again after a cancelled dialog.
        auto window_active_again = [&] {
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; })) return false;
            dialog->activateWindow();
            return QTest::qWaitForWindowActive(dialog);
        };
        QTest::keyClick(dialog, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(dialogs, 1);
        QVERIFY(window_active_again());
        QTest::keyClick(dialog, Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(dialogs, 2);
        QVERIFY(window_active_again());
        find_control(dialog, IDC_FILES)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), find_control(dialog, IDC_FILES));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(dialogs, 3);
        QVERIFY(window_active_again());
        // "Choose..." opens the folder dialog of the output folder.
        QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(dialogs, 4);
        QVERIFY(window_active_again());
        // "Folder" opens its menu; each of its lines, picked by its own mnemonic, opens the folder dialog.
        QStringList menu_lines;
        QTimer menu_picker;
        Qt::Key menu_key = Qt::Key_W;
        connect(&menu_picker, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            menu_picker.stop();
            menu_lines.clear();
            for (QAction *action : menu->actions()) menu_lines << action->text();
            QTest::keyClick(menu, menu_key);
        });
        // Its mnemonic opens it, and so does the space bar on the focused button.
        for (Qt::Key key : {Qt::Key_W, Qt::Key_O}) {
            const int before = dialogs;
            menu_key = key;
            menu_picker.start(20);
            if (key == Qt::Key_W) {
                QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier);
            } else {
                find_control(dialog, IDC_ADD_FOLDER)->setFocus();
                QTRY_COMPARE(QApplication::focusWidget(), find_control(dialog, IDC_ADD_FOLDER));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            }
            QTRY_COMPARE(dialogs, before + 1);
            QVERIFY(window_active_again());
        }
        QCOMPARE(menu_lines, QStringList({"&With Its Sub-folders...", "&Only Its Own Files..."}));
        canceller.stop();
        // The list labels take the keyboard to their lists.
        QTest::keyClick(dialog, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), find_control(dialog, IDC_OUTPUT_PLACE));
        QTest::keyClick(dialog, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), find_control(dialog, IDC_EXISTING));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        dialog->UpdateData(true);
        QCOMPARE(m_worker->switches().no_clobber, 1);  // "Skip the GIF"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);

        QTest::keyClick(dialog, Qt::Key_H, Qt::AltModifier);
        QTest::keyClick(find_control(dialog, IDC_INTERLACE), Qt::Key_F1);
        QTRY_COMPARE(catcher.urls.size(), 2);
        QVERIFY(catcher.urls[0].toLocalFile().endsWith(QLatin1String("/Vantorel.html")));

        QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(top_level<CAboutDlg>() != nullptr);

        // "Show Output" answers its mnemonic once there is an output.
        m_worker->queue_files({"/x/out.gif"});
        QTRY_VERIFY(find_control(dialog, IDC_SHOW_OUTPUT)->isEnabled());
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(m_fileManager.shown.size(), 1);
        QCOMPARE(m_fileManager.shown[0], QStringList({QStringLiteral("file:///x/out.gif.png")}));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // The status group shows the batch: files done of files known, the time left once a few files are
    // done, and after the batch the time it took.
    void batchCountAndTimeLeft() {
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY(m_worker->idle());
        QCOMPARE(text_of(dialog, IDC_BATCH_COUNT), QString());
        QCOMPARE(text_of(dialog, IDC_TIME_LEFT), QString());

        std::vector<std::string> paths;
        for (int i = 0; i < 40; ++i) paths.push_back("/x/" + std::to_string(i) + ".gif");
        slow_files = 9;  // about 1.35 s for nine files, then the gate holds the tenth
        fake.set_gate(false);
        m_worker->queue_files(paths);
        QTRY_COMPARE(text_of(dialog, IDC_BATCH_COUNT), QStringLiteral("Batch: 0 of 40 files"));
        QTRY_COMPARE_WITH_TIMEOUT(text_of(dialog, IDC_BATCH_COUNT), QStringLiteral("Batch: 9 of 40 files"), 10000);
        // 9 files in about 1.35 s leave 31 in about 4.7 s, rounded up to 5 s steps.
        QTRY_VERIFY2(QRegularExpression(QStringLiteral("^About (5|10) s left$")).match(text_of(dialog, IDC_TIME_LEFT)).hasMatch(),
                     qPrintable(text_of(dialog, IDC_TIME_LEFT)));
        m_worker->queue_files({"/x/late.gif"});  // known files grow while the batch runs
        QTRY_COMPARE(text_of(dialog, IDC_BATCH_COUNT), QStringLiteral("Batch: 9 of 41 files"));

        fake.set_gate(true);
        QTRY_COMPARE(text_of(dialog, IDC_BATCH_COUNT), QStringLiteral("Batch: 41 of 41 files"));
        QTRY_VERIFY2(QRegularExpression(QStringLiteral("^Finished in [1-9] s$")).match(text_of(dialog, IDC_TIME_LEFT)).hasMatch(),
                     qPrintable(text_of(dialog, IDC_TIME_LEFT)));
    }

    // A batch that ends while the window is not the active one is told by a notification whose action
    // brings the window up with the list of failed (or else recovered) files; a batch the user watches
    // end is not.
    void notificationOfABatchThatEndsBehindOtherWindows() {
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);
        dialog->SetNotifications(CConvertDialog::Notifications::with_action);
        QTRY_VERIFY(m_worker->idle());
        work_elsewhere();

        m_worker->queue_files({"/x/a.gif", "/x/b.bad", "/x/c.gif", "/x/r.cut"});
        QTRY_COMPARE(m_notifications.calls.size(), 1);
        const NotificationServer::Call call = m_notifications.calls[0];
        QCOMPARE(call.app, QStringLiteral("Vantorel"));
        QCOMPARE(call.icon, QStringLiteral("org.vantorel.Vantorel"));
        QCOMPARE(call.replaces, 0u);
        QCOMPARE(call.summary, QStringLiteral("Conversion finished, with failures"));
        QCOMPARE(call.body, QStringLiteral("2 files converted.\n1 file recovered.\n1 file failed."));
        QCOMPARE(call.actions, QStringList({"default", "Show Failed Files", "show", "Show Failed Files"}));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.vantorel.Vantorel"));

        // Another program's notification: nothing (neither the window nor the list comes up).
        emit_action(7, QStringLiteral("show"));
        QVERIFY(bus_delivered());
        QVERIFY(top_level<CTextViewDlg>() == nullptr);
        QVERIFY(!dialog->isActiveWindow());
        emit_action(m_notifications.next_id, QStringLiteral("show"));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(top_level<CTextViewDlg>() != nullptr);
        QCOMPARE(top_level<CTextViewDlg>()->findChild<QPlainTextEdit *>(QStringLiteral("viewText"))->toPlainText(),
                 QStringLiteral("/x/b.bad: not a GIF file"));
        top_level<CTextViewDlg>()->close();

        // Watched as it ends: no notification.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        m_worker->queue_files({"/x/d.gif"});
        QTRY_COMPARE(m_worker->batch_progress().known, 1);
        QTRY_VERIFY(!m_worker->batch_progress().running);
        QTest::qWait(400);  // the pause after the batch, and its report
        QCOMPARE(m_notifications.calls.size(), 1);

        // Behind others again, without failures: the notification takes the place of the first.
        work_elsewhere();
        m_worker->queue_files({"/x/e.gif"});
        QTRY_COMPARE(m_notifications.calls.size(), 2);
        QCOMPARE(m_notifications.calls[1].replaces, m_notifications.next_id);
        QCOMPARE(m_notifications.calls[1].summary, QStringLiteral("Conversion finished"));
        QCOMPARE(m_notifications.calls[1].body, QStringLiteral("1 file converted."));
        QCOMPARE(m_notifications.calls[1].actions, QStringList({"default", "Show Window", "show", "Show Window"}));

        // Recovered files and no failures: the action lists the recovered files.
        m_worker->queue_files({"/x/f.gif", "/x/g.cut", "/x/h.cut"});
        QTRY_COMPARE(m_notifications.calls.size(), 3);
        QCOMPARE(m_notifications.calls[2].summary, QStringLiteral("Conversion finished"));
        QCOMPARE(m_notifications.calls[2].body, QStringLiteral("1 file converted.\n2 files recovered."));
        QCOMPARE(m_notifications.calls[2].actions,
                 QStringList({"default", "Show Recovered Files", "show", "Show Recovered Files"}));
        emit_action(m_notifications.next_id, QStringLiteral("default"));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(top_level<CTextViewDlg>() != nullptr);
        QCOMPARE(top_level<CTextViewDlg>()->windowTitle(), QStringLiteral("Recovered Files"));

        // Gone with the window: its action would reach nobody.
        m_dialog.reset();
        QTRY_COMPARE(m_notifications.closed, QList<uint>({m_notifications.next_id}));
    }

    // In command-line mode the program ends with the batch: the notification only tells.
    void notificationWithoutAction() {
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);
        dialog->SetNotifications(CConvertDialog::Notifications::without_action);
        QTRY_VERIFY(m_worker->idle());
        work_elsewhere();
        m_worker->queue_files({"/x/a.gif"});
        QTRY_COMPARE(m_notifications.calls.size(), 1);
        QCOMPARE(m_notifications.calls[0].actions, QStringList());
        m_dialog.reset();
        QTest::qWait(100);
        QCOMPARE(m_notifications.closed, QList<uint>());
    }

    // "Show Output" with the real converter: the file manager is asked to show the PNG that was written,
    // by a URI of its bytes (a blank and a byte that is not UTF-8 in its name); with no file manager on
    // the bus, its folder is opened instead. A source named by a relative path gives an absolute URI.
    void showOutputShowsTheLatestOutput() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::string dir = QFile::encodeName(folder.path()).toStdString();
        const std::string source = dir + "/a b\xff.gif";
        using namespace gif_writer;
        const std::vector<uint8_t> gif =
            GifWriter().header().screen(2, 2, grey_map(2)).image(2, 2, {0, 1, 1, 0}).trailer().bytes();
        {
            std::ofstream file(source, std::ios::binary);  // by its bytes: the name is not UTF-8
            file.write(reinterpret_cast<const char *>(gif.data()), std::streamsize(gif.size()));
            QVERIFY(file.good());
        }

        CConvertDialog *dialog = open_window(convert_with_driver);
        QVERIFY(dialog != nullptr);
        auto *show = qobject_cast<QPushButton *>(find_control(dialog, IDC_SHOW_OUTPUT));
        QVERIFY(!show->isEnabled());
        m_worker->queue_files({source});
        QTRY_VERIFY(show->isEnabled());
        const std::string output = dir + "/a b\xff.png";
        QVERIFY(png_reader::read_png_file(output).ok);

        show->click();
        QTRY_COMPARE(m_fileManager.shown.size(), 1);
        QCOMPARE(m_fileManager.shown[0], QStringList({QString::fromStdString(file_uri(output))}));

        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "openUrl");
        QVERIFY(m_services.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
        show->click();
        QTRY_COMPARE(catcher.urls.size(), 1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(m_services.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        QCOMPARE(catcher.urls[0].toEncoded(), QByteArray::fromStdString(file_uri(dir)));

        // A source named by a path relative to the program's folder: its output by its absolute path.
        struct BackWhereItStarted {
            QString folder = QDir::currentPath();
            ~BackWhereItStarted() { QDir::setCurrent(folder); }
        } started_in;
        QVERIFY(QDir::setCurrent(folder.path()));
        {
            std::ofstream file(dir + "/near.gif", std::ios::binary);
            file.write(reinterpret_cast<const char *>(gif.data()), std::streamsize(gif.size()));
        }
        m_worker->queue_files({"near.gif"});
        QTRY_COMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("2 files processed."));
        QTRY_COMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Idle."));
        show->click();
        QTRY_COMPARE(m_fileManager.shown.size(), 2);
        QCOMPARE(m_fileManager.shown[1], QStringList({QString::fromStdString(file_uri(dir + "/near.png"))}));
    }

    // Every close hides the window at once, the question's "Stop and Close" too, while the file in hand
    // still converts: the X server has unmapped the window and the question before that file ends,
    // and the close completes after it.
    void closeHidesAtOnceWhateverTheFileInHand() {
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);
        fake.set_gate(false);
        m_worker->queue_files({"/x/one.gif", "/x/two.gif"});
        QTRY_COMPARE(fake.count(), size_t(1));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QPointer<QMessageBox> question;
        QTRY_VERIFY((question = dialog->findChild<QMessageBox *>()) != nullptr && question->windowHandle() != nullptr &&
                    question->windowHandle()->isExposed());
        QVERIFY(QTest::qWaitForWindowActive(question));
        const WId window = dialog->winId(), asked = question->winId();
        QCOMPARE(server_map_state(window), int(XCB_MAP_STATE_VIEWABLE));
        QCOMPARE(server_map_state(asked), int(XCB_MAP_STATE_VIEWABLE));
        QAbstractButton *stop = nullptr;
        for (QAbstractButton *answer : question->buttons())
            if (answer->text() == QStringLiteral("&Stop and Close")) stop = answer;
        QVERIFY(stop != nullptr);
        // A close that waited for the file in hand would keep the answer from returning until the
        // watchdog let that file end.
        std::mutex lock;
        std::condition_variable answered;
        bool returned = false, released_by_watchdog = false;
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> hold(lock);
            if (!answered.wait_for(hold, std::chrono::seconds(10), [&] { return returned; })) {
                released_by_watchdog = true;
                fake.set_gate(true);
            }
        });
        QElapsedTimer clock;
        clock.start();
        stop->click();
        {
            std::lock_guard<std::mutex> hold(lock);
            returned = true;
        }
        answered.notify_all();
        watchdog.join();
        QVERIFY2(!released_by_watchdog, "the answer returned only once the file in hand had ended");
        // The question's window may be gone altogether (it is deleted once closed).
        auto hidden = [&] {
            return server_map_state(window) == XCB_MAP_STATE_UNMAPPED && server_map_state(asked) != XCB_MAP_STATE_VIEWABLE;
        };
        while (!hidden() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QVERIFY(hidden());
        qInfo("unmapped by the X server %lld ms after the answer, the file in hand still converting", clock.elapsed());
        // The window's thread serves its events meanwhile.
        bool served = false;
        QTimer::singleShot(0, [&] { served = true; });
        QTRY_VERIFY(served);
        QCOMPARE(fake.count(), size_t(1));
        QVERIFY(!dialog->IsClosed());
        fake.set_gate(true);
        QTRY_VERIFY(dialog->IsClosed());
        QCOMPARE(m_worker->queue_count(), 1);  // two.gif was not started
    }

    // Under a German locale (LANG=de_DE.UTF-8, as a German desktop starts programs) the window speaks
    // German: run in a process of its own with that environment.
    void germanLocaleShowsAGermanWindow() {
        if (!qEnvironmentVariable("LANG").startsWith(QLatin1String("de"))) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
            environment.remove(QStringLiteral("LC_ALL"));
            environment.remove(QStringLiteral("LC_MESSAGES"));
            environment.remove(QStringLiteral("LANGUAGE"));
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("germanLocaleShowsAGermanWindow")});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        // As the program does at start-up: the system's locale, from the environment.
        QLocale::setDefault(QLocale::system());
        QCOMPARE(install_translations(), QStringLiteral("de"));
        QVERIFY2(help_page_path().endsWith(QLatin1String("/Vantorel.de.html")), qPrintable(help_page_path()));
        CConvertDialog *dialog = open_window();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("GIF nach PNG"));
        QCOMPARE(qobject_cast<QAbstractButton *>(find_control(dialog, IDC_FILES))->text(), QStringLiteral("&Dateien"));
        QCOMPARE(text_of(dialog, IDC_STATUS), QStringLiteral("Bereit."));
        QCOMPARE(text_of(dialog, IDC_ANIMATED_GIF_LABEL), QStringLiteral("A&nimiertes GIF:"));
        auto *animated = qobject_cast<QComboBox *>(find_control(dialog, IDC_ANIMATED_GIF));
        QCOMPARE(animated->itemText(1), QStringLiteral("Vollbilder"));
        QVERIFY(animated->itemData(1, Qt::ToolTipRole).toString().startsWith(QLatin1String("Ein PNG je Einzelbild")));
        m_worker->queue_files({"/x/a.gif", "/x/b.bad", "/x/c.bad", "/x/d.cut"});
        QTRY_COMPARE(text_of(dialog, IDC_FAILED_COUNT), QStringLiteral("2 Dateien fehlgeschlagen."));
        QCOMPARE(text_of(dialog, IDC_RECOVERED_COUNT), QStringLiteral("1 Datei wiederhergestellt."));
        QCOMPARE(text_of(dialog, IDC_PROCESSED_COUNT), QStringLiteral("4 Dateien verarbeitet."));
        QCOMPARE(text_of(dialog, IDC_BATCH_COUNT), QStringLiteral("Stapel: 4 von 4 Dateien"));
        dialog->OnFailedFiles();
        QTRY_VERIFY(top_level<CTextViewDlg>() != nullptr);
        QCOMPARE(top_level<CTextViewDlg>()->windowTitle(), QStringLiteral("Fehlgeschlagene Dateien"));
        QCOMPARE(top_level<CTextViewDlg>()->findChild<QPlainTextEdit *>(QStringLiteral("viewText"))->toPlainText(),
                 QStringLiteral("/x/b.bad: keine GIF-Datei\n/x/c.bad: keine GIF-Datei"));
        dialog->OnRecoveredFiles();
        QTRY_COMPARE(top_level<CTextViewDlg>()->windowTitle(), QStringLiteral("Wiederhergestellte Dateien"));
        QCOMPARE(top_level<CTextViewDlg>()->findChild<QPlainTextEdit *>(QStringLiteral("viewText"))->toPlainText(),
                 QStringLiteral("/x/d.cut: wiederhergestellt: die Datei endet nach Bild 1"));
        top_level<CTextViewDlg>()->close();

        // The time line: how long the batch took, and while one runs, what is left (nine files of
        // 150 ms, then the gate holds the tenth).
        QTRY_VERIFY2(QRegularExpression(QStringLiteral("^Fertig in [1-9] s$")).match(text_of(dialog, IDC_TIME_LEFT)).hasMatch(),
                     qPrintable(text_of(dialog, IDC_TIME_LEFT)));
        std::vector<std::string> paths;
        for (int i = 0; i < 12; ++i) paths.push_back("/x/" + std::to_string(i) + ".gif");
        slow_files = 9;
        fake.set_gate(false);
        m_worker->queue_files(paths);
        QTRY_VERIFY2_WITH_TIMEOUT(
            QRegularExpression(QStringLiteral("^Noch etwa \\d+ s$")).match(text_of(dialog, IDC_TIME_LEFT)).hasMatch(),
            qPrintable(text_of(dialog, IDC_TIME_LEFT)), 10000);
        fake.set_gate(true);
        QTRY_COMPARE(text_of(dialog, IDC_BATCH_COUNT), QStringLiteral("Stapel: 12 von 12 Dateien"));

        // Closing while files wait: the question in German, its default keeping the work.
        fake.set_gate(false);
        m_worker->queue_files({"/x/e.gif", "/x/f.gif"});
        QTRY_COMPARE(m_worker->files_waiting(), 2);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(dialog->IsAskingToClose());
        auto *question = dialog->findChild<QMessageBox *>();
        QCOMPARE(question->text(), QStringLiteral("2 Dateien warten noch."));
        QCOMPARE(question->defaultButton()->text(), QStringLiteral("&Weiter umwandeln"));
        QStringList answers;
        for (QAbstractButton *answer : question->buttons()) answers << answer->text();
        answers.sort();
        QCOMPARE(answers, QStringList({"&Anhalten und schließen", "&Weiter umwandeln"}));
        QTest::keyClick(question, Qt::Key_Return);
        QTRY_VERIFY(!dialog->IsAskingToClose());
        QVERIFY(!dialog->IsClosed());
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"

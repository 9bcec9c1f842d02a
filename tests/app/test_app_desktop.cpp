// A run started with files on a desktop (a real X server and a session bus, through run_desktop.sh),
// in this process: a batch with failed or recovered files keeps the window open with its counts and
// lists, and the run ends once the window is closed, with exit status 1 when a file failed; a batch
// without either ends by itself, with 0. Each case is a process of its own (the application object is
// one per process): the test's name is its argument.
#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>

#include "convert_dialog.h"
#include "dialog_units.h"
#include "link_label.h"
#include "resource.h"
#include "vantorel_app.h"

namespace {

// A name ending in ".bad" is no GIF file, one ending in ".cut" is recovered; every other converts.
FileResult fake_convert(const char *path, const ConversionOptions &, const ConversionTarget &) {
    const size_t length = std::strlen(path);
    FileResult result;
    if (length > 4 && std::strcmp(path + length - 4, ".bad") == 0) {
        result.outcome = FileOutcome::not_readable;
        result.reason.kind = Failure::not_readable;
        result.reason.read.end = ReadEnd::not_a_gif;
    } else if (length > 4 && std::strcmp(path + length - 4, ".cut") == 0) {
        result.outcome = FileOutcome::recovered;
        result.reason.kind = Failure::recovered;
        result.reason.read.end = ReadEnd::stream_cut;
        result.reason.read.images = result.reason.read.images_seen = 1;
        result.reason.read.usable = true;
    }
    return result;
}

// Starts the run with files, and returns what the event loop ended with. seen runs in the loop, once
// the worker has gone idle and a good number of ticks have passed since.
int run_with(std::vector<QByteArray> files, const std::function<void()> &seen) {
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    std::vector<char *> argv = {const_cast<char *>("vantorel")};
    for (QByteArray &file : files) argv.push_back(file.data());
    argv.push_back(nullptr);
    if (!theApp.InitInstance(int(argv.size()) - 1, argv.data(), fake_convert)) return -1;
    QTimer watcher;
    int ticks_idle = 0;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!theApp.worker->idle() || theApp.worker->batch_progress().running) return;
        if (++ticks_idle == 20) seen();  // a second: many shutdown checks have run
    });
    watcher.start(50);
    const int status = QApplication::exec();
    theApp.release_windows();
    return status;
}

}  // namespace

class TestAppDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run inside dbus-run-session (run_desktop.sh)");
    }

    void failedFileKeepsTheWindowOpen() {
        bool open_after_the_batch = false;
        QString failed, recovered;
        const int status = run_with({"/x/a.gif", "/x/b.bad", "/x/c.cut"}, [&] {
            CConvertDialog *dialog = theApp.main_dialog.get();
            open_after_the_batch = !dialog->IsClosed() && !dialog->IsClosing() && dialog->isVisible();
            failed = qobject_cast<QLabel *>(find_control(dialog, IDC_FAILED_COUNT))->text();
            recovered = qobject_cast<QLabel *>(find_control(dialog, IDC_RECOVERED_COUNT))->text();
            QVERIFY(qobject_cast<LinkLabel *>(find_control(dialog, IDC_FAILED_COUNT))->isLink());
            dialog->close();  // as the user closes it, with nothing waiting
        });
        QVERIFY(open_after_the_batch);
        QCOMPARE(failed, QStringLiteral("1 file failed."));
        QCOMPARE(recovered, QStringLiteral("1 file recovered."));
        QCOMPARE(status, 1);
    }

    void recoveredFileKeepsTheWindowOpen() {
        bool open_after_the_batch = false;
        const int status = run_with({"/x/a.gif", "/x/c.cut"}, [&] {
            open_after_the_batch = !theApp.main_dialog->IsClosed() && theApp.main_dialog->isVisible();
            theApp.main_dialog->close();
        });
        QVERIFY(open_after_the_batch);
        QCOMPARE(status, 0);  // recovered is not failed
    }

    void convertedFilesEndTheRun() {
        bool seen_after_the_batch = false;
        const int status = run_with({"/x/a.gif", "/x/b.gif"}, [&] {
            seen_after_the_batch = true;
            theApp.main_dialog->close();
        });
        QVERIFY(!seen_after_the_batch);  // the run ended by itself, as soon as the batch had
        QVERIFY(theApp.m_bEnding);
        QCOMPARE(status, 0);
    }
};

QTEST_MAIN(TestAppDesktop)
#include "test_app_desktop.moc"

// A run in command-line mode without a display, in this process, whose files arrive in two batches:
// the command line's file fails, and a file sent by an open request once the worker has gone idle
// (after the first batch) converts. The exit status says that a file of the run failed, whichever
// batch it was in.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "vantorel_app.h"

namespace {

// A name ending in ".bad" is no GIF file; every other file converts.
FileResult fake_convert(const char *path, const ConversionOptions &, const ConversionTarget &) {
    const size_t length = std::strlen(path);
    if (length > 4 && std::strcmp(path + length - 4, ".bad") == 0) {
        FileResult result;
        result.outcome = FileOutcome::not_readable;
        result.reason.kind = Failure::not_readable;
        result.reason.read.end = ReadEnd::not_a_gif;
        return result;
    }
    return FileResult{};
}

// Waits without running the event loop: a timer tick would end the run as soon as the worker is idle.
bool wait_for(const std::function<bool()> &condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

class TestAppBatches : public QObject {
    Q_OBJECT

private slots:
    void everyBatchCountsInTheExitStatus() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));

        char name[] = "vantorel";
        char file[] = "/x/a.bad";
        char *argv[] = {name, file, nullptr};
        QVERIFY(theApp.InitInstance(2, argv, fake_convert));
        struct Release {  // the windows and the worker go before the application object, also on a failure
            ~Release() { theApp.release_windows(); }
        } release;
        QVERIFY(theApp.m_bReportFailures);
        ConversionWorker &worker = *theApp.worker;
        QVERIFY(wait_for([&] { return worker.idle(); }));  // the first batch is over
        QCOMPARE(worker.files_failed(), 1);

        QCOMPARE(theApp.OnDDECommand("[open(\"/x/b.gif\")]"), 1);
        QVERIFY(wait_for([&] { return worker.files_processed() == 2 && !worker.batch_progress().running; }));
        QCOMPARE(worker.files_failed(), 0);  // a batch of its own, without failures

        QCOMPARE(QApplication::exec(), 1);
    }
};

QTEST_MAIN(TestAppBatches)
#include "test_app_batches.moc"

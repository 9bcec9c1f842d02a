// The queue, the worker and the status mailbox, with a fake window and a fake per-file conversion;
// the folder walk and the arrivals that expand folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "arrivals.h"
#include "batch.h"
#include "fake_conversion.h"
#include "gif_tree.h"
#include "job_line.h"
#include "pace.h"
#include "summary.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Polls pred until it holds or the deadline passes.
bool wait_until(const std::function<bool()> &pred, std::chrono::milliseconds limit = 5000ms) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A status line as these tests read it, in the English of the window's status line: "Opening NAME",
// "Failed to open NAME", "Writing NAME", "Done.", "Idle.", "No GIF file in FOLDER"; "Earlier outputs
// of SOURCE" for what became of them.
std::string trace(const StatusLine &line) {
    switch (line.kind) {
    case StatusLine::Kind::earlier_outputs:
        return "Earlier outputs of " + line.earlier.source;
    case StatusLine::Kind::idle:
        return "Idle.";
    case StatusLine::Kind::empty_folder:
        return "No GIF file in " + line.name;
    case StatusLine::Kind::step:
        break;
    }
    switch (line.step) {
    case Step::opening:
        return "Opening " + line.name;
    case Step::open_failed:
        return "Failed to open " + line.name;
    case Step::writing:
        return "Writing " + line.name;
    case Step::done:
        return "Done.";
    default:
        return "step " + std::to_string(int(line.step)) + " " + line.name;
    }
}

// Records what reaches the window. With take_on_repaint it behaves like a window that repaints at
// once, so every line that passes the mailbox is seen in order.
class FakeWindow : public StatusWindow {
public:
    ConversionWorker *worker = nullptr;  // whose mailbox a repaint takes
    std::atomic<bool> take_on_repaint{true};

    void request_repaint() override {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_repaints;
        StatusLine line;
        if (take_on_repaint && worker->take_status(line)) m_texts.push_back(trace(line));
    }
    void set_progress_range(int low, int high) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ranges.push_back({low, high});
    }
    void set_progress_position(int percent) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_positions.push_back(percent);
    }
    void batch_ended(const BatchProgress &batch) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_batches.push_back(batch);
    }
    void worker_stopping() override { ++stopping; }
    std::atomic<int> stopping{0};  // calls of worker_stopping
    std::vector<BatchProgress> batches() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_batches;
    }

    std::vector<std::string> texts() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_texts;
    }
    std::vector<int> positions() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_positions;
    }
    std::vector<std::pair<int, int>> ranges() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_ranges;
    }
    int repaints() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_repaints;
    }
    void forget() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_texts.clear();
        m_positions.clear();
        m_repaints = 0;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_texts;
    std::vector<int> m_positions;
    std::vector<std::pair<int, int>> m_ranges;
    std::vector<BatchProgress> m_batches;
    int m_repaints = 0;
};

// The per-file work of these tests: records each path with its switches and reports as the driver
// does; a path ending in ".bad" cannot be opened, and the gate can hold the worker inside a file.
FileResult fake_convert(FakeConversion &fake, const char *path, const ConversionOptions &options,
                        const ConversionTarget &target) {
    std::string name(path);
    fake.record(name, options, target.output_base);
    target.reporter.status(Step::opening, 0, name);
    FileResult result;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bad") == 0) {
        target.reporter.status(Step::open_failed, 0, name);
        result.outcome = FileOutcome::open_failed;
        result.reason.kind = Failure::open_failed;
        result.reason.error = ENOENT;
        return result;
    }
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".skip") == 0) {
        result.outcome = FileOutcome::skipped;
        result.reason.kind = Failure::output_exists;
        return result;
    }
    fake.wait_for_gate();
    target.reporter.status(Step::writing, 50, name + ".png");
    target.reporter.status(Step::written, 50, name + ".png");
    target.reporter.status(Step::done, 100, name);
    // 1000 bytes of PNG from 600 of GIF.
    result.written = 1;
    result.outputs = {{name + ".png", 1000}};
    result.source_bytes = 600;
    return result;
}

// The window's switches, and the reader's rule for the window: recovery on, plain text not skipped.
bool same_options(const ConversionOptions &a, const ConversionOptions &b) {
    return a.write.interlace == b.write.interlace && a.delete_source == b.delete_source &&
           a.write.histogram_chunk == b.write.histogram_chunk && a.write.software_chunk == b.write.software_chunk &&
           a.write.smallest == b.write.smallest && a.animated == b.animated &&
           a.read.recover_damaged == 1 && a.read.skip_plain_text == 0 && a.read.pixel_budget == kDefaultPixelBudget;
}

// Each case makes a worker of its own: nothing is shared between cases.
class BatchTest : public ::testing::Test {
protected:
    BatchTest()
        : worker(std::make_unique<ConversionWorker>(
              [this](const char *path, const ConversionOptions &options, const ConversionTarget &target) {
                  return fake_convert(fake, path, options, target);
              },
              0)) {
        window.worker = worker.get();
    }
    void TearDown() override {
        fake.set_gate(true);
        worker.reset();  // stops and joins
    }
    void start() { worker->start(&window); }

    FakeConversion fake;
    FakeWindow window;
    std::unique_ptr<ConversionWorker> worker;  // goes before the window it reports to
};

TEST_F(BatchTest, EachArrivalEntersTheQueueAsOneUnit) {
    constexpr int kArrivals = 300;
    auto producer = [this](char tag) {
        for (int i = 0; i < kArrivals; ++i) {
            std::string base = std::string(1, tag) + std::to_string(i) + "/";
            worker->queue_files({base + "0", base + "1", base + "2"});
        }
    };
    std::thread a(producer, 'a'), b(producer, 'b');
    a.join();
    b.join();

    ASSERT_EQ(worker->queue_count(), 2 * kArrivals * 3);
    const std::vector<std::string> paths = worker->queued_paths();
    int next[2] = {0, 0};
    for (size_t i = 0; i < paths.size(); i += 3) {
        int who = paths[i][0] == 'a' ? 0 : 1;
        std::string base = paths[i].substr(0, paths[i].size() - 1);
        EXPECT_EQ(base, std::string(1, paths[i][0]) + std::to_string(next[who]) + "/") << "at " << i;
        EXPECT_EQ(paths[i + 1], base + "1");
        EXPECT_EQ(paths[i + 2], base + "2");
        ++next[who];
    }
}

TEST_F(BatchTest, ConvertsInQueueOrderCountsEveryFileAndReportsIdleAfterEach) {
    worker->set_gifs_converted(40);  // loaded from the profile by the application
    worker->queue_files({"a.gif", "b.gif", "a.gif", "missing.bad"});
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); }));

    EXPECT_EQ(fake.paths(), (std::vector<std::string>{"a.gif", "b.gif", "a.gif", "missing.bad"}));
    EXPECT_EQ(worker->files_processed(), 4);
    EXPECT_EQ(worker->gifs_converted(), 44);
    EXPECT_EQ(worker->queue_count(), 0);

    EXPECT_EQ(window.ranges(), (std::vector<std::pair<int, int>>{{0, 100}}));
    EXPECT_EQ(window.texts(), (std::vector<std::string>{
                                  "Opening a.gif", "Writing a.gif.png", "Done.", "Idle.",
                                  "Opening b.gif", "Writing b.gif.png", "Done.", "Idle.",
                                  "Opening a.gif", "Writing a.gif.png", "Done.", "Idle.",
                                  "Opening missing.bad", "Failed to open missing.bad", "Idle."}));
    EXPECT_EQ(window.positions(), (std::vector<int>{0, 50, 100, 0, 0, 50, 100, 0, 0, 50, 100, 0, 0, 0, 0}));
}

// The failed files of a batch, with the reasons users read; the next batch starts from none, the
// run's count goes on, and the listener hears of each failure on the worker thread as it happens.
TEST_F(BatchTest, FailedFilesAreKeptPerBatch) {
    std::mutex heard_lock;
    std::vector<std::string> heard;
    std::thread::id listener_thread;
    worker->set_failure_listener([&](const FailedFile &file) {
        std::lock_guard<std::mutex> hold(heard_lock);
        heard.push_back(file.path + ": " + file.reason);
        listener_thread = std::this_thread::get_id();
    });
    // The first batch is queued before the start, so that idle() marks its end.
    worker->queue_files({"a.gif", "x.bad", "b.gif", "y.bad"});
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); }));

    EXPECT_EQ(worker->files_failed(), 2);
    BatchFailures first = worker->failures();
    EXPECT_EQ(first.count, 2);
    ASSERT_EQ(first.kept.size(), 2u);
    EXPECT_EQ(first.kept[0].path, "x.bad");
    EXPECT_EQ(first.kept[0].reason, "No such file or directory");
    EXPECT_EQ(first.kept[1].path, "y.bad");

    worker->queue_files({"z.bad", "c.gif"});
    ASSERT_TRUE(wait_until([this] { return fake.count() == 6 && worker->files_processed() == 6; }));
    EXPECT_EQ(worker->files_failed(), 1);
    BatchFailures second = worker->failures();
    ASSERT_EQ(second.kept.size(), 1u);
    EXPECT_EQ(second.kept[0].path, "z.bad");
    EXPECT_EQ(worker->files_failed_in_run(), 3);

    std::lock_guard<std::mutex> hold(heard_lock);
    EXPECT_EQ(heard, (std::vector<std::string>{"x.bad: No such file or directory", "y.bad: No such file or directory",
                                               "z.bad: No such file or directory"}));
    EXPECT_NE(listener_thread, std::this_thread::get_id());
}

// A batch of very many failures keeps the first ones with their reasons and counts them all.
TEST_F(BatchTest, FailuresBeyondTheKeptOnesAreCounted) {
    constexpr int kFiles = BatchFailures::kKept + 50;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) paths.push_back(std::to_string(i) + ".bad");
    worker->queue_files(paths);
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); }, 60000ms));

    BatchFailures failures = worker->failures();
    EXPECT_EQ(failures.count, kFiles);
    EXPECT_EQ(worker->files_failed(), kFiles);
    ASSERT_EQ(failures.kept.size(), size_t(BatchFailures::kKept));
    EXPECT_EQ(failures.kept.front().path, "0.bad");
    EXPECT_EQ(failures.kept.back().path, std::to_string(BatchFailures::kKept - 1) + ".bad");
}

// The window's view of the whole batch: files done of files known (files queued while it runs join
// it), the failed ones, its time; the window hears once when a batch of files has ended, and the
// output last put in place is kept for it.
TEST_F(BatchTest, TheBatchIsCountedWhileItRunsAndToldWhenItEnds) {
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); }));
    EXPECT_TRUE(window.batches().empty()) << "a start with nothing to convert is no batch";
    EXPECT_EQ(worker->batch_progress().known, 0);
    EXPECT_EQ(worker->latest_output(), "");

    fake.set_gate(false);
    worker->queue_files({"a.gif", "x.bad", "b.gif"});
    ASSERT_TRUE(wait_until([this] { return fake.count() == 1; }));
    BatchProgress during = worker->batch_progress();
    EXPECT_TRUE(during.running);
    EXPECT_EQ(during.done, 0);
    EXPECT_EQ(during.known, 3) << "the file in hand and the two waiting";
    worker->queue_files({"c.gif"});
    EXPECT_EQ(worker->batch_progress().known, 4);

    fake.set_gate(true);
    ASSERT_TRUE(wait_until([this] { return window.batches().size() == 1; }));
    const BatchProgress ended = window.batches()[0];
    EXPECT_FALSE(ended.running);
    EXPECT_EQ(ended.done, 4);
    EXPECT_EQ(ended.known, 4);
    EXPECT_EQ(ended.failed, 1);
    EXPECT_GE(ended.elapsed_ms, 0);
    EXPECT_GE(ended.last_ended_ms, 0);
    EXPECT_LE(ended.last_ended_ms, ended.elapsed_ms);
    // The bytes of the three PNG files, and of the GIF files they came from (the failed one gave none).
    EXPECT_EQ(ended.written, 3);
    EXPECT_EQ(ended.png_bytes, 3000);
    EXPECT_EQ(ended.gif_bytes, 1800);
    EXPECT_EQ(worker->latest_output(), "c.gif.png");
    // Once ended, its time stands still.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worker->batch_progress().elapsed_ms, ended.elapsed_ms);

    worker->queue_files({"d.gif"});
    ASSERT_TRUE(wait_until([this] { return window.batches().size() == 2; }));
    EXPECT_EQ(window.batches()[1].done, 1);
    EXPECT_EQ(window.batches()[1].failed, 0);
    EXPECT_EQ(window.batches()[1].png_bytes, 1000) << "each batch counts its own bytes";
    EXPECT_EQ(worker->latest_output(), "d.gif.png");
    // The run counts every batch: what a run without a display says at its end.
    const RunCounts run = worker->run_counts();
    EXPECT_EQ(summary_words(run, false),
              "4 files converted, 1 failed, 0 skipped, 4 PNG files written: 4.0 kB from 2.4 kB of GIF");
}

// The time left at the pace of the files done, as the window and the headless tool show it: once
// three files are done and a second has passed, rounded up to 5 s, 10 s or whole minutes, and
// counting down while the next file converts, but not below what the files after it take.
TEST(Pace, TheTimeLeftCountsDownWhileAFileConverts) {
    struct Case {
        const char *name;
        BatchPace pace;
        int64_t seconds;
    };
    const std::vector<Case> cases = {
        {"nothing done", {0, 10, 5000, -1}, -1},
        {"two files done", {2, 10, 30000, 30000}, -1},
        {"three files within a second", {3, 10, 900, 900}, -1},
        // 3 of 10 files in 30 s: 70 s more when the third ends.
        {"as the third file ends", {3, 10, 30000, 30000}, 70},
        {"... 6 s later: 64 s, in steps of 10 s", {3, 10, 36000, 30000}, 70},
        {"... 9 s later: 61 s", {3, 10, 39000, 30000}, 70},
        {"... 10 s later: the file's share is used up", {3, 10, 40000, 30000}, 60},
        {"... a long file holds the estimate, it does not grow", {3, 10, 90000, 30000}, 60},
        {"the last file counts down to the least step", {3, 4, 37000, 30000}, 5},
        {"the last file's share used up", {3, 4, 300000, 30000}, 5},
        {"all done", {4, 4, 30000, 30000}, 5},
        {"whole minutes above ten", {10, 100, 70000, 70000}, 660},
        {"without the end of the latest file: as it ends now", {5, 10, 20000, -1}, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seconds_left(c.pace), c.seconds);
    }
    EXPECT_EQ(seconds_taken(30), 1);
    EXPECT_EQ(seconds_taken(61400), 61);
    EXPECT_EQ(duration_words(45), "45 s");
    EXPECT_EQ(duration_words(180), "3 min");
    EXPECT_EQ(duration_words(200), "3 min 20 s");
    EXPECT_EQ(duration_words(7500), "2 h 5 min");
}

// The bytes of the closing line: two amounts in the unit of the larger, so that they compare at a
// glance, unless the smaller would show as 0.0 there.
TEST(Summary, TheClosingLineSaysTheBytesOnBothSides) {
    struct Case {
        int64_t png, gif;
        const char *shown;
    };
    const std::vector<Case> cases = {
        {1234567, 912345, "1.2 MB from 0.9 MB"},
        {999, 1, "999 bytes from 1 byte"},
        {1000, 400, "1.0 kB from 0.4 kB"},
        {999960, 10, "1.0 MB from 10 bytes"},
        {1500000, 40000, "1.5 MB from 40.0 kB"},
        {3000, 0, "3.0 kB from 0 bytes"},
        {2500000000000, 7100000000000, "2.5 TB from 7.1 TB"},
        {123456789, 98765, "123.5 MB from 0.1 MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        ShownBytes png, gif;
        shown_pair(c.png, c.gif, &png, &gif);
        EXPECT_EQ(bytes_words(png) + " from " + bytes_words(gif), c.shown);
    }
    RunCounts counts;
    counts.converted = 12;
    counts.recovered = 2;
    counts.failed = 1;
    counts.written = 14;
    counts.png_bytes = 1234567;
    counts.gif_bytes = 912345;
    EXPECT_EQ(summary_words(counts, false),
              "12 files converted (2 recovered), 1 failed, 0 skipped, 14 PNG files written: 1.2 MB from 0.9 MB of GIF");
    EXPECT_EQ(summary_words(counts, true), "dry run: 12 files would be converted (2 recovered), 1 would fail, 0 skipped, "
                                           "14 PNG files would be written from 912.3 kB of GIF");
    counts.written = 0;
    EXPECT_EQ(summary_words(counts, false), "12 files converted (2 recovered), 1 failed, 0 skipped, 0 PNG files written")
        << "no bytes where nothing was written";
}

TEST_F(BatchTest, SwitchesAreCopiedAtTheStartOfEachBatch) {
    worker->set_switches(window_switches(1, 0, 1, 0, 1, 1));
    fake.set_gate(false);
    worker->queue_files({"one.gif"});
    start();
    ASSERT_TRUE(wait_until([this] { return fake.count() == 1; }));

    // Changed while "one.gif" converts: "two.gif" joins the running batch and keeps its switches.
    worker->set_switches(window_switches(0, 1, 0, 1, 0, 0));
    worker->queue_files({"two.gif"});
    fake.set_gate(true);
    ASSERT_TRUE(wait_until([this] { return worker->idle() && fake.count() == 2; }));

    worker->queue_files({"three.gif"});
    ASSERT_TRUE(wait_until([this] { return fake.count() == 3; }));

    auto records = fake.snapshot();
    ConversionOptions first = window_switches(1, 0, 1, 0, 1, 1), second = window_switches(0, 1, 0, 1, 0, 0);
    EXPECT_TRUE(same_options(records[0].options, first));
    EXPECT_TRUE(same_options(records[1].options, first));
    EXPECT_TRUE(same_options(records[2].options, second));
}

TEST_F(BatchTest, MailboxKeepsOnlyTheLatestLineAsACopy) {
    window.take_on_repaint = false;
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); }));  // the worker is quiet now
    window.forget();

    StatusLine reported(Step::opening, "first.gif");
    worker->report_status(0, reported);
    reported = StatusLine(Step::writing, "first.png");
    worker->report_status(50, reported);
    reported.name = "changed by the caller";

    StatusLine line;
    ASSERT_TRUE(worker->take_status(line));
    EXPECT_EQ(trace(line), "Writing first.png");
    EXPECT_FALSE(worker->take_status(line)) << "taking empties the mailbox";

    // Progress only: the bar moves and a repaint is asked for, the line stays as shown.
    worker->report_progress(75);
    EXPECT_FALSE(worker->take_status(line));
    EXPECT_EQ(window.positions(), (std::vector<int>{0, 50, 75}));
    EXPECT_EQ(window.repaints(), 3);
}

TEST_F(BatchTest, StopWhileConvertingFinishesTheFileAndIgnoresLaterReports) {
    fake.set_gate(false);
    worker->queue_files({"one.gif", "two.gif", "three.gif"});
    start();
    ASSERT_TRUE(wait_until([this] { return fake.count() == 1; }));

    std::atomic<bool> stopped{false};
    std::thread closer([&] {
        worker->stop();
        stopped = true;
    });
    ASSERT_TRUE(wait_until([this] { return worker->stop_requested(); }));
    EXPECT_FALSE(stopped) << "the handshake must wait for the file in progress";
    window.forget();
    fake.set_gate(true);  // "Writing" and "Done." are reported now, after the stop request
    ASSERT_TRUE(wait_until([&] { return stopped.load(); }));
    closer.join();

    EXPECT_FALSE(worker->stop_requested());
    EXPECT_EQ(fake.count(), 1u);
    EXPECT_EQ(worker->files_processed(), 1);
    EXPECT_EQ(worker->gifs_converted(), 1);
    EXPECT_EQ(worker->queue_count(), 2) << "queued paths stay unconverted";
    EXPECT_TRUE(window.texts().empty());
    EXPECT_TRUE(window.positions().empty());
    StatusLine line;
    EXPECT_FALSE(worker->take_status(line));
}

TEST_F(BatchTest, StopWhileIdleIsAcknowledged) {
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); })) << "idle even with nothing queued";
    auto stopper = std::async(std::launch::async, [this] { worker->stop(); });
    ASSERT_EQ(stopper.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(worker->stop_requested());

    // After the acknowledgement nothing reaches the (possibly deleted) window.
    window.forget();
    worker->report_status(30, StatusLine(Step::opening, "late.gif"));
    EXPECT_EQ(window.repaints(), 0);
    EXPECT_TRUE(window.positions().empty());
}

TEST_F(BatchTest, SecondStopReturnsAtOnceAndAWorkerNeverStartedStopsAtOnce) {
    worker->stop();  // never started
    start();
    worker->stop();
    auto stopper = std::async(std::launch::async, [this] { worker->stop(); });
    ASSERT_EQ(stopper.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(worker->stop_requested());
}

// The timings the window relies on: the worker is idle about 200 ms after a batch, and a path queued
// while it idles is taken at once (it waits on its queue; the 100 ms look is only its time-out).
TEST_F(BatchTest, IdleAfterThePauseAndWakesForANewPath) {
    const auto started = std::chrono::steady_clock::now();
    start();
    ASSERT_TRUE(wait_until([this] { return worker->idle(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms) << "the pause comes first";
    worker->queue_files({"late.gif"});
    ASSERT_TRUE(wait_until([this] { return fake.count() == 1; }, 1000ms));
}

}  // namespace

// ---- the job line: jobs on a pool, finished in order -----------------------------------------------

namespace {

// "Stop" without closing: the files waiting are dropped and counted, the file in hand is finished and
// ends the batch, and the worker goes on with what arrives later.
TEST_F(BatchTest, DroppingTheWaitingFilesFinishesTheFileInHand) {
    fake.set_gate(false);
    worker->queue_files({"one.gif", "two.gif", "three.gif", "four.gif"});
    start();
    ASSERT_TRUE(wait_until([&] { return fake.count() == 1; }));
    EXPECT_EQ(worker->file_in_hand(), "one.gif");
    EXPECT_EQ(worker->drop_waiting(), 3);
    EXPECT_EQ(worker->queue_count(), 0);
    EXPECT_EQ(worker->files_waiting(), 1);  // the file in hand
    fake.set_gate(true);
    ASSERT_TRUE(wait_until([&] { return !window.batches().empty(); }));
    EXPECT_EQ(window.batches().back().done, 1);
    EXPECT_EQ(window.batches().back().known, 1);
    EXPECT_EQ(worker->file_in_hand(), "");
    EXPECT_EQ(worker->files_processed(), 1);

    worker->queue_files({"five.gif"});
    ASSERT_TRUE(wait_until([&] { return worker->files_processed() == 2; }));
    EXPECT_EQ(fake.paths(), std::vector<std::string>({"one.gif", "five.gif"}));
}

// A close that does not wait: the request returns while the file in hand goes on; the window hears
// once the worker has seen it, and stop() then only joins the thread, however often it is asked.
TEST_F(BatchTest, AStopRequestReturnsAtOnceAndTheWindowHearsOfItsAcknowledgement) {
    fake.set_gate(false);
    worker->queue_files({"one.gif", "two.gif"});
    start();
    ASSERT_TRUE(wait_until([&] { return fake.count() == 1; }));
    worker->request_stop();
    EXPECT_TRUE(worker->stop_requested());
    EXPECT_EQ(window.stopping.load(), 0);
    fake.set_gate(true);
    ASSERT_TRUE(wait_until([&] { return window.stopping.load() == 1; }));
    worker->request_stop();  // after the acknowledgement: nothing to ask for
    worker->stop();
    EXPECT_FALSE(worker->stop_requested());
    EXPECT_EQ(fake.count(), 1u);
    EXPECT_EQ(worker->queue_count(), 1);
}

// Where a file's outputs go: beside it, or below the output folder by its name, or, when the folders of
// dropped trees are kept, by its place in its tree.
TEST(OutputPlace, NamesTheOutputsOfEachFileBelowTheFolder) {
    const struct {
        const char *name;
        QueuedFile file;
        OutputPlace place;
        std::string want;
    } cases[] = {
        {"beside", {"/in/x.gif", "", nullptr}, {"", true}, ""},
        {"a file alone", {"/in/x.gif", "", nullptr}, {"/out", true}, "/out/x.gif"},
        {"a tree's file, kept", {"/in/photos/2019/x.gif", "photos/2019/x.gif", nullptr}, {"/out/", true},
         "/out/photos/2019/x.gif"},
        {"a tree's file, flat", {"/in/photos/2019/x.gif", "photos/2019/x.gif", nullptr}, {"/out", false}, "/out/x.gif"},
        {"the root folder", {"x.gif", "", nullptr}, {"/", true}, "/x.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(output_base_of(c.file, c.place), c.want);
    }
}

TEST_F(BatchTest, OutputsGoToTheFolderOfTheBatchMadeWhenMissing) {
    const std::string out = (fs::temp_directory_path() / "vantorel-out-XXXXXX").string();
    std::string made = out;
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    std::ofstream(made + "/a file") << "x";
    worker->set_output_place({made, true});
    worker->queue_found({{"/in/one.gif", "", nullptr}, {"/in/photos/2019/two.gif", "photos/2019/two.gif", nullptr},
                         {"/in/three.gif", "a file/three.gif", nullptr}});
    start();
    ASSERT_TRUE(wait_until([&] { return worker->files_processed() == 3; }));
    const std::vector<FakeConversion::Record> records = fake.snapshot();
    ASSERT_EQ(records.size(), 2u);  // the third never reached the converter
    EXPECT_EQ(records[0].output_base, made + "/one.gif");
    EXPECT_EQ(records[1].output_base, made + "/photos/2019/two.gif");
    EXPECT_TRUE(fs::is_directory(made + "/photos/2019"));
    // A folder that cannot be made fails its file, naming the folder.
    const BatchFailures failures = worker->failures();
    ASSERT_EQ(failures.count, 1);
    EXPECT_EQ(failures.kept[0].reason, "cannot create " + made + "/a file: Not a directory");

    worker->set_output_place({"", true});  // the next batch: beside the sources again
    worker->queue_files({"/in/four.gif"});
    ASSERT_TRUE(wait_until([&] { return worker->files_processed() == 4; }));
    EXPECT_EQ(fake.snapshot().back().output_base, "");
    fs::remove_all(made);
}

// An arrival that failed before any conversion (an address that could not be fetched) is a failed file
// of its batch in its place: its English reason for the lines on standard error, the window's words
// in the list. Skipped files are counted apart.
TEST_F(BatchTest, FailedArrivalsAndSkippedFilesAreCounted) {
    struct Words : Wording {
        std::string pattern(const char *english) const override { return std::string("<") + english + ">"; }
    } words;
    std::vector<std::string> heard;
    worker->set_failure_listener([&](const FailedFile &file) { heard.push_back(file.path + ": " + file.reason); });
    worker->set_wording(&words);
    auto why = std::make_shared<ArrivalFailure>(ArrivalFailure{"not a local file", "keine lokale Datei"});
    worker->queue_paths({{"a.gif", true, nullptr}, {"ftp://host/b.gif", true, why}, {"c.skip", true, nullptr}});
    start();
    ASSERT_TRUE(wait_until([&] { return !window.batches().empty(); }));
    const BatchProgress batch = window.batches().back();
    EXPECT_EQ(batch.done, 3);
    EXPECT_EQ(batch.failed, 1);
    EXPECT_EQ(batch.skipped, 1);
    EXPECT_EQ(fake.paths(), std::vector<std::string>({"a.gif", "c.skip"}));
    EXPECT_EQ(heard, std::vector<std::string>({"ftp://host/b.gif: not a local file"}));
    ASSERT_EQ(worker->failures().count, 1);
    EXPECT_EQ(worker->failures().kept[0].reason, "keine lokale Datei");
    EXPECT_EQ(worker->files_failed_in_run(), 1);
}

// A job of the line: its key, what it runs, what it holds once run, its weight.
JobLine::Job line_job(std::string key, std::function<void(ImageExecutor *)> run, std::function<void()> finish,
                      int64_t weight = 0, size_t held = 0) {
    JobLine::Job job;
    job.meeting_key = std::move(key);
    job.run = std::move(run);
    job.finish = std::move(finish);
    job.weight = weight;
    if (held > 0) job.held = [held] { return held; };
    return job;
}

// A gate that jobs wait at until it opens.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    void wait() {
        std::unique_lock<std::mutex> hold(lock);
        opened.wait(hold, [this] { return open; });
    }
    void let_through() {
        {
            std::lock_guard<std::mutex> hold(lock);
            open = true;
        }
        opened.notify_all();
    }
};

TEST(JobLine, FinishesInOrderAndRunsJobsThatMayMeetOneAfterTheOther) {
    for (const unsigned threads : {1u, 2u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::mutex lock;
        std::vector<int> finished;
        std::map<std::string, int> running;  // jobs of each key running now
        std::map<std::string, std::vector<int>> ran;  // the jobs of each key, in the order they ran
        bool met = false;
        {
            JobLine line(threads);
            for (int k = 0; k < 200; ++k) {
                const std::string key = "key" + std::to_string(k % 3);
                if (k % 17 == 5) {  // a job with nothing to run, finished in its place
                    line.add(line_job("", nullptr, [&, k] { finished.push_back(k); }));
                    continue;
                }
                // Weights that would reverse the order of each key's jobs if the key did not keep it.
                line.add(line_job(key,
                                  [&, key, k](ImageExecutor *) {
                                      {
                                          std::lock_guard<std::mutex> hold(lock);
                                          met = met || running[key] > 0;
                                          ++running[key];
                                          ran[key].push_back(k);
                                      }
                                      std::this_thread::sleep_for(std::chrono::microseconds(k % 7 * 50));
                                      std::lock_guard<std::mutex> hold(lock);
                                      --running[key];
                                  },
                                  [&, k] { finished.push_back(k); }, k));
            }
            line.finish();
        }
        std::vector<int> want(200);
        for (int k = 0; k < 200; ++k) want[size_t(k)] = k;
        EXPECT_EQ(finished, want);
        EXPECT_FALSE(met) << "two jobs of one key ran at once";
        for (const auto &[key, order] : ran) EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << key;
    }
}

// Of the jobs that may run, the heaviest starts first on more than one thread (a large file is not
// left to the end of a batch); on one thread, where the order cannot shorten the batch, they start in
// the order they were added. The lines finish in the order of the jobs either way.
TEST(JobLine, TheHeaviestJobStartsFirstOnMoreThanOneThread) {
    const int weights[] = {5, 1, 30, 7, 30, 2, 100, 0};
    for (const unsigned threads : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        Gate first_gate, other_gate;
        std::mutex lock;
        std::vector<int> started, finished;
        const auto started_count = [&] {
            std::lock_guard<std::mutex> hold(lock);
            return started.size();
        };
        {
            JobLine line(threads);
            // The first job holds a thread until every job is added; on two threads another holds the
            // second thread until the rest have started, so that they start one at a time.
            line.add(line_job("first", [&](ImageExecutor *) { first_gate.wait(); }, [&] { finished.push_back(-1); }));
            if (threads > 1)
                line.add(line_job("other", [&](ImageExecutor *) { other_gate.wait(); }, [&] { finished.push_back(-2); }));
            while (line.most_running() < threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (int k = 0; k < 8; ++k)
                line.add(line_job("key" + std::to_string(k),
                                  [&, k](ImageExecutor *) {
                                      std::lock_guard<std::mutex> hold(lock);
                                      started.push_back(k);
                                  },
                                  [&, k] { finished.push_back(k); }, weights[k]));
            first_gate.let_through();
            if (threads > 1) {
                while (started_count() < 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                other_gate.let_through();
            }
            line.finish();
        }
        if (threads > 1) {
            EXPECT_EQ(started, (std::vector<int>{6, 2, 4, 3, 0, 5, 1, 7})) << "heaviest first, equals in order";
            EXPECT_EQ(finished, (std::vector<int>{-1, -2, 0, 1, 2, 3, 4, 5, 6, 7}));
        } else {
            EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "in order";
            EXPECT_EQ(finished, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7}));
        }
    }
}

// While the first job is still running, the others run ahead of it as far as what they hold until
// their turn to finish allows: without a bound all of them, with a bound of one job's bytes only as
// many as there were threads to start them before the first one was done; the rest wait for the
// first to finish, and every job finishes in order.
TEST(JobLine, JobsRunAheadOfTheFinishingAsFarAsTheirBytesAllow) {
    const unsigned threads = 4;
    for (const size_t held_most : {JobLine::kHeldMost, size_t(1000)}) {
        SCOPED_TRACE(held_most);
        Gate gate;
        std::atomic<int> ran_ahead{0};
        std::atomic<bool> first_done{false};
        std::vector<int> finished;
        {
            JobLine line(threads, held_most);
            line.add(line_job("first",
                              [&](ImageExecutor *) {
                                  gate.wait();
                                  first_done = true;
                              },
                              [&] { finished.push_back(0); }));
            for (int k = 1; k <= 40; ++k)
                line.add(line_job("key" + std::to_string(k),
                                  [&](ImageExecutor *) {
                                      if (!first_done) ++ran_ahead;
                                  },
                                  [&, k] { finished.push_back(k); }, 0, 1000));
            if (held_most == JobLine::kHeldMost) {
                for (int wait = 0; wait < 5000 && ran_ahead < 40; ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                EXPECT_EQ(ran_ahead, 40);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // long enough for the others to start
                EXPECT_GE(ran_ahead, 1);
                EXPECT_LE(ran_ahead, int(threads) - 1);
            }
            gate.let_through();
            line.finish();
            if (held_most != JobLine::kHeldMost) {
                EXPECT_LE(line.most_held(), size_t(threads) * 1000);
            }
        }
        std::vector<int> want(41);
        for (int k = 0; k <= 40; ++k) want[size_t(k)] = k;
        EXPECT_EQ(finished, want);
    }
}

}  // namespace

// ---- folders: the walk and the arrivals that use it ------------------------------------------------

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchTree {
    std::string root;
    ScratchTree() {
        root = (fs::temp_directory_path() / "vantorel-tree-XXXXXX").string();
        if (mkdtemp(root.data()) == nullptr) std::abort();
    }
    ~ScratchTree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void file(const std::string &name) {
        fs::create_directories(fs::path(root + "/" + name).parent_path());
        std::ofstream(root + "/" + name) << "x";
    }
};

std::vector<std::string> walk(const std::string &root, std::vector<std::string> *failed = nullptr) {
    std::vector<std::string> found;
    walk_gif_files(
        root,
        [&](const std::string &path) {
            found.push_back(path);
            return true;
        },
        [&](const std::string &folder, int error) {
            if (failed != nullptr) failed->push_back(folder + ": " + std::strerror(error));
        });
    return found;
}

}  // namespace

TEST(GifTree, ListsTheGifFilesOfATreeInPathOrder) {
    ScratchTree tree;
    const std::string &r = tree.root;
    for (const char *name : {"b.gif", "a.GIF", "B.Gif", "notes.txt", "gif", "x.gif.bak", ".hidden.gif", "sub/z.gif",
                             "sub.x/y.gif", "sub0/w.gif", "sub/deeper/v.gif", "empty.gif/u.txt"})
        tree.file(name);
    fs::create_directory_symlink(r + "/sub", r + "/loop");           // a folder link: not entered
    fs::create_directory_symlink(r + "/sub", r + "/sub/again.gif");  // not a file either
    fs::create_symlink(r + "/b.gif", r + "/linked.gif");              // a link to a GIF file counts
    fs::create_symlink(r + "/missing.gif", r + "/dangling.gif");     // a link to nothing does not
    mkfifo((r + "/pipe.gif").c_str(), 0600);                         // not a regular file

    const std::vector<std::string> want = {r + "/.hidden.gif",        r + "/B.Gif",          r + "/a.GIF",
                                           r + "/b.gif",              r + "/linked.gif",     r + "/sub.x/y.gif",
                                           r + "/sub/deeper/v.gif",   r + "/sub/z.gif",      r + "/sub0/w.gif"};
    EXPECT_EQ(walk(r), want);
    EXPECT_EQ(walk(r + "/"), want);  // one '/' between the folder and the names, however it is named

    // A link named as the root is followed; the walk stops when asked; a missing root is a failure.
    EXPECT_EQ(walk(r + "/loop"), std::vector<std::string>({r + "/loop/deeper/v.gif", r + "/loop/z.gif"}));
    int seen = 0;
    EXPECT_FALSE(walk_gif_files(r, [&](const std::string &) { return ++seen < 2; }, [](const std::string &, int) {}));
    EXPECT_EQ(seen, 2);
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(walk_gif_files(r, [&](const std::string &) { return ++seen > 0; }, [](const std::string &, int) {}, &stop));
    EXPECT_EQ(seen, 2);
    std::vector<std::string> failed;
    EXPECT_TRUE(walk(r + "/none", &failed).empty());
    EXPECT_EQ(failed, std::vector<std::string>({r + "/none: No such file or directory"}));
}

TEST(Arrivals, FoldersBecomeTheirGifFilesAndEveryArrivalKeepsItsPlace) {
    ScratchTree tree;
    std::mutex lock;
    std::vector<std::string> queue;
    auto queued_paths = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return queue;
    };
    size_t first_big_slice = 0;  // the files of big/ in the first slice that holds any
    Arrivals arrivals([&](const std::vector<QueuedFile> &files) {
        std::lock_guard<std::mutex> hold(lock);
        for (const QueuedFile &file : files) queue.push_back(file.path);
        if (first_big_slice == 0)
            first_big_slice = size_t(std::count_if(files.begin(), files.end(), [](const QueuedFile &file) {
                return file.path.find("/big/") != std::string::npos;
            }));
    });
    const std::string &r = tree.root;
    // Enough files for several slices of the walk.
    std::vector<std::string> big;
    for (int k = 0; k < 700; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "big/%04d.gif", k);
        tree.file(name);
        big.push_back(r + "/" + name);
    }
    tree.file("small/b.gif");
    tree.file("small/a.gif");

    // Without a folder and with nothing ahead, an arrival is queued before the call returns.
    arrivals.add({"/p/one.gif", r + "/missing"});
    EXPECT_EQ(queued_paths(), std::vector<std::string>({"/p/one.gif", r + "/missing"}));

    arrivals.add({"/p/two.gif", r + "/big", "/p/three.gif"});
    arrivals.add({"/p/four.gif"});  // behind the folder being walked
    arrivals.add({r + "/small"});
    ASSERT_TRUE(wait_until([&] { return !arrivals.pending(); }));

    std::vector<std::string> want = {"/p/one.gif", r + "/missing", "/p/two.gif"};
    want.insert(want.end(), big.begin(), big.end());
    want.insert(want.end(), {"/p/three.gif", "/p/four.gif", r + "/small/a.gif", r + "/small/b.gif"});
    EXPECT_EQ(queued_paths(), want);
    // The walk hands its files out as it goes: the first of big/ are queued long before its end.
    EXPECT_GT(first_big_slice, 0u);
    EXPECT_LT(first_big_slice, big.size());
}

// A dropped folder's files keep their place in its tree, under the folder's name, for an output
// folder that keeps trees apart; a folder added without its sub-folders gives its own GIF files only.
TEST(Arrivals, FilesOfATreeKeepTheirPlaceInIt) {
    ScratchTree tree;
    const std::string &r = tree.root;
    for (const char *name : {"photos/a.gif", "photos/2019/b.gif", "photos/2019/deep/c.gif", "d.gif"}) tree.file(name);
    std::mutex lock;
    std::vector<QueuedFile> queue;
    Arrivals arrivals([&](const std::vector<QueuedFile> &files) {
        std::lock_guard<std::mutex> hold(lock);
        queue.insert(queue.end(), files.begin(), files.end());
    });
    arrivals.add_paths({{r + "/photos/", true, nullptr}, {r + "/d.gif", true, nullptr}, {r + "/photos", false, nullptr}});
    ASSERT_TRUE(wait_until([&] { return !arrivals.pending(); }));
    std::vector<std::string> got;
    for (const QueuedFile &file : queue) got.push_back(file.path + " | " + file.in_tree);
    EXPECT_EQ(got, std::vector<std::string>({r + "/photos/2019/b.gif | photos/2019/b.gif",
                                             r + "/photos/2019/deep/c.gif | photos/2019/deep/c.gif",
                                             r + "/photos/a.gif | photos/a.gif", r + "/d.gif | ",
                                             r + "/photos/a.gif | photos/a.gif"}));
}

// A folder whose tree holds no GIF file is said once it is walked, after the paths before it (a name
// that is no folder is queued as it is, to fail in its turn); the worker tells its listener and the
// window.
TEST(Arrivals, AFolderWithoutGifFilesIsSaid) {
    ScratchTree tree;
    const std::string &r = tree.root;
    tree.file("empty/below/notes.txt");
    tree.file("full/a.gif");
    std::mutex lock;
    std::vector<std::string> events;
    Arrivals arrivals(
        [&](const std::vector<QueuedFile> &files) {
            std::lock_guard<std::mutex> hold(lock);
            for (const QueuedFile &file : files) events.push_back(file.path);
        },
        [&](const std::string &folder) {
            std::lock_guard<std::mutex> hold(lock);
            events.push_back("empty: " + folder);
        });
    arrivals.add({"/p/one.gif", r + "/empty", r + "/full", r + "/missing"});
    ASSERT_TRUE(wait_until([&] { return !arrivals.pending(); }));
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(events, std::vector<std::string>(
                          {"/p/one.gif", "empty: " + r + "/empty", r + "/full/a.gif", r + "/missing"}));
}

TEST_F(BatchTest, AFolderWithoutGifFilesIsANoteAndAStatusLine) {
    ScratchTree tree;
    tree.file("empty/notes.txt");
    std::mutex heard_lock;
    std::vector<std::string> heard;
    worker->set_failure_listener([&](const FailedFile &file) {
        std::lock_guard<std::mutex> hold(heard_lock);
        heard.push_back(file.path + ": " + file.reason);
    });
    start();
    worker->queue_arrival({tree.root + "/empty"});
    const std::string line = "No GIF file in " + tree.root + "/empty";
    ASSERT_TRUE(wait_until([&] {
        const std::vector<std::string> texts = window.texts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }));
    std::lock_guard<std::mutex> hold(heard_lock);
    EXPECT_EQ(heard, std::vector<std::string>({tree.root + "/empty: note: no GIF file in this folder or below it"}));
    EXPECT_EQ(worker->files_failed(), 0);
}

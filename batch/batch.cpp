/*
 * Converts queued GIF files one after another on a worker thread and keeps the counts, failures
 * and status lines that other threads read. Paths are queued directly or handed over by the folder
 * walk; run() takes them one by one, works out where the output goes, calls the conversion
 * function and books the result under the queue lock. Each batch works from one copy of the
 * switches and output place, taken as it begins. Status flows the other way, through a mailbox of
 * one line that the window empties with take_status(). To close, the worker itself clears the stop
 * flag, and then stop() joins the thread.
 */
#include "batch.h"

#include <chrono>
#include <new>

#include "folders.h"
#include "gif_tree.h"

namespace {

// Bounds both waits of the worker, the one for arrivals inside a batch and the idle one between
// batches.
constexpr auto kIdleLook = std::chrono::milliseconds(100);
constexpr auto kBatchPause = std::chrono::milliseconds(200);
constexpr auto kStopLook = std::chrono::milliseconds(100);

}  // namespace

FileResult convert_with_driver(const char *path, const ConversionOptions &options, const ConversionTarget &target) {
    return convert_file(path, options, target, target.output_base);
}

// Empty means the outputs go beside the source. Otherwise the base keeps the source's own file
// name: folder "/out/" and path "/in/a.gif" give "/out/a.gif", or "/out/photos/a.gif" when trees
// are kept and in_tree is "photos/a.gif".
std::string output_base_of(const QueuedFile &file, const OutputPlace &place) {
    if (place.folder.empty()) return "";
    const std::string folder = without_trailing_slashes(place.folder);
    // A path without a slash works too: rfind gives npos, npos + 1 wraps to 0, and substr(0) is
    // the whole path.
    const std::string below =
        place.keep_trees && !file.in_tree.empty() ? file.in_tree : file.path.substr(file.path.rfind('/') + 1);
    // The root folder is reduced to nothing, since the joining slash already stands for it: "/"
    // and "a.gif" give "/a.gif", not "//a.gif".
    return (folder == "/" ? "" : folder) + "/" + below;
}

// Works on its own copy and replaces the whole of read, so reading options set by the caller do
// not reach the batch; the other switches pass through unchanged.
ConversionOptions window_reading(ConversionOptions switches) {
    switches.read = ReadOptions{};
    switches.read.recover_damaged = 1;
    switches.read.skip_plain_text = 0;
    return switches;
}

// The window's reporter: every step the status line says goes through the mailbox, the bar's alone
// moves the bar, and an output in place is the latest output.
class ConversionWorker::WindowReporter : public Reporter {
public:
    explicit WindowReporter(ConversionWorker &worker) : m_worker(worker) {}
    // The percentage of a written step is dropped: such a step records the output's name, without
    // moving the bar or asking for a repaint.
    void status(Step step, int percent, const std::string &name) override {
        if (step == Step::progress)
            m_worker.report_progress(percent);
        else if (step == Step::written)
            m_worker.note_output(name);
        else
            m_worker.report_status(percent, StatusLine(step, name));
    }
    void earlier_outputs(int percent, const EarlierOutputs &earlier) override {
        m_worker.report_status(percent, StatusLine(earlier));
    }

private:
    ConversionWorker &m_worker;
};

ConversionWorker::ConversionWorker(ConvertFunction convert, unsigned helpers)
    : m_convert(std::move(convert)),
      m_pool(helpers),
      m_arrivals([this](const std::vector<QueuedFile> &files) { queue_found(files); },
                 [this](const std::string &folder) { note_empty_folder(folder); }) {}

// The worker goes first, then the walk, both while every member still exists: the walk's callbacks
// use the queue, its lock and the status mailbox.
ConversionWorker::~ConversionWorker() {
    stop();
    m_arrivals.stop();
}

// The whole list goes in under one hold of the lock, so paths of another arrival cannot land in
// the middle of it. The lock is released before the notification, so a woken worker does not run
// straight into it.
void ConversionWorker::queue_files(const std::vector<std::string> &paths) {
    {
        std::lock_guard<std::mutex> hold(m_queue_lock);
        for (const std::string &path : paths) m_queue.push_back({path, "", nullptr});
    }
    m_queue_changed.notify_all();
}

void ConversionWorker::queue_found(const std::vector<QueuedFile> &files) {
    {
        std::lock_guard<std::mutex> hold(m_queue_lock);
        m_queue.insert(m_queue.end(), files.begin(), files.end());
    }
    m_queue_changed.notify_all();
}

void ConversionWorker::queue_arrival(const std::vector<std::string> &paths) { m_arrivals.add(paths); }

void ConversionWorker::queue_paths(const std::vector<ArrivingPath> &paths) { m_arrivals.add_paths(paths); }

int ConversionWorker::queue_count() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    return static_cast<int>(m_queue.size());
}

// take_next_file() moves a file from the queue into in_hand under this same lock, so it is counted
// once at every moment: three queued files are 3 + 0 before the first is taken and 2 + 1 after.
int ConversionWorker::files_waiting() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    return static_cast<int>(m_queue.size()) + m_batch.in_hand;
}

std::vector<std::string> ConversionWorker::queued_paths() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    std::vector<std::string> paths;
    paths.reserve(m_queue.size());
    for (const QueuedFile &file : m_queue) paths.push_back(file.path);
    return paths;
}

// The announced count is read before the walk. An arrival hands over its paths and then calls
// arrival_ended(), so once the count reads 0 those paths have already been passed on.
bool ConversionWorker::arrivals_pending() const { return m_arrivals_announced.load() > 0 || m_arrivals.pending(); }

void ConversionWorker::arrival_began() { m_arrivals_announced.fetch_add(1); }

void ConversionWorker::arrival_ended() {
    m_arrivals_announced.fetch_sub(1);
    m_queue_changed.notify_all();
}

void ConversionWorker::stop_arrivals() { m_arrivals.stop(); }

// The count returned covers the queue alone, neither the file in hand nor what the walk had yet to
// deliver.
int ConversionWorker::drop_waiting() {
    // The walk first, so that it queues nothing after the queue has been emptied.
    m_arrivals.stop();
    std::deque<QueuedFile> dropped;  // released outside the lock
    {
        std::lock_guard<std::mutex> hold(m_queue_lock);
        // A swap keeps the lock for a moment only, however long the queue is.
        std::swap(dropped, m_queue);
    }
    return static_cast<int>(dropped.size());
}

std::string ConversionWorker::file_in_hand() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    return m_batch.in_hand_path;
}

void ConversionWorker::set_switches(const ConversionOptions &switches) {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    m_switches = switches;
}

ConversionOptions ConversionWorker::switches() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    return m_switches;
}

void ConversionWorker::set_output_place(const OutputPlace &place) {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    m_place = place;
}

OutputPlace ConversionWorker::output_place() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    return m_place;
}

void ConversionWorker::start(StatusWindow *window) {
    {
        std::lock_guard<std::mutex> hold(m_queue_lock);
        if (m_thread_started) return;
        m_thread_started = true;
    }
    // Stored before the thread is created because run() calls the window at once, without a null
    // test; window must therefore not be null.
    m_window.store(window);
    m_thread = std::thread([this] { run(); });
}

void ConversionWorker::request_stop() {
    if (!m_thread.joinable()) return;
    {
        // Under the lock of the acknowledgement, so that a worker that has acknowledged is not asked again.
        std::lock_guard<std::mutex> hold(m_stop_lock);
        // A request made after the acknowledgement would set the flag again with no worker left to
        // clear it, and stop() would wait for ever.
        if (m_stopped.load()) return;
        m_stop_requested.store(1);
    }
    m_queue_changed.notify_all();
}

void ConversionWorker::stop() {
    if (!m_thread.joinable()) return;
    request_stop();
    {
        // The flag is tested under the lock that the worker holds while clearing it, so the change
        // cannot slip in between the test and the wait.
        std::unique_lock<std::mutex> hold(m_stop_lock);
        while (m_stop_requested.load() != 0) m_stop_acknowledged.wait_for(hold, kStopLook);
    }
    // The acknowledgement comes shortly before run() returns, and the join covers that rest. It
    // also leaves the thread unjoinable, which is what makes a later stop() return at its first
    // line.
    m_thread.join();
}

// Taking the file and marking it in hand happen under one hold of the lock, so no reader sees the
// file in neither place. The path is copied because run() later moves it out of the returned file.
std::optional<QueuedFile> ConversionWorker::take_next_file() {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    if (m_queue.empty()) return std::nullopt;
    QueuedFile file = std::move(m_queue.front());
    m_queue.pop_front();
    m_batch.in_hand = 1;
    m_batch.in_hand_path = file.path;
    return file;
}

// All figures come from one hold of the lock, so they agree. With 4 done, 1 in hand and 5 queued,
// known is 10 while the batch runs; after it has ended, known is just done.
BatchProgress ConversionWorker::batch_progress() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    BatchProgress progress;
    progress.done = m_batch.done;
    progress.failed = m_batch.failed;
    progress.recovered = m_batch.recovered;
    progress.skipped = m_batch.skipped;
    progress.number = m_batch.number;
    progress.running = m_batch.running;
    // Files queued after a batch has ended belong to the next one.
    progress.known = m_batch.done + (m_batch.running ? m_batch.in_hand + static_cast<int32_t>(m_queue.size()) : 0);
    // Before the first batch both times are still the default time point, so elapsed_ms comes out
    // as 0.
    const auto until = m_batch.running ? std::chrono::steady_clock::now() : m_batch.ended;
    progress.elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - m_batch.began).count();
    // Until a file has ended, last_ended is a default time point with no relation to began, so the
    // field keeps its -1.
    if (m_batch.done > 0)
        progress.last_ended_ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_batch.last_ended - m_batch.began).count();
    progress.written = m_batch.bytes.written;
    progress.png_bytes = m_batch.bytes.png_bytes;
    progress.gif_bytes = m_batch.bytes.gif_bytes;
    return progress;
}

RunCounts ConversionWorker::run_counts() const {
    std::lock_guard<std::mutex> hold(m_queue_lock);
    return m_run;
}

BatchPace pace_of(const BatchProgress &batch) {
    return BatchPace{batch.done, batch.known, batch.elapsed_ms, batch.last_ended_ms};
}

std::string ConversionWorker::latest_output() const {
    std::lock_guard<std::mutex> hold(m_output_lock);
    return m_latest_output;
}

void ConversionWorker::note_output(const std::string &name) {
    std::lock_guard<std::mutex> hold(m_output_lock);
    m_latest_output = name;
}

void ConversionWorker::request_status_repaint() {
    // Loaded once into a local, so the pointer tested is the pointer called even if the worker
    // clears m_window in between. It is null before start() and after the stop.
    StatusWindow *window = m_window.load();
    if (window != nullptr) window->request_repaint();
}

void ConversionWorker::report_status(int percent, const StatusLine &line) {
    if (m_stop_requested.load() != 0) return;
    {
        StatusLine copy(line);  // made outside the lock: the lock covers only the swap
        std::lock_guard<std::mutex> hold(m_status_lock);
        // Stored before report_progress() asks for the repaint, so the repaint finds the new line.
        // A line the window has not collected yet is overwritten: it sees the latest, not each
        // one.
        m_pending_status = std::move(copy);
    }
    report_progress(percent);
}

void ConversionWorker::report_progress(int percent) {
    if (m_stop_requested.load() != 0) return;
    request_status_repaint();
    StatusWindow *window = m_window.load();
    if (window != nullptr) window->set_progress_position(percent);
}

// When nothing is pending, line is left as it was.
bool ConversionWorker::take_status(StatusLine &line) {
    std::lock_guard<std::mutex> hold(m_status_lock);
    if (!m_pending_status) return false;
    line = std::move(*m_pending_status);
    // Moving out of the optional does not empty it; without the reset the next call would return
    // true again with a moved-from line.
    m_pending_status.reset();
    return true;
}

BatchFailures ConversionWorker::failures() const {
    std::lock_guard<std::mutex> hold(m_failures_lock);
    return m_failures;
}

BatchFailures ConversionWorker::recovered() const {
    std::lock_guard<std::mutex> hold(m_failures_lock);
    return m_recovered;
}

// No lock covers the listener, though both the worker and the walking thread read it.
void ConversionWorker::set_failure_listener(std::function<void(const FailedFile &file)> listener) {
    m_failure_listener = std::move(listener);
}

// A folder named or dropped whose tree holds no GIF file: no failure, but said (on the walking thread)
// to the listener, as the headless tool says it, and on the status line.
void ConversionWorker::note_empty_folder(const std::string &folder) {
    try {
        if (m_failure_listener) m_failure_listener(FailedFile{folder, "note: no GIF file in this folder or below it"});
        report_status(0, StatusLine(StatusLine::Kind::empty_folder, folder));
    } catch (const std::bad_alloc &) {  // the note goes; nothing else depends on it
    }
}

// Locals are destroyed in reverse order, so the lock is released first and the old lists, up to
// 10000 entries each, are freed after it. The counters of the whole run are left alone.
void ConversionWorker::forget_failures() {
    BatchFailures gone, gone_recovered;  // released outside the lock
    std::lock_guard<std::mutex> hold(m_failures_lock);
    std::swap(gone, m_failures);
    std::swap(gone_recovered, m_recovered);
    m_files_failed.store(0);
    m_files_recovered.store(0);
}

// The reason is worded twice: the listener is told in English, then the text is replaced by the
// window's wording, if one is set, before the entry is kept. The listener call must stay ahead of
// that replacement.
void ConversionWorker::note_failure(std::string path, const FileFailure &reason, bool recovered) {
    // The macro returns the literal unchanged and only marks it for Qt's translation tools, so one
    // string serves as the English text and as the key given to pattern().
    const char *not_converted = QT_TRANSLATE_NOOP("FailureText", "not converted");
    FailedFile file{std::move(path), failure_text(reason)};
    if (file.reason.empty()) file.reason = not_converted;
    if (m_failure_listener) m_failure_listener(file);
    if (m_wording != nullptr) {
        file.reason = failure_text(reason, *m_wording);
        if (file.reason.empty()) file.reason = m_wording->pattern(not_converted);
    }
    keep_failure(std::move(file), recovered);
}

// Both wordings come ready-made with the failure, so nothing is worded here; the order is that of
// note_failure(), the listener first.
void ConversionWorker::note_arrival_failure(std::string path, const ArrivalFailure &failure) {
    FailedFile file{std::move(path), failure.english};
    if (m_failure_listener) m_failure_listener(file);
    if (m_wording != nullptr) file.reason = failure.shown;
    keep_failure(std::move(file), false);
}

void ConversionWorker::keep_failure(FailedFile file, bool recovered) {
    (recovered ? m_files_recovered_in_run : m_files_failed_in_run).fetch_add(1);
    std::lock_guard<std::mutex> hold(m_failures_lock);
    BatchFailures &list = recovered ? m_recovered : m_failures;
    // Beyond the limit an entry is dropped but still counted: after 10001 failures count is 10001
    // and kept holds 10000.
    if (list.kept.size() < size_t(BatchFailures::kKept)) list.kept.push_back(std::move(file));
    ++list.count;
    (recovered ? m_files_recovered : m_files_failed).store(list.count);
}

// Failing to make the output folder is returned as a failed result, without calling the converter.
// A dry run makes no folders.
FileResult ConversionWorker::convert_queued(const QueuedFile &file, const ConversionOptions &options,
                                            const OutputPlace &place, ConversionTarget &target) {
    const std::string base = output_base_of(file, place);
    if (!base.empty() && options.dry_run == 0) {
        // The folders of an output are made as the headless tool makes them for -o.
        const std::string folder = base.substr(0, base.rfind('/'));
        // For a base such as "/a.gif" the part before the last slash is empty, which here means
        // the root.
        if (const int error = make_folders(folder.empty() ? "/" : folder, 0777)) {
            FileResult result;
            result.outcome = FileOutcome::output_failed;
            result.reason.kind = Failure::output_not_created;
            result.reason.name = folder;
            result.reason.error = error;
            return result;
        }
    }
    target.output_base = base.empty() ? nullptr : base.c_str();
    FileResult result = m_convert(file.path.c_str(), options, target);
    // The pointer leads into the local base, which ends with this function, while target lives on
    // for the next file. If the converter throws, run() clears it instead.
    target.output_base = nullptr;
    return result;
}

void ConversionWorker::run() {
    m_window.load()->set_progress_range(0, 100);
    WindowReporter reporter(*this);
    ConversionTarget target{reporter, m_outputs, &m_pool, &m_memory};

    while (m_stop_requested.load() == 0) {
        // A batch: the switches are taken once, so files that arrive during it share them.
        // The failures shown are those of the batch: they start again with it.
        const ConversionOptions options = window_reading(switches());
        const OutputPlace place = output_place();
        forget_failures();
        // Stays false when the worker finds nothing to take, for instance when started with an
        // empty queue; such a batch gets a number but is not announced to the window.
        bool any_file = false;
        {
            std::lock_guard<std::mutex> hold(m_queue_lock);
            // The number is carried across the reset, which sets everything else in the batch
            // state back to its defaults.
            const int32_t number = m_batch.number + 1;
            m_batch = BatchState{};
            m_batch.number = number;
            m_batch.running = true;
            m_batch.began = std::chrono::steady_clock::now();
        }
        while (m_stop_requested.load() == 0) {
            std::optional<QueuedFile> file = take_next_file();
            if (!file) {
                // A folder still being walked, an address still being fetched: the files they have yet
                // to give belong to this batch.
                if (!arrivals_pending()) break;
                std::unique_lock<std::mutex> hold(m_queue_lock);
                // The end of a walk is not part of the condition, so the wait is bounded: at the
                // latest after 100 ms the loop looks at the queue and at arrivals_pending() again.
                m_queue_changed.wait_for(hold, kIdleLook,
                                         [this] { return !m_queue.empty() || m_stop_requested.load() != 0; });
                continue;
            }
            any_file = true;
            request_status_repaint();
            // The failed flag starts as true for the branch of an arrival that failed before
            // conversion, which never sets it; the other branch overwrites it from the outcome.
            bool file_failed = true, file_recovered = false, file_skipped = false;
            RunCounts bytes;
            if (file->failure != nullptr) {
                note_arrival_failure(std::move(file->path), *file->failure);
            } else {
                FileResult result;
                try {
                    result = convert_queued(*file, options, place, target);
                } catch (...) {  // the driver fails a file whose memory runs out; this is the last net
                    target.output_base = nullptr;
                    result.outcome = FileOutcome::output_failed;
                    result.reason.kind = Failure::out_of_memory;
                }
                // The note goes out before note_failure(), which takes the path away by move.
                if (!result.note.empty() && m_failure_listener)
                    m_failure_listener(FailedFile{file->path, "note: " + result.note});
                file_failed = failed(result.outcome);
                file_recovered = result.outcome == FileOutcome::recovered;
                file_skipped = result.outcome == FileOutcome::skipped;
                bytes.written = result.written;
                add_bytes(bytes, result);
                if (file_failed || file_recovered) note_failure(std::move(file->path), result.reason, file_recovered);
            }
            m_files_processed.fetch_add(1);
            {
                // Done rises and in_hand falls under one hold, so the total stays put: 3 done, 1
                // in hand and 2 queued make 6, and so do 4, 0 and 2.
                std::lock_guard<std::mutex> hold(m_queue_lock);
                ++m_batch.done;
                if (file_failed) ++m_batch.failed;
                if (file_recovered) ++m_batch.recovered;
                if (file_skipped) ++m_batch.skipped;
                m_batch.in_hand = 0;
                m_batch.in_hand_path.clear();
                m_batch.last_ended = std::chrono::steady_clock::now();
                for (RunCounts *counts : {&m_batch.bytes, &m_run}) {
                    counts->written += bytes.written;
                    counts->png_bytes += bytes.png_bytes;
                    counts->gif_bytes += bytes.gif_bytes;
                }
                m_run.failed += file_failed ? 1 : 0;
                m_run.recovered += file_recovered ? 1 : 0;
                m_run.skipped += file_skipped ? 1 : 0;
                m_run.converted += !file_failed && !file_skipped ? 1 : 0;
            }
            request_status_repaint();
            // Besides replacing the file's last step, this sends the bar back to 0 for the next
            // file.
            report_status(0, StatusLine(StatusLine::Kind::idle));
            m_gifs_converted.fetch_add(1);
        }
        {
            std::lock_guard<std::mutex> hold(m_queue_lock);
            m_batch.running = false;
            m_batch.in_hand = 0;
            m_batch.in_hand_path.clear();
            // From here batch_progress() measures up to this moment, so the elapsed time stands
            // still and leaves out the pause below.
            m_batch.ended = std::chrono::steady_clock::now();
        }

        // The pause is kept whole: a close during it completes once it is over.
        std::this_thread::sleep_for(kBatchPause);
        request_status_repaint();
        if (any_file && m_stop_requested.load() == 0) {
            StatusWindow *window = m_window.load();
            if (window != nullptr) window->batch_ended(batch_progress());
        }
        m_idle.store(1);

        // Idle: a new path or a stop wakes the worker at once, and it looks anyway every 100 ms.
        std::unique_lock<std::mutex> hold(m_queue_lock);
        while (m_stop_requested.load() == 0 && m_queue.empty()) m_queue_changed.wait_for(hold, kIdleLook);
    }

    // The window may be deleted once the stop is acknowledged: nothing may reach it after that.
    if (StatusWindow *window = m_window.load()) window->worker_stopping();
    // Cleared before the acknowledgement, because the stop flag that silences reports goes back to
    // 0 just below; from then on it is the null pointer that keeps a late report, such as one from
    // the walking thread, from the window.
    m_window.store(nullptr);
    {
        // Both flags change under one hold, so request_stop() finds either a worker that can still
        // answer or one marked as stopped, not a state in between.
        std::lock_guard<std::mutex> hold(m_stop_lock);
        m_stopped.store(true);
        m_stop_requested.store(0);
    }
    m_stop_acknowledged.notify_all();
}

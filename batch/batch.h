// The conversion queue and the worker thread that drains it, with the status channel to the window.
// Plain C++: the window is reached only through the StatusWindow interface, whose calls never wait
// for the UI thread.
//
// One ConversionWorker holds everything a run of the window program shares between its threads: the
// queue and its lock, the walk of dropped folders, the stop handshake, the counters, the status
// mailbox and its lock, the failed files of the batch and their lock, the switches of the next batch,
// and the record of the outputs written. No two of the locks are ever held together.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "arrivals.h"
#include "conversion_options.h"
#include "convert.h"
#include "pace.h"
#include "summary.h"
#include "task_pool.h"

// A file that failed: its path and why, in the words users read (failure_text).
struct FailedFile {
    std::string path;
    std::string reason;
};

// The files of one batch that failed (or, in a list of their own, that were recovered). All are
// counted; the first kKept are kept with their reasons, so a batch of a million failures holds no more
// than one of ten thousand (a few megabytes).
struct BatchFailures {
    static constexpr int32_t kKept = 10000;
    int32_t count = 0;             // files of the batch that failed
    std::vector<FailedFile> kept;  // the first kKept of them, in the order they failed
};

// The batch in hand, or the latest one once it has ended: what the window shows of the whole batch.
struct BatchProgress {
    int32_t done = 0;        // files of the batch finished, converted or failed
    int32_t failed = 0;      // of them, the files that failed
    int32_t recovered = 0;   // of them, the files recovered (damaged, every readable image written)
    int32_t skipped = 0;     // of them, the files skipped because an output name existed
    int32_t known = 0;       // done, the file in hand and the files waiting in the queue
    bool running = false;    // a batch is in hand (false before the first and once one has ended)
    int64_t elapsed_ms = 0;  // since the batch began, until it ended
    int64_t last_ended_ms = -1;  // since the batch began, when its latest file ended (-1: at elapsed_ms)
    int32_t number = 0;      // the batches begun in this run, this one included (0: none yet)
    int64_t written = 0;     // PNG files put in place
    int64_t png_bytes = 0;   // their bytes
    int64_t gif_bytes = 0;   // the bytes of the GIF files they were made from
};

// What the window's status line says, as the worker reports it: a step of the file in hand with the
// name it concerns, or a state of the worker's own. The worker words none of them; the window does,
// in its language (ui/status_texts.h).
struct StatusLine {
    enum class Kind {
        step,             // a step of the driver (reporter.h): step, and name as the step says
        earlier_outputs,  // what became of the outputs an earlier conversion left: earlier
        idle,             // a file is finished, and the worker goes on to the next or waits
        empty_folder,     // a folder named or dropped holds no GIF file in its tree; name: the folder
    };
    StatusLine() = default;  // idle
    explicit StatusLine(Kind kind_, std::string name_ = "") : kind(kind_), name(std::move(name_)) {}
    StatusLine(Step step_, std::string name_) : kind(Kind::step), name(std::move(name_)), step(step_) {}
    explicit StatusLine(EarlierOutputs earlier_) : kind(Kind::earlier_outputs), earlier(std::move(earlier_)) {}

    Kind kind = Kind::idle;
    std::string name;
    Step step = Step::opening;  // of Kind::step
    EarlierOutputs earlier;     // of Kind::earlier_outputs
};

// The estimate of the time the rest of batch takes (pace.h).
BatchPace pace_of(const BatchProgress &batch);

// What the worker needs of the main window. Implementations post to the UI thread and return at once.
// The calls come several times per file; a window shows their latest state at its own repaint rate,
// so that its work does not grow with the number of files.
class StatusWindow {
public:
    virtual ~StatusWindow() = default;
    virtual void request_repaint() = 0;  // the window refreshes its texts soon
    virtual void set_progress_range(int low, int high) = 0;
    virtual void set_progress_position(int percent) = 0;
    // A batch of at least one file has ended (after the worker's pause): what became of it.
    virtual void batch_ended(const BatchProgress &batch) { (void)batch; }
    // The worker has seen the stop asked for and is ending: the last call it makes, after which
    // stop() returns at once. The window may be gone as soon as stop() has returned.
    virtual void worker_stopping() {}
};

// Where a batch's outputs go: beside each GIF (folder empty), or into folder, made when missing, with
// each output named after its source's name (the headless tool's -o); with keep_trees, a file found in
// a dropped folder's tree keeps that tree's name and its place in it below folder (-r -o), so that
// two trees never merge: photos/2019/x.gif gives FOLDER/photos/2019/x.png.
struct OutputPlace {
    std::string folder;
    bool keep_trees = true;
};

// The naming base of file's outputs (convert_file's output_base) in place, or empty for beside it.
std::string output_base_of(const QueuedFile &file, const OutputPlace &place);

// The per-file work: convert_file in the program, a stand-in in tests.
using ConvertFunction =
    std::function<FileResult(const char *path, const ConversionOptions &options, const ConversionTarget &target)>;
FileResult convert_with_driver(const char *path, const ConversionOptions &options, const ConversionTarget &target);

// The window's reading rule for a batch: damaged files give what was read before the damage, a plain
// text extension ends the reading, the default pixel budget.
ConversionOptions window_reading(ConversionOptions switches);

// Converts the paths of its queue one file at a time, on a thread of its own that start() begins; the
// images of each file are written on every processor (the worker thread and a pool of helpers).
// The switches and the place of the outputs are taken once per batch (a run of files between two idle
// moments) from the last set_switches() and set_output_place() values.
class ConversionWorker {
public:
    // helpers: threads that help write the images of a file (default: one fewer than processors).
    explicit ConversionWorker(ConvertFunction convert = convert_with_driver, unsigned helpers = processor_count() - 1);
    ~ConversionWorker();  // stop(), then the walk of folders ends
    ConversionWorker(const ConversionWorker &) = delete;
    ConversionWorker &operator=(const ConversionWorker &) = delete;

    // ---- the queue (any thread) ------------------------------------------------------------------
    // Appends all paths of one arrival as one unit. No path is checked.
    void queue_files(const std::vector<std::string> &paths);
    void queue_found(const std::vector<QueuedFile> &files);
    // The same, with a folder standing for the GIF files of its tree (walked on a thread of its own).
    void queue_arrival(const std::vector<std::string> &paths);
    // The same, each folder with or without its sub-folders, and arrivals that failed before any
    // conversion in their places (each counts as a failed file of its batch).
    void queue_paths(const std::vector<ArrivingPath> &paths);
    int queue_count() const;
    // The files still to do: those queued and the one being converted.
    int files_waiting() const;
    std::vector<std::string> queued_paths() const;
    // True while some arrival still has paths to queue (a folder is being walked, or an arrival
    // announced with arrival_began has not ended).
    bool arrivals_pending() const;
    // An arrival on its way that is not queued yet (an address being fetched): the batch waits for it
    // as it waits for a folder being walked. Each arrival_began is matched by one arrival_ended, once
    // its paths are queued (or it has come to nothing).
    void arrival_began();
    void arrival_ended();
    // True while a folder is being walked.
    bool walk_pending() const { return m_arrivals.pending(); }
    // Drops what the walk has not queued yet and ends the walk.
    void stop_arrivals();
    // Stop without closing: the files waiting and what the walk has not queued yet are dropped; the file
    // in hand is finished, and the batch ends with it. The files dropped from the queue.
    int drop_waiting();
    // The file being converted (as it was queued), or empty between files.
    std::string file_in_hand() const;

    // ---- the switches ----------------------------------------------------------------------------
    // The window's check boxes (each 0, 1 or 2: a box left half-set reaches the engine as the 2 it
    // shows; the engine tests each switch for non-zero). The next batch starts with them.
    void set_switches(const ConversionOptions &switches);
    ConversionOptions switches() const;
    // Where the next batch's outputs go.
    void set_output_place(const OutputPlace &place);
    OutputPlace output_place() const;

    // ---- the thread ------------------------------------------------------------------------------
    // Starts the thread, once; window receives the status until the stop is acknowledged.
    void start(StatusWindow *window);
    // The close handshake: asks the worker to stop and waits, in steps of 100 ms, until it
    // acknowledges (it finishes the file in hand first); then joins it. Returns at once when the worker
    // never started or has already stopped, so a second close cannot hang the UI thread.
    void stop();
    // Asks the worker to stop and returns at once; the window hears of the acknowledgement through
    // StatusWindow::worker_stopping, and stop() then only joins the thread.
    void request_stop();
    bool stop_requested() const { return m_stop_requested.load() != 0; }
    // True once the worker has drained the queue (after its pause); never false again.
    bool idle() const { return m_idle.load() != 0; }

    // ---- the counters ----------------------------------------------------------------------------
    int32_t files_processed() const { return m_files_processed.load(); }
    // The persistent count over all runs: the application loads it before the start and saves it at
    // the end; the worker adds 1 for every file it takes from the queue, as it does to files_processed.
    int32_t gifs_converted() const { return m_gifs_converted.load(); }
    void set_gifs_converted(int32_t count) { m_gifs_converted.store(count); }

    // ---- the failures ----------------------------------------------------------------------------
    // Files of the current batch that failed: 0 again when a batch starts.
    int32_t files_failed() const { return m_files_failed.load(); }
    // Files that failed in this run, all batches, and those recovered.
    int32_t files_failed_in_run() const { return m_files_failed_in_run.load(); }
    int32_t files_recovered_in_run() const { return m_files_recovered_in_run.load(); }
    // The batch in hand, or the latest: its counts agree with each other and with the queue.
    BatchProgress batch_progress() const;
    // Every file of this run, all batches: what the closing line of a run without a display says.
    RunCounts run_counts() const;
    // The output last put in place in this run (its name as the converter made it), or empty.
    std::string latest_output() const;
    // The current batch's failed files, as one copy whose count and list agree.
    BatchFailures failures() const;
    // Files of the current batch that were recovered (damaged; every image that could be read is
    // written): no failures, but counted and listed the same way. 0 again when a batch starts.
    int32_t files_recovered() const { return m_files_recovered.load(); }
    BatchFailures recovered() const;
    // Told of every file that fails or is recovered (its reason then begins with "recovered: "), and of
    // a file's note ("note: ..."), on the worker thread, as it ends (before the counts show it), with
    // the reason in English; and, on the thread that walks folders, of a folder that holds no GIF file
    // ("note: no GIF file in this folder or below it"). Set it before start() and before any arrival.
    void set_failure_listener(std::function<void(const FailedFile &file)> listener);
    // The words of the reasons kept for the window's list (default: English). Set it before start();
    // it must outlive the thread.
    void set_wording(const Wording *words) { m_wording = words; }

    // ---- the status mailbox ----------------------------------------------------------------------
    // The sink of the worker's reports: ignored while a stop is requested; otherwise a copy of line
    // replaces the pending one, a repaint is asked for and the percentage goes to the bar.
    void report_status(int percent, const StatusLine &line);
    // The same for a report that only moves the bar: the pending line stays.
    void report_progress(int percent);
    // Takes the pending status line (UI thread): true and the line when one was waiting; the mailbox
    // is then empty.
    bool take_status(StatusLine &line);

private:
    class WindowReporter;

    void run();
    void request_status_repaint();
    std::optional<QueuedFile> take_next_file();
    void forget_failures();
    void note_failure(std::string path, const FileFailure &reason, bool recovered);
    void note_arrival_failure(std::string path, const ArrivalFailure &failure);
    void keep_failure(FailedFile file, bool recovered);
    FileResult convert_queued(const QueuedFile &file, const ConversionOptions &options, const OutputPlace &place,
                              ConversionTarget &target);
    void note_empty_folder(const std::string &folder);

    const ConvertFunction m_convert;

    void note_output(const std::string &name);

    // Guards m_queue, m_switches, m_place, m_thread_started and m_batch.
    mutable std::mutex m_queue_lock;
    std::condition_variable m_queue_changed;  // a path arrived or a stop was requested
    std::deque<QueuedFile> m_queue;    // the files waiting, first in first out
    ConversionOptions m_switches;      // the next batch's switches
    OutputPlace m_place;               // where the next batch's outputs go
    bool m_thread_started = false;
    // The batch's counts; taken from the queue under the same lock, so done + in hand + queued is
    // never a file short or over. The times are the steady clock's.
    struct BatchState {
        int32_t done = 0;
        int32_t failed = 0;
        int32_t recovered = 0;
        int32_t skipped = 0;
        int32_t number = 0;
        int32_t in_hand = 0;
        std::string in_hand_path;
        bool running = false;
        RunCounts bytes;  // written, png_bytes and gif_bytes
        std::chrono::steady_clock::time_point began, ended, last_ended;
    } m_batch;
    RunCounts m_run;  // every batch's files (under m_queue_lock)

    std::atomic<int32_t> m_stop_requested{0};  // 1: asked to stop; the worker sets 0 to acknowledge
    std::atomic<bool> m_stopped{false};        // the worker has acknowledged a stop and is ending
    std::mutex m_stop_lock;
    std::condition_variable m_stop_acknowledged;
    std::atomic<int32_t> m_idle{0};
    std::atomic<int32_t> m_arrivals_announced{0};  // arrival_began less arrival_ended
    std::atomic<int32_t> m_files_processed{0};
    std::atomic<int32_t> m_gifs_converted{0};
    std::atomic<int32_t> m_files_failed{0};  // the count of m_failures, readable without its lock
    std::atomic<int32_t> m_files_failed_in_run{0};
    std::atomic<int32_t> m_files_recovered{0};  // the count of m_recovered
    std::atomic<int32_t> m_files_recovered_in_run{0};

    mutable std::mutex m_failures_lock;  // guards m_failures and m_recovered, and nothing else
    BatchFailures m_failures;
    BatchFailures m_recovered;
    std::function<void(const FailedFile &)> m_failure_listener;  // set before the thread starts
    const Wording *m_wording = nullptr;                          // set before the thread starts

    std::mutex m_status_lock;  // guards m_pending_status and nothing else
    std::optional<StatusLine> m_pending_status;
    mutable std::mutex m_output_lock;  // guards m_latest_output and nothing else
    std::string m_latest_output;
    std::atomic<StatusWindow *> m_window{nullptr};  // set before the thread starts, null after the stop

    OutputRegistry m_outputs;  // the outputs written in this run
    MemoryBudget m_memory{kDefaultPixelBudget};  // what the files in hand hold together (the window's budget)
    TaskPool m_pool;           // made before the thread that uses it, and gone after it
    Arrivals m_arrivals;       // after the queue it fills: its walk ends before the queue goes
    std::thread m_thread;
};

// The conversion queue, the worker thread that drains it, and the status channel to the window.
// Plain C++: the window is reached only through the StatusWindow interface, whose calls never wait
// for the UI thread.
//
// Threads: the UI thread appends to the queue, takes the status text and runs the stop handshake;
// the worker thread removes paths, converts them and reports. Two locks, never held together:
// queue_lock (the queue) and status_lock (the pending status text, inside batch.cpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conversion_options.h"
#include "image_executor.h"
#include "task_pool.h"

// What the worker needs of the main window. Implementations post to the UI thread and return at once.
class StatusWindow {
public:
    virtual ~StatusWindow() = default;
    virtual void request_repaint() = 0;                 // the window refreshes its texts soon
    virtual void set_progress_range(int low, int high) = 0;
    virtual void set_progress_position(int percent) = 0;
    // The four check-box members, read by the worker at the start of each batch (0 or 1).
    virtual int32_t interlace_switch() const = 0;
    virtual int32_t delete_source_switch() const = 0;
    virtual int32_t histogram_switch() const = 0;
    virtual int32_t software_chunk_switch() const = 0;
};

// ---- the queue -----------------------------------------------------------------------------------
extern std::list<std::string> file_queue;   // full paths waiting, first in first out
extern std::mutex queue_lock;               // held for every append and removal of file_queue

// Appends all paths of one arrival as one unit (one hold of queue_lock). No path is checked.
void queue_files(const std::vector<std::string> &paths);
int queue_count();                          // paths waiting, read under queue_lock

// ---- shared words --------------------------------------------------------------------------------
extern std::atomic<int32_t> stop_requested;  // 1: the window asks the worker to stop; worker sets 0
extern std::atomic<int32_t> worker_idle;     // 1 once the worker has drained the queue
extern std::atomic<int32_t> files_processed; // paths taken from the queue in this run
extern std::atomic<int32_t> gifs_converted;  // persistent count over all runs (loaded/saved by app)

// ---- the status mailbox --------------------------------------------------------------------------
// Takes the pending status text (UI thread): true and the text when one was waiting; the mailbox
// is then empty.
bool take_status_text(std::string &text);
// Asks status_window for a repaint; any thread.
void request_status_repaint();
// The window program's status sink (install with install_status_sink): ignored while a stop is
// requested; otherwise the text (when not null) replaces the pending one, a repaint is asked for and
// the percentage goes to the progress bar.
void batch_status_sink(int percent, const char *text);

// ---- the worker ----------------------------------------------------------------------------------
// The per-file work: convert_file in the program, a stub in tests. executor: threads that may write
// the file's images besides the worker (null: none).
using ConvertFunction = int (*)(const char *path, const ConversionOptions &options, ImageExecutor *executor);

// The switches of one batch, taken from window once at its start: its four check boxes, and the
// reader's rule for the window (damaged files give what was read before the damage, plain text ends
// the reading, the default pixel budget).
ConversionOptions batch_switches(const StatusWindow &window);

// The worker's thread function; window becomes status_window. Converts each path with the switches
// of its batch, one file at a time, the file's images written with the help of executor (null: on
// the worker thread alone). Returns 0 once a stop was requested and acknowledged.
unsigned conversion_worker(StatusWindow *window, ConvertFunction convert, ImageExecutor *executor = nullptr);

// Owns the thread that runs conversion_worker: started by the constructor, stopped and joined by
// stop() or the destructor. One at a time per process (the queue and the shared words are shared).
// It converts one file at a time; the images of that file are written on every processor (the
// worker thread and a pool of one thread fewer than there are processors).
class ConversionWorker {
public:
    ConversionWorker(StatusWindow *window, ConvertFunction convert);
    ~ConversionWorker();  // stop()
    ConversionWorker(const ConversionWorker &) = delete;
    ConversionWorker &operator=(const ConversionWorker &) = delete;

    // The close handshake: sets stop_requested and sleeps in 100 ms steps until the worker sets it
    // to 0 (it finishes the file it is converting first), then joins the thread. Returns at once when
    // the worker has already stopped, so a second close cannot hang the UI thread.
    void stop();

private:
    TaskPool pool_;  // made before the thread that uses it, and gone after it
    std::thread thread_;
};

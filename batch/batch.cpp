#include "batch.h"

#include <chrono>
#include <optional>
#include <thread>

#include "status.h"

std::list<std::string> file_queue;
std::mutex queue_lock;

std::atomic<int32_t> stop_requested{0};
std::atomic<int32_t> worker_idle{0};
std::atomic<int32_t> files_processed{0};
std::atomic<int32_t> gifs_converted{0};

namespace {

constexpr auto kIdlePoll = std::chrono::milliseconds(100);
constexpr auto kBatchPause = std::chrono::milliseconds(200);
constexpr auto kStopPoll = std::chrono::milliseconds(100);

std::mutex status_lock;                          // guards pending_status_text and nothing else
std::optional<std::string> pending_status_text;  // the latest text not yet shown

// Written by the worker before its first report; request_status_repaint may run on any thread.
std::atomic<StatusWindow *> status_window{nullptr};

// Head of the queue, removed, or nothing when the queue is empty.
std::optional<std::string> take_next_path() {
    std::lock_guard<std::mutex> hold(queue_lock);
    if (file_queue.empty()) return std::nullopt;
    std::string path = std::move(file_queue.front());
    file_queue.pop_front();
    return path;
}

}  // namespace

ConversionOptions batch_switches(const StatusWindow &window) {
    ConversionOptions options;
    options.delete_source = window.delete_source_switch();
    options.write.histogram_chunk = window.histogram_switch();
    options.write.interlace = window.interlace_switch();
    options.write.software_chunk = window.software_chunk_switch();
    options.read.recover_damaged = 1;
    options.read.skip_plain_text = 0;
    return options;
}

void queue_files(const std::vector<std::string> &paths) {
    std::lock_guard<std::mutex> hold(queue_lock);
    file_queue.insert(file_queue.end(), paths.begin(), paths.end());
}

int queue_count() {
    std::lock_guard<std::mutex> hold(queue_lock);
    return static_cast<int>(file_queue.size());
}

bool take_status_text(std::string &text) {
    std::lock_guard<std::mutex> hold(status_lock);
    if (!pending_status_text) return false;
    text = std::move(*pending_status_text);
    pending_status_text.reset();
    return true;
}

void request_status_repaint() {
    StatusWindow *window = status_window.load();
    if (window != nullptr) window->request_repaint();
}

void batch_status_sink(int percent, const char *text) {
    if (stop_requested.load() != 0) return;
    if (text != nullptr) {
        std::string copy(text);  // made outside the lock: the lock covers only the swap
        std::lock_guard<std::mutex> hold(status_lock);
        pending_status_text = std::move(copy);
    }
    request_status_repaint();
    StatusWindow *window = status_window.load();
    if (window != nullptr) window->set_progress_position(percent);
}

unsigned conversion_worker(StatusWindow *window, ConvertFunction convert, ImageExecutor *executor) {
    status_window.store(window);
    window->set_progress_range(0, 100);

    while (stop_requested.load() == 0) {
        // A batch: the switches are taken once, so files that arrive during it share them.
        const ConversionOptions options = batch_switches(*window);
        while (stop_requested.load() == 0) {
            std::optional<std::string> path = take_next_path();
            if (!path) break;
            request_status_repaint();
            convert(path->c_str(), options, executor);
            files_processed.fetch_add(1);
            request_status_repaint();
            report_status(0, "Idle.");
            gifs_converted.fetch_add(1);
        }

        std::this_thread::sleep_for(kBatchPause);
        request_status_repaint();
        worker_idle.store(1);

        while (stop_requested.load() == 0 && queue_count() == 0) std::this_thread::sleep_for(kIdlePoll);
    }

    // The window may be deleted once the stop is acknowledged: nothing may reach it after that.
    status_window.store(nullptr);
    stop_requested.store(0);
    return 0;
}

ConversionWorker::ConversionWorker(StatusWindow *window, ConvertFunction convert)
    : pool_(processor_count() - 1), thread_(conversion_worker, window, convert, &pool_) {}

ConversionWorker::~ConversionWorker() { stop(); }

void ConversionWorker::stop() {
    if (!thread_.joinable()) return;
    stop_requested.store(1);
    while (stop_requested.load() != 0) std::this_thread::sleep_for(kStopPoll);
    thread_.join();
}

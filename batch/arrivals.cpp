#include "arrivals.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "batch.h"
#include "gif_tree.h"

namespace {

// Found files go to the queue in slices: often enough that the worker and the window's count follow
// the walk, seldom enough that the queue lock is not taken once per file.
constexpr size_t kSliceFiles = 256;
constexpr auto kSliceTime = std::chrono::milliseconds(100);

struct Arrivals {
    std::mutex lock;  // guards waiting, pending and walker; never held while walking
    std::condition_variable changed;
    std::deque<std::vector<std::string>> waiting;  // arrivals handed to the walker, oldest first
    int pending = 0;                               // arrivals handed over and not yet wholly queued
    std::thread walker;
    std::atomic<bool> stopping{false};

    ~Arrivals() { stop(); }

    void stop() {
        std::thread ending;
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
            ending = std::move(walker);
        }
        changed.notify_all();
        if (ending.joinable()) ending.join();
        std::lock_guard<std::mutex> hold(lock);
        waiting.clear();
        pending = 0;
        stopping = false;
    }
};

// Built on first use, after file_queue, so it is destroyed (and its thread joined) before the queue.
Arrivals &arrivals() {
    static Arrivals state;
    return state;
}

bool is_folder(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Queues one arrival's paths, walking its folders; false when a stop cut it short.
bool expand(Arrivals &state, const std::vector<std::string> &paths) {
    std::vector<std::string> slice;
    auto last_flush = std::chrono::steady_clock::now();
    auto flush = [&] {
        if (!slice.empty()) queue_files(slice);
        slice.clear();
        last_flush = std::chrono::steady_clock::now();
    };
    auto add = [&](const std::string &path) {
        if (state.stopping) return false;
        slice.push_back(path);
        if (slice.size() >= kSliceFiles || std::chrono::steady_clock::now() - last_flush >= kSliceTime) flush();
        return true;
    };
    // A folder that cannot be read gives no files; the window has nowhere to say so.
    auto ignore = [](const std::string &, int) {};
    for (const std::string &path : paths) {
        if (is_folder(path) ? !walk_gif_files(path, add, ignore, &state.stopping) : !add(path)) return false;
    }
    flush();
    return true;
}

void walk_arrivals(Arrivals &state) {
    for (;;) {
        std::vector<std::string> paths;
        {
            std::unique_lock<std::mutex> hold(state.lock);
            state.changed.wait(hold, [&] { return state.stopping || !state.waiting.empty(); });
            if (state.stopping) return;
            paths = std::move(state.waiting.front());
            state.waiting.pop_front();
        }
        if (!expand(state, paths)) return;
        std::lock_guard<std::mutex> hold(state.lock);
        --state.pending;
    }
}

}  // namespace

void queue_arrival(const std::vector<std::string> &paths) {
    bool any_folder = false;
    for (const std::string &path : paths) {
        if (is_folder(path)) {
            any_folder = true;
            break;
        }
    }
    Arrivals &state = arrivals();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!any_folder && state.pending == 0) {
        queue_files(paths);
        return;
    }
    state.waiting.push_back(paths);
    ++state.pending;
    if (!state.walker.joinable()) state.walker = std::thread(walk_arrivals, std::ref(state));
    state.changed.notify_all();
}

bool arrivals_pending() {
    Arrivals &state = arrivals();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.pending > 0;
}

void stop_arrivals() { arrivals().stop(); }

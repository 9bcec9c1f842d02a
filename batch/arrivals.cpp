#include "arrivals.h"

#include <sys/stat.h>

#include <chrono>

#include "gif_tree.h"

namespace {

// Found files go to the queue in slices: often enough that the worker and the window's count follow
// the walk, seldom enough that the queue lock is not taken once per file.
constexpr size_t kSliceFiles = 256;
constexpr auto kSliceTime = std::chrono::milliseconds(100);

bool is_folder(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void Arrivals::stop() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        ending = std::move(m_walker);
    }
    m_changed.notify_all();
    if (ending.joinable()) ending.join();
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.clear();
    m_pending = 0;
    m_stopping = false;
}

// Queues one arrival's paths, walking its folders; false when a stop cut it short.
bool Arrivals::expand(const std::vector<ArrivingPath> &paths) {
    std::vector<QueuedFile> slice;
    auto last_flush = std::chrono::steady_clock::now();
    auto flush = [&] {
        if (!slice.empty()) m_queue(slice);
        slice.clear();
        last_flush = std::chrono::steady_clock::now();
    };
    size_t added = 0;  // files of this arrival so far
    auto add_file = [&](QueuedFile file) {
        if (m_stopping) return false;
        ++added;
        slice.push_back(std::move(file));
        if (slice.size() >= kSliceFiles || std::chrono::steady_clock::now() - last_flush >= kSliceTime) flush();
        return true;
    };
    // A folder that cannot be read gives no files; the window has nowhere to say so. One that holds
    // no GIF file is said, as the headless tool says it.
    bool unreadable = false;
    auto note_unreadable = [&unreadable](const std::string &, int) { unreadable = true; };
    for (const ArrivingPath &arriving : paths) {
        const std::string &path = arriving.path;
        if (arriving.failure != nullptr || !is_folder(path)) {
            if (!add_file({path, "", arriving.failure})) return false;
            continue;
        }
        std::string tree = tree_name(path);
        if (!tree.empty()) tree += '/';
        const size_t below = folder_prefix(path).size();
        auto add_found = [&](const std::string &found) { return add_file({found, tree + found.substr(below), nullptr}); };
        const size_t before = added;
        unreadable = false;
        if (!walk_gif_files(path, add_found, note_unreadable, &m_stopping, arriving.sub_folders)) return false;
        if (added == before && !unreadable && m_empty) {
            flush();  // the files before it first
            m_empty(path);
        }
    }
    flush();
    return true;
}

void Arrivals::walk() {
    for (;;) {
        std::vector<ArrivingPath> paths;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_changed.wait(hold, [&] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) return;
            paths = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        if (!expand(paths)) return;
        std::lock_guard<std::mutex> hold(m_lock);
        --m_pending;
    }
}

void Arrivals::add(const std::vector<std::string> &paths) {
    std::vector<ArrivingPath> arriving;
    arriving.reserve(paths.size());
    for (const std::string &path : paths) arriving.push_back({path, true, nullptr});
    add_paths(arriving);
}

void Arrivals::add_paths(const std::vector<ArrivingPath> &paths) {
    bool any_folder = false;
    for (const ArrivingPath &arriving : paths) {
        if (arriving.failure == nullptr && is_folder(arriving.path)) {
            any_folder = true;
            break;
        }
    }
    std::lock_guard<std::mutex> hold(m_lock);
    if (!any_folder && m_pending == 0) {
        std::vector<QueuedFile> files;
        files.reserve(paths.size());
        for (const ArrivingPath &arriving : paths) files.push_back({arriving.path, "", arriving.failure});
        m_queue(files);
        return;
    }
    m_waiting.push_back(paths);
    ++m_pending;
    if (!m_walker.joinable()) m_walker = std::thread([this] { walk(); });
    m_changed.notify_all();
}

bool Arrivals::pending() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pending > 0;
}

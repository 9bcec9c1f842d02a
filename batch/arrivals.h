// Paths arriving at the window program (the command line, drops, the file dialog, open requests)
// on their way into the worker's queue. A folder stands for the GIF files of its tree (walk_gif_files,
// in path order); anything else is queued as it is, unchecked.
//
// Folders are walked on a thread of their own, which queues what it finds as it goes, a slice at a
// time, so a large tree never holds up the UI thread and the worker starts on its first files while
// the walk goes on. Every arrival keeps its place: the paths of a later arrival are queued only after
// all of an earlier one. An arrival without folders, with nothing ahead of it, is queued at once as
// one unit, before add returns.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Arrivals {
public:
    // queue receives each slice of paths, as one unit, in order.
    using Queue = std::function<void(const std::vector<std::string> &paths)>;
    // Told of a folder that holds no GIF file in its tree (and none that could not be read), on the
    // walking thread.
    using Empty = std::function<void(const std::string &folder)>;
    explicit Arrivals(Queue queue, Empty empty = {}) : m_queue(std::move(queue)), m_empty(std::move(empty)) {}
    ~Arrivals() { stop(); }
    Arrivals(const Arrivals &) = delete;
    Arrivals &operator=(const Arrivals &) = delete;

    void add(const std::vector<std::string> &paths);
    // True while some arrival still has paths to queue (a folder is being walked).
    bool pending() const;
    // Drops what has not been queued yet and ends the walking thread (it stops between two files).
    // Later arrivals start it again.
    void stop();

private:
    bool expand(const std::vector<std::string> &paths);
    void walk();

    const Queue m_queue;
    const Empty m_empty;
    mutable std::mutex m_lock;  // guards m_waiting, m_pending and m_walker; never held while walking
    std::condition_variable m_changed;
    std::deque<std::vector<std::string>> m_waiting;  // arrivals handed to the walker, oldest first
    int m_pending = 0;                               // arrivals handed over and not yet wholly queued
    std::thread m_walker;
    std::atomic<bool> m_stopping{false};
};

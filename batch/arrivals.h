// Paths arriving at the window program (the command line, drops, the file dialogs, open requests)
// on their way into the worker's queue. A folder stands for the GIF files of its tree (walk_gif_files,
// in path order), or of itself alone when it arrived so; anything else is queued as it is, unchecked.
// A file found in a folder's tree keeps where it lies in that tree, for an output folder that keeps
// the trees apart (the headless tool's -r -o).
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
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Why an arrival has no file to look at (a dropped address that could not be fetched): the reason in
// English, for the lines on standard error, and in the words of the window's list.
struct ArrivalFailure {
    std::string english;
    std::string shown;
};

// A file on its way to its conversion, as the queue holds it.
struct QueuedFile {
    std::string path;
    // A file found in the tree of a folder that arrived: the tree's name (tree_name) and the path below
    // it, "photos/2019/x.gif", where an output folder that keeps the trees apart puts its outputs;
    // empty for a file that arrived by itself.
    std::string in_tree;
    std::shared_ptr<const ArrivalFailure> failure;  // not null: nothing to convert, a file that failed
};

// One path of an arrival.
struct ArrivingPath {
    std::string path;
    bool sub_folders = true;  // a folder: the GIF files of its whole tree; false: of itself alone
    std::shared_ptr<const ArrivalFailure> failure;  // not null: queued as a failed file, path unlooked at
};

class Arrivals {
public:
    // queue receives each slice of files, as one unit, in order.
    using Queue = std::function<void(const std::vector<QueuedFile> &files)>;
    // Told of a folder that holds no GIF file in its tree (and none that could not be read), on the
    // walking thread.
    using Empty = std::function<void(const std::string &folder)>;
    explicit Arrivals(Queue queue, Empty empty = {}) : m_queue(std::move(queue)), m_empty(std::move(empty)) {}
    ~Arrivals() { stop(); }
    Arrivals(const Arrivals &) = delete;
    Arrivals &operator=(const Arrivals &) = delete;

    void add_paths(const std::vector<ArrivingPath> &paths);
    void add(const std::vector<std::string> &paths);  // each a file, or a folder for its whole tree
    // True while some arrival still has paths to queue (a folder is being walked).
    bool pending() const;
    // Drops what has not been queued yet and ends the walking thread (it stops between two files).
    // Later arrivals start it again.
    void stop();

private:
    bool expand(const std::vector<ArrivingPath> &paths);
    void walk();

    const Queue m_queue;
    const Empty m_empty;
    mutable std::mutex m_lock;  // guards m_waiting, m_pending and m_walker; never held while walking
    std::condition_variable m_changed;
    std::deque<std::vector<ArrivingPath>> m_waiting;  // arrivals handed to the walker, oldest first
    int m_pending = 0;                               // arrivals handed over and not yet wholly queued
    std::thread m_walker;
    std::atomic<bool> m_stopping{false};
};

// A fixed set of threads shared by the files of a run and the images inside them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "image_executor.h"

// Runs queued tasks on its threads. File tasks (run_file) go before image tasks (run, from the
// driver): a thread that comes free begins the next file, whose reading then overlaps the writing of
// the files in hand, and helps with their images once no file is waiting. A thread converts one file
// at a time, so no more files are in memory at once than there are threads. Tasks of either kind run
// in the order they were queued.
class TaskPool : public ImageExecutor {
public:
    // 0: no thread; every file task runs at once on the caller. Threads that cannot be made are left
    // out, and a file task that cannot be queued for want of memory runs at once on the caller. An
    // image task never runs on the caller (it may wait for the caller's progress): without threads
    // helpers() is 0, and run() throws std::bad_alloc when the task cannot be queued.
    explicit TaskPool(unsigned threads);
    ~TaskPool() override;                 // runs what is queued, then joins the threads
    TaskPool(const TaskPool &) = delete;
    TaskPool &operator=(const TaskPool &) = delete;

    // The pool's threads, less the calling thread when it is one of them.
    unsigned helpers() const override;
    void run(std::function<void()> task) override;
    void run_file(std::function<void()> task);

private:
    void work();
    // Queues task (moved from only when it is queued); false when there is no thread or no memory.
    bool queue(std::deque<std::function<void()>> &tasks, std::function<void()> &task);

    std::mutex m_lock;  // guards the two queues and m_closing
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_image_tasks;
    std::deque<std::function<void()>> m_file_tasks;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

// The number of processors, at least 1.
unsigned processor_count();

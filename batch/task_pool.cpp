#include "task_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace {
thread_local const TaskPool *pool_of_this_thread = nullptr;  // set on the pool's own threads
}

unsigned processor_count() { return std::max(1u, std::thread::hardware_concurrency()); }

// A thread that cannot be made (no memory for its stack, a limit on threads) leaves the pool with
// fewer; with none, every task runs on the caller.
TaskPool::TaskPool(unsigned threads) {
    try {
        m_threads.reserve(threads);
        for (unsigned k = 0; k < threads; ++k) m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
}

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_closing = true;
    }
    m_queued.notify_all();
    for (std::thread &thread : m_threads) thread.join();
}

unsigned TaskPool::helpers() const {
    const auto threads = static_cast<unsigned>(m_threads.size());
    return pool_of_this_thread == this && threads > 0 ? threads - 1 : threads;
}

void TaskPool::run(std::function<void()> task) {
    // An image task runs on another thread or not at all: run on the caller it would wait for the
    // caller's own progress. No memory to queue it throws, and the caller goes on with fewer threads.
    if (!queue(m_image_tasks, task)) throw std::bad_alloc();
}

void TaskPool::run_file(std::function<void()> task) {
    if (!queue(m_file_tasks, task)) task();  // no memory to queue it: it runs at once, on the caller
}

bool TaskPool::queue(std::deque<std::function<void()>> &tasks, std::function<void()> &task) {
    if (m_threads.empty()) return false;
    try {
        std::lock_guard<std::mutex> hold(m_lock);
        tasks.push_back(std::move(task));
    } catch (const std::bad_alloc &) {
        return false;
    }
    m_queued.notify_one();
    return true;
}

void TaskPool::work() {
    pool_of_this_thread = this;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_queued.wait(hold, [this] { return !m_image_tasks.empty() || !m_file_tasks.empty() || m_closing; });
        std::deque<std::function<void()>> &tasks = !m_file_tasks.empty() ? m_file_tasks : m_image_tasks;
        if (tasks.empty()) return;  // closing with nothing left
        std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        hold.unlock();
        // A task catches what it can throw (the driver fails its file with "out of memory"); whatever
        // still comes this far ends the task, never the thread or the program.
        try {
            task();
        } catch (...) {
        }
        hold.lock();
    }
}

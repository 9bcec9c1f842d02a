// Jobs run on a pool of threads and finished in the order they were added: the headless tool's way of
// converting many files at once while its output stays that of one file after the other.
//
// Each job runs on one of the pool's threads (which may lend the pool to the job as the executor of
// its images); once it and every job added before it have run, its finish step runs, in the order of
// the jobs, under the line's lock. Jobs with the same meeting key (files whose outputs may meet) run
// one after the other in their order. Only a window of jobs is held at once: add() waits while it is
// full, so a list of a million names costs no more than a few.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "task_pool.h"

class JobLine {
public:
    struct Job {
        std::string meeting_key;
        std::function<void(ImageExecutor *executor)> run;  // on a pool thread; empty: nothing to run
        std::function<void()> finish;                      // in order, under the line's lock
    };

    // threads: the pool's size (0: every job runs on the thread that adds it).
    explicit JobLine(unsigned threads);
    ~JobLine();  // finish()

    // Adds a job behind the others; blocks while the window is full.
    void add(Job job);
    // Waits until every job has run and finished.
    void finish();

private:
    struct Entry {
        Job job;
        enum class State { waiting, running, done } state = State::waiting;
    };
    void run_next();
    Entry *next_waiting();
    void finish_ready();

    std::mutex m_lock;  // guards everything below; finishing happens under it, so finishes keep their order
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;  // jobs not yet finished, in order
    size_t m_next = 0;            // index in m_entries from which waiting jobs are looked for
    size_t m_window = 0;          // most jobs held at once
    unsigned m_deferred = 0;      // run tasks that found every waiting job behind another
    TaskPool m_pool;              // last: its threads are joined before anything they use goes
};

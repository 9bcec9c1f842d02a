// Jobs run on a pool of threads and finished in the order they were added: the headless tool's way of
// converting many files at once while its output stays that of one file after the other.
//
// Each job runs on one of the pool's threads (which may lend the pool to the job as the executor of
// its images); once it and every job added before it have run, its finish step runs, in the order of
// the jobs, under the line's lock. Jobs with the same meeting key (files whose outputs may meet) run
// one after the other in their order.
//
// Of the jobs that may run, the heaviest (the largest file) starts first, so that a few long jobs do
// not end a batch on one thread while the others have nothing left to do. On one thread (or none)
// the order cannot shorten the batch, and the jobs start in the order they were added: each job's
// lines then come as soon as it is done, and a run cut short has finished the jobs at the front. Jobs run ahead of the
// finishing as far as what they then hold allows: the jobs that have run and wait for their turn to
// finish hold at most held_most bytes between them (their lines), and past that only the job whose
// turn it is starts. Only a look-ahead of jobs not yet started is held at once: add() waits while it
// is full, so a list of a million names costs no more than a few thousand.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "task_pool.h"

class JobLine {
public:
    struct Job {
        std::string meeting_key;
        std::function<void(ImageExecutor *executor)> run;  // on a pool thread; empty: nothing to run
        std::function<void()> finish;                      // in order, under the line's lock
        int64_t weight = 0;  // heavier jobs start first (a file's size), on more than one thread
        std::function<size_t()> held;  // what the job holds once run, until it is finished (empty: 0)
    };

    // threads: the pool's size (0: every job runs on the thread that adds it). held_most: the bytes
    // that jobs run ahead of their turn to finish may hold.
    explicit JobLine(unsigned threads, size_t held_most = kHeldMost);
    ~JobLine();  // finish()

    // Adds a job behind the others; blocks while the look-ahead is full.
    void add(Job job);
    // Waits until every job has run and finished.
    void finish();

    static constexpr size_t kHeldMost = size_t(64) << 20;

    // For the tests: the most jobs that were running at once, and the most bytes held ahead.
    unsigned most_running() const;
    size_t most_held() const;

private:
    struct Entry {
        Job job;
        uint64_t number;  // its place among all jobs added
        enum class State { waiting, running, done } state = State::waiting;
        size_t held = 0;  // bytes, once done
    };
    void run_next();
    Entry *take_next();
    void done(Entry &entry);
    void finish_ready();
    Entry &entry_of(uint64_t number) { return m_entries[size_t(number - m_first)]; }
    // Under m_lock: the entry may run now; never fails (the heap has room for every waiting job).
    void make_ready(const Entry &entry);
    struct Ready {
        int64_t weight;
        uint64_t number;
        bool operator<(const Ready &other) const {  // the heaviest, then the first added, on top
            return weight != other.weight ? weight < other.weight : number > other.number;
        }
    };

    const size_t m_look_ahead;  // jobs not yet started held at most
    const bool m_by_weight;     // heavier first (more than one thread), else in order
    const size_t m_held_most;
    mutable std::mutex m_lock;  // guards everything below; finishing happens under it, so finishes keep their order
    std::condition_variable m_changed;  // for add() and finish()
    std::deque<Entry> m_entries;        // jobs not yet finished, in order
    uint64_t m_first = 0;               // number of m_entries.front()
    uint64_t m_added = 0;
    // Waiting jobs that no earlier job not yet done may meet: a heap, heaviest on top, with room for
    // the whole look-ahead, so that a job done never needs memory to let the next of its key run.
    std::vector<Ready> m_ready;
    // The jobs not yet done of each meeting key, in order: only the first of them may run.
    std::unordered_map<std::string, std::deque<uint64_t>> m_meeting;
    size_t m_waiting = 0;   // jobs not yet started
    unsigned m_running = 0;
    size_t m_held = 0;      // bytes of the jobs done and not yet finished
    unsigned m_deferred = 0;  // run tasks that found no job they may start
    bool m_adder_waits = false;
    unsigned m_most_running = 0;
    size_t m_most_held = 0;
    TaskPool m_pool;        // last: its threads are joined before anything they use goes
};

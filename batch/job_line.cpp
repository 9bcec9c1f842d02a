#include "job_line.h"

#include <algorithm>
#include <unordered_set>

JobLine::JobLine(unsigned threads) : m_window(std::max<size_t>(64, size_t(threads) * 16)), m_pool(threads) {}

JobLine::~JobLine() { finish(); }

void JobLine::add(Job job) {
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_entries.size() < m_window; });
    m_entries.push_back(Entry{std::move(job)});
    const bool waiting = static_cast<bool>(m_entries.back().job.run);
    if (!waiting) {
        m_entries.back().state = Entry::State::done;
        finish_ready();
    }
    m_changed.notify_all();
    hold.unlock();
    if (waiting) m_pool.run_file([this] { run_next(); });
}

void JobLine::finish() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_entries.empty(); });
}

// One run task: runs the first waiting job. A job whose outputs may meet those of an earlier job that
// has not run yet waits for it; the task that found nothing to run is queued again when a job is done.
void JobLine::run_next() {
    std::unique_lock<std::mutex> hold(m_lock);
    Entry *entry = next_waiting();
    if (entry == nullptr) {
        if (m_next < m_entries.size()) ++m_deferred;  // waiting jobs remain, each behind another
        return;
    }
    entry->state = Entry::State::running;
    hold.unlock();
    // The job catches what it can throw; a job that still throws is done all the same, so that the
    // jobs behind it are finished.
    try {
        entry->job.run(&m_pool);  // the deque keeps the entry in place while others are added
    } catch (...) {
    }
    hold.lock();
    entry->state = Entry::State::done;
    finish_ready();
    const unsigned deferred = m_deferred;
    m_deferred = 0;
    m_changed.notify_all();
    hold.unlock();
    for (unsigned k = 0; k < deferred; ++k) m_pool.run_file([this] { run_next(); });
}

// The first waiting job that no earlier job not yet done may meet.
JobLine::Entry *JobLine::next_waiting() {
    for (; m_next < m_entries.size(); ++m_next) {
        if (m_entries[m_next].state == Entry::State::waiting) break;
    }
    try {
        std::unordered_set<std::string> busy;  // keys of the jobs before the one looked at
        for (size_t k = 0; k < m_entries.size(); ++k) {
            Entry &entry = m_entries[k];
            if (entry.state == Entry::State::done) continue;
            if (entry.state == Entry::State::waiting && k >= m_next && busy.count(entry.job.meeting_key) == 0)
                return &entry;
            busy.insert(entry.job.meeting_key);
        }
        return nullptr;
    } catch (const std::bad_alloc &) {
        // No memory for the set: the same answer, looked for the slow way.
        for (size_t k = m_next; k < m_entries.size(); ++k) {
            Entry &entry = m_entries[k];
            if (entry.state != Entry::State::waiting) continue;
            bool met = false;
            for (size_t j = 0; j < k && !met; ++j)
                met = m_entries[j].state != Entry::State::done && m_entries[j].job.meeting_key == entry.job.meeting_key;
            if (!met) return &entry;
        }
        return nullptr;
    }
}

// Under m_lock: finishes the done jobs at the front, in order, and lets them go.
void JobLine::finish_ready() {
    while (!m_entries.empty() && m_entries.front().state == Entry::State::done) {
        if (m_entries.front().job.finish) m_entries.front().job.finish();
        m_entries.pop_front();
        if (m_next > 0) --m_next;
    }
}

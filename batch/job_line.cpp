#include "job_line.h"

#include <algorithm>

JobLine::JobLine(unsigned threads, size_t held_most)
    : m_look_ahead(std::max<size_t>(4096, size_t(threads) * 64)),
      m_by_weight(threads > 1),
      m_held_most(held_most),
      m_pool(threads) {
    m_ready.reserve(m_look_ahead + 1);
}

JobLine::~JobLine() { finish(); }

unsigned JobLine::most_running() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_most_running;
}

size_t JobLine::most_held() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_most_held;
}

void JobLine::add(Job job) {
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_waiting >= m_look_ahead) {
        // Woken once half the look-ahead has started, not at every job.
        m_adder_waits = true;
        m_changed.wait(hold, [this] { return m_waiting <= m_look_ahead / 2; });
        m_adder_waits = false;
    }
    const bool runs = static_cast<bool>(job.run);
    const size_t held = !runs && job.held ? job.held() : 0;
    // What may run out of memory comes first; a job that cannot be added leaves nothing behind.
    m_entries.push_back(Entry{std::move(job), m_added});
    Entry &entry = m_entries.back();
    if (!runs) {
        ++m_added;
        entry.state = Entry::State::done;
        entry.held = held;
        m_held += held;
        finish_ready();
        if (m_entries.empty()) m_changed.notify_all();
        return;
    }
    std::deque<uint64_t> *meeting = nullptr;
    try {
        meeting = &m_meeting[entry.job.meeting_key];
        meeting->push_back(entry.number);
    } catch (...) {
        const auto found = m_meeting.find(entry.job.meeting_key);
        if (found != m_meeting.end() && found->second.empty()) m_meeting.erase(found);
        m_entries.pop_back();
        throw;
    }
    ++m_added;
    ++m_waiting;
    if (meeting->size() == 1) make_ready(entry);
    hold.unlock();
    m_pool.run_file([this] { run_next(); });
}

void JobLine::finish() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_changed.wait(hold, [this] { return m_entries.empty(); });
}

void JobLine::make_ready(const Entry &entry) {
    m_ready.push_back(Ready{m_by_weight ? entry.job.weight : 0, entry.number});
    std::push_heap(m_ready.begin(), m_ready.end());
}

// Under m_lock: the job to start now, or null. While the jobs done ahead of their turn hold less than
// m_held_most, the heaviest that may run; past it, only the job whose turn to finish it is (the first
// not finished), so that the finishing goes on and gives their bytes back.
JobLine::Entry *JobLine::take_next() {
    if (m_ready.empty()) return nullptr;
    uint64_t number = m_ready.front().number;
    if (m_held < m_held_most) {
        std::pop_heap(m_ready.begin(), m_ready.end());
        m_ready.pop_back();
    } else {
        const Entry &front = m_entries.front();
        if (front.state != Entry::State::waiting) return nullptr;
        const auto found = std::find_if(m_ready.begin(), m_ready.end(),
                                        [&front](const Ready &ready) { return ready.number == front.number; });
        if (found == m_ready.end()) return nullptr;
        number = front.number;
        m_ready.erase(found);
        std::make_heap(m_ready.begin(), m_ready.end());
    }
    return &entry_of(number);
}

// One run task: runs a job that may start now. The task that found none is queued again when a job is
// done (which may let the next job of its key run, or give bytes back).
void JobLine::run_next() {
    std::unique_lock<std::mutex> hold(m_lock);
    Entry *entry = take_next();
    if (entry == nullptr) {
        if (m_waiting > 0) ++m_deferred;
        return;
    }
    entry->state = Entry::State::running;
    --m_waiting;
    ++m_running;
    m_most_running = std::max(m_most_running, m_running);
    if (m_adder_waits && m_waiting <= m_look_ahead / 2) m_changed.notify_all();
    hold.unlock();
    // The job catches what it can throw; a job that still throws is done all the same, so that the
    // jobs behind it are finished.
    try {
        entry->job.run(&m_pool);  // the deque keeps the entry in place while others are added
    } catch (...) {
    }
    size_t held = 0;
    try {
        if (entry->job.held) held = entry->job.held();
    } catch (...) {
    }
    hold.lock();
    entry->held = held;
    done(*entry);
    const unsigned deferred = m_deferred;
    m_deferred = 0;
    if (m_entries.empty()) m_changed.notify_all();
    hold.unlock();
    for (unsigned k = 0; k < deferred; ++k) m_pool.run_file([this] { run_next(); });
}

// Under m_lock: the job has run. The next job of its meeting key may run now, and the jobs at the
// front that are done are finished.
void JobLine::done(Entry &entry) {
    entry.state = Entry::State::done;
    --m_running;
    m_held += entry.held;
    m_most_held = std::max(m_most_held, m_held);
    const auto meeting = m_meeting.find(entry.job.meeting_key);
    if (meeting != m_meeting.end()) {
        meeting->second.pop_front();  // this job, the first of its key not done
        if (meeting->second.empty())
            m_meeting.erase(meeting);
        else
            make_ready(entry_of(meeting->second.front()));
    }
    finish_ready();
}

// Under m_lock: finishes the done jobs at the front, in order, and lets them go.
void JobLine::finish_ready() {
    while (!m_entries.empty() && m_entries.front().state == Entry::State::done) {
        Entry &front = m_entries.front();
        if (front.job.finish) front.job.finish();
        m_held -= front.held;
        m_entries.pop_front();
        ++m_first;
    }
}

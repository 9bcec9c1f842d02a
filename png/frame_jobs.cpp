// Frame jobs compressed on several threads.
#include "frame_jobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>

// The jobs waiting for a thread, shared with the helper tasks (which may start after the file is done:
// they then find nothing queued and return), and the compressors not in use, kept for the next jobs.
struct JobQueue {
    std::mutex lock;
    std::condition_variable finished;  // a job is done
    std::deque<std::shared_ptr<FrameJob>> queued;
    unsigned helpers_out = 0;  // helper tasks handed to the executor and not yet returned
    std::vector<std::unique_ptr<Compressor>> idle;
};

namespace {

// Compresses the job with compressor, made here when there is none yet.
void compress_job(FrameJob &job, std::unique_ptr<Compressor> &compressor) {
    try {
        if (!compressor) compressor = std::make_unique<Compressor>(*job.levels);
        if (!compressor->image_data(job.rows.data(), job.rows.size(), job.data)) job.failure = PngWriteStatus::library_error;
    } catch (const std::bad_alloc &) {
        job.failure = PngWriteStatus::out_of_memory;
    }
    std::vector<uint8_t>().swap(job.rows);
}

// Takes the first queued job and compresses it, under queue.lock (held by hold, released meanwhile).
// false when nothing is queued.
bool run_one(JobQueue &queue, std::unique_lock<std::mutex> &hold) {
    if (queue.queued.empty()) return false;
    std::shared_ptr<FrameJob> job = std::move(queue.queued.front());
    queue.queued.pop_front();
    job->state = JobState::running;
    std::unique_ptr<Compressor> compressor;
    if (!queue.idle.empty()) {
        compressor = std::move(queue.idle.back());
        queue.idle.pop_back();
    }
    hold.unlock();
    compress_job(*job, compressor);
    hold.lock();
    try {
        if (compressor) queue.idle.push_back(std::move(compressor));
    } catch (const std::bad_alloc &) {  // not kept: the next job makes another
    }
    job->state = JobState::done;
    queue.finished.notify_all();
    return true;
}

void help_compress(const std::shared_ptr<JobQueue> &queue) {
    std::unique_lock<std::mutex> hold(queue->lock);
    while (run_one(*queue, hold)) {
    }
    --queue->helpers_out;
}

}  // namespace

FrameJobs::FrameJobs(ImageExecutor *executor) : m_executor(executor), m_queue(std::make_shared<JobQueue>()) {}

FrameJobs::~FrameJobs() {
    // Helpers that start later find nothing; the results of running ones go with the last reference.
    std::lock_guard<std::mutex> hold(m_queue->lock);
    m_queue->queued.clear();
}

void FrameJobs::queue(const std::shared_ptr<FrameJob> &job) {
    std::unique_lock<std::mutex> hold(m_queue->lock);
    m_queue->queued.push_back(job);
    const unsigned helpers = m_executor != nullptr ? m_executor->helpers() : 0;
    if (m_queue->helpers_out >= helpers || m_queue->helpers_out >= m_queue->queued.size()) return;
    ++m_queue->helpers_out;
    hold.unlock();
    std::shared_ptr<JobQueue> queue = m_queue;
    m_executor->run([queue] { help_compress(queue); });
}

bool FrameJobs::is_done(const FrameJob &job) const {
    std::lock_guard<std::mutex> hold(m_queue->lock);
    return job.state == JobState::done;
}

void FrameJobs::wait(const FrameJob &job) {
    std::unique_lock<std::mutex> hold(m_queue->lock);
    while (job.state != JobState::done) {
        if (!run_one(*m_queue, hold)) m_queue->finished.wait(hold);
    }
}

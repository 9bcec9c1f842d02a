// The frames of an animated PNG compressed on the executor's threads while the calling thread plans
// the next ones. A job is queued for any thread; the calling thread, waiting for a job, compresses
// queued ones itself, so it never waits for a job that no thread has taken, and helper tasks that
// start late (after the file is done) find nothing queued and return.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compressor.h"
#include "image_executor.h"
#include "png_write_result.h"

enum class JobState { queued, running, done };

// One frame's compression.
struct FrameJob {
    const CompressorLevels *levels = nullptr;  // the family that compresses it
    std::vector<uint8_t> rows;                 // filtered rows; released once compressed
    std::vector<uint8_t> data;                 // the zlib stream
    JobState state = JobState::queued;         // under the jobs' lock
    PngWriteStatus failure = PngWriteStatus::written;  // library_error or out_of_memory
};

struct JobQueue;

class FrameJobs {
public:
    explicit FrameJobs(ImageExecutor *executor);  // null: the calling thread compresses every job
    // Jobs not yet taken are dropped; running ones finish on their own.
    ~FrameJobs();
    FrameJobs(const FrameJobs &) = delete;
    FrameJobs &operator=(const FrameJobs &) = delete;

    // Queues job, and hands the executor a helper task where one more may run.
    void queue(const std::shared_ptr<FrameJob> &job);
    bool is_done(const FrameJob &job) const;
    // Returns once job is done, compressing queued jobs meanwhile.
    void wait(const FrameJob &job);

private:
    ImageExecutor *m_executor;
    std::shared_ptr<JobQueue> m_queue;  // shared with the helper tasks
};

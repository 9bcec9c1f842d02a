// For the queue and window tests, which make and drop a worker per case in one process: the queue,
// the status mailbox and the shared words as at the start of a run. Only while no worker runs.
#pragma once

#include <mutex>
#include <string>

#include "arrivals.h"
#include "batch.h"

inline void empty_batch_state() {
    stop_arrivals();
    {
        std::lock_guard<std::mutex> hold(queue_lock);
        file_queue.clear();
    }
    std::string text;
    take_status_text(text);
    stop_requested = 0;
    worker_idle = 0;
    files_processed = 0;
    gifs_converted = 0;
}

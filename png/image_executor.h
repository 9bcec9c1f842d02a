// Where the driver writes the images of one file: the threads that may take a share of them.
#pragma once

#include <functional>

// Runs tasks on threads other than the caller's. The driver hands it one task per thread that may
// help with the images of a file; each task writes images until none is left and then returns, so a
// task that starts late (after the file is finished) returns at once. The calling thread writes
// images itself as well and never waits for a task that has not started, so tasks may be run in any
// order, late, or by threads that are themselves busy converting other files.
class ImageExecutor {
public:
    virtual ~ImageExecutor() = default;
    // How many tasks could run at once beside the calling thread (0: the caller is alone).
    virtual unsigned helpers() const = 0;
    // Queues task to run once on some thread other than the caller's.
    virtual void run(std::function<void()> task) = 0;
};

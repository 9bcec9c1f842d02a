// A stand-in for the per-file conversion in queue and window tests: it records each path with the
// switches of its batch, and can be held inside a file until the test opens the gate.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "conversion_options.h"

// The switches of the window: the first four check boxes in their order, the list, the smallest files.
inline ConversionOptions window_switches(int32_t interlace, int32_t delete_source, int32_t histogram, int32_t software,
                                         int32_t animated = 0, int32_t smallest = 0) {
    ConversionOptions options;
    options.write.interlace = interlace;
    options.delete_source = delete_source;
    options.write.histogram_chunk = histogram;
    options.write.software_chunk = software;
    options.animated = static_cast<AnimatedGif>(animated);
    options.write.smallest = smallest;
    return options;
}

struct FakeConversion {
    struct Record {
        std::string path;
        ConversionOptions options;
        std::string output_base;  // the target's, or empty when the outputs go beside the source
    };
    std::mutex lock;
    std::condition_variable gate_changed;
    bool gate_open = true;
    std::vector<Record> records;

    void reset() {
        std::lock_guard<std::mutex> hold(lock);
        gate_open = true;
        records.clear();
    }
    void set_gate(bool open) {
        {
            std::lock_guard<std::mutex> hold(lock);
            gate_open = open;
        }
        gate_changed.notify_all();
    }
    void record(const std::string &path, const ConversionOptions &options, const char *output_base = nullptr) {
        std::lock_guard<std::mutex> hold(lock);
        records.push_back({path, options, output_base != nullptr ? output_base : ""});
    }
    void wait_for_gate() {
        std::unique_lock<std::mutex> hold(lock);
        gate_changed.wait(hold, [this] { return gate_open; });
    }
    size_t count() {
        std::lock_guard<std::mutex> hold(lock);
        return records.size();
    }
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> result;
        for (const Record &r : records) result.push_back(r.path);
        return result;
    }
    std::vector<Record> snapshot() {
        std::lock_guard<std::mutex> hold(lock);
        return records;
    }
};

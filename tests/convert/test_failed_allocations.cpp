// Memory that runs out in the middle of a conversion, at every allocation in turn: on a thread of the
// pool that helps write a file's images, and on the converting thread while helpers still write. The
// file fails with "out of memory" (or, past the allocations it needed, converts), no temporary file is
// left, the outputs in place are a prefix of the file's, nothing crashes and nothing waits for ever.
//
// The allocations fail through this program's own operator new: armed for some threads, it lets a
// given number of their allocations through and throws std::bad_alloc for every later one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "convert.h"
#include "fixtures.h"
#include "png_reader.h"
#include "task_pool.h"

namespace {

enum class Target { none, helpers, converting };

struct Injection {
    std::atomic<Target> target{Target::none};
    std::atomic<long> let_through{0};  // allocations on the target's threads that succeed first
    std::atomic<long> seen{0};         // allocations on the target's threads since it was armed
    std::atomic<long> failed{0};
    std::thread::id converting;        // the test's thread
} injection;

bool fails_now() {
    const Target target = injection.target.load(std::memory_order_relaxed);
    if (target == Target::none) return false;
    const bool converting = std::this_thread::get_id() == injection.converting;
    if ((target == Target::converting) != converting) return false;
    if (injection.seen.fetch_add(1) < injection.let_through.load()) return false;
    injection.failed.fetch_add(1);
    return true;
}

void *allocate(size_t size) {
    if (fails_now()) throw std::bad_alloc();
    if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void *allocate(size_t size, const std::nothrow_t &) noexcept {
    if (fails_now()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void *operator new(size_t size) { return allocate(size); }
void *operator new[](size_t size) { return allocate(size); }
void *operator new(size_t size, const std::nothrow_t &tag) noexcept { return allocate(size, tag); }
void *operator new[](size_t size, const std::nothrow_t &tag) noexcept { return allocate(size, tag); }
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, size_t) noexcept { std::free(memory); }
void operator delete[](void *memory, size_t) noexcept { std::free(memory); }
void operator delete(void *memory, const std::nothrow_t &) noexcept { std::free(memory); }
void operator delete[](void *memory, const std::nothrow_t &) noexcept { std::free(memory); }

namespace {

// Holds the converting thread at its first output until a helper has begun to write images, so that
// the helpers surely take some of them.
class WaitingForHelpers : public Reporter {
public:
    void earlier_outputs(int, const EarlierOutputs &) override {}
    void status(Step step, int, const std::string &) override {
        if (step != Step::writing || waited_) return;
        waited_ = true;
        for (int k = 0; k < 5000 && injection.seen.load() == 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    bool waited_ = false;
};

// What one conversion left: its outcome (an escaped std::bad_alloc counts as out of memory), and
// whether its outputs are whole PNG files, a prefix of the file's names, with no temporary beside them.
struct Left {
    bool out_of_memory = false;
    bool converted = false;
    std::string reason;
    size_t outputs = 0;
    bool prefix = true;
    bool temporary = false;
    bool whole = true;
};

// The name of output k (from 1) of source, as the way of writing names it.
using OutputName = std::function<std::string(const std::string &source, int64_t k)>;

Left convert_failing(const std::string &folder, const std::vector<uint8_t> &gif, const ConversionOptions &options,
                     Target target, long let_through, size_t images, const OutputName &name_of) {
    const std::string source = folder + "/x.gif";
    write_file(source, gif);
    OutputRegistry registry;
    Left left;
    {
        TaskPool pool(3);
        WaitingForHelpers reporter;
        const ConversionTarget to{reporter, registry, &pool};
        injection.converting = std::this_thread::get_id();
        injection.seen = 0;
        injection.let_through = let_through;
        injection.target = target;
        try {
            const FileResult result = convert_file(source.c_str(), options, to);
            injection.target = Target::none;
            left.converted = result.outcome == FileOutcome::converted;
            left.reason = failure_text(result.reason);
        } catch (const std::bad_alloc &) {  // out of memory before the driver had begun (its first report)
            injection.target = Target::none;
            left.reason = "out of memory";
        }
        left.out_of_memory = left.reason == "out of memory";
    }
    bool gap = false;
    for (size_t k = 1; k <= images; ++k) {
        const std::string name = name_of(source, int64_t(k));
        if (!exists(name)) {
            gap = true;
            continue;
        }
        ++left.outputs;
        left.prefix = left.prefix && !gap;
        left.whole = left.whole && png_reader::read_png_file(name).ok;
    }
    for (const std::string &name : folder_names(folder)) left.temporary = left.temporary || name.rfind(".vantorel-", 0) == 0;
    return left;
}

// Six images, large enough that the helpers take several while the first is written.
std::vector<uint8_t> six_images() {
    return gif_of_sizes({{120, 90}, {120, 90}, {64, 64}, {120, 90}, {64, 64}, {120, 90}});
}

TEST(FailedAllocations, AHelperThatRunsOutFailsTheFileAlone) {
    ConversionOptions options;
    options.write.histogram_chunk = 1;
    options.write.software_chunk = 1;
    int failed_files = 0;
    for (long let_through = 0; let_through <= 120; let_through += 3) {
        SCOPED_TRACE("helpers' allocations let through: " + std::to_string(let_through));
        const Left left =
            convert_failing(fresh_folder(), six_images(), options, Target::helpers, let_through, 6, output_name);
        EXPECT_TRUE(left.converted || left.out_of_memory) << left.reason;
        EXPECT_FALSE(left.temporary);
        EXPECT_TRUE(left.prefix);
        EXPECT_TRUE(left.whole);
        if (left.converted) {
            EXPECT_EQ(left.outputs, 6u);
        }
        failed_files += left.out_of_memory;
    }
    EXPECT_GT(failed_files, 0) << "the helpers ran out of memory in some of the rounds";
}

// The converting thread runs out while helpers write images of the same file: they are stopped and
// waited for before the file's list goes (under the address sanitizer a helper writing from a freed
// list is a failure of its own).
TEST(FailedAllocations, TheConvertingThreadRunningOutWaitsForItsHelpers) {
    struct Way {
        const char *name;
        AnimatedGif animated;
        size_t outputs;
        OutputName name_of;
    };
    const OutputName frame_name = [](const std::string &source, int64_t k) {
        return frame_name_of_stem(output_stem(source), k, 6);
    };
    for (const Way &way : {Way{"as stored", AnimatedGif::as_stored, 6, output_name},
                           Way{"whole frames", AnimatedGif::whole_frames, 6, frame_name},
                           Way{"animated PNG", AnimatedGif::animated_png, 1, output_name}}) {
        ConversionOptions options;
        options.animated = way.animated;
        int failed_files = 0, converted_files = 0;
        for (long let_through = 0; let_through <= 600; let_through += 7) {
            SCOPED_TRACE(std::string(way.name) + ", converting thread's allocations let through: " +
                         std::to_string(let_through));
            const Left left =
                convert_failing(fresh_folder(), six_images(), options, Target::converting, let_through, way.outputs,
                                way.name_of);
            EXPECT_TRUE(left.converted || left.out_of_memory) << left.reason;
            EXPECT_FALSE(left.temporary);
            EXPECT_TRUE(left.prefix);
            EXPECT_TRUE(left.whole);
            failed_files += left.out_of_memory;
            converted_files += left.converted;
        }
        EXPECT_GT(failed_files, 0);
        EXPECT_GT(converted_files, 0) << "600 allocations are enough for the whole file";
    }
}

}  // namespace

// The images of one file written on several threads: the same bytes, reports and failures as on one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "convert.h"
#include "fixtures.h"
#include "frame_source.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "task_pool.h"
#include "temporaries.h"

using namespace gif_writer;

namespace {

using Report = RecordingReporter::Report;

// Keeps the reports, which must all come from the converting thread, and the most temporaries that
// existed at once whenever an output is reported.
class ThreadCheckingReporter : public RecordingReporter {
public:
    std::thread::id converting_thread = std::this_thread::get_id();
    std::atomic<int> from_other_threads{0};
    size_t most_temporaries = 0;

    void status(Step step, int percent, const std::string &name) override {
        if (std::this_thread::get_id() != converting_thread) {
            from_other_threads.fetch_add(1);
            return;
        }
        most_temporaries = std::max(most_temporaries, listed_temporaries());
        RecordingReporter::status(step, percent, name);
    }
};

// Puts something in the way of an output once its "Writing" report comes: after every name was
// checked and before the output is put in place, as another process may.
class MeddlingReporter : public ThreadCheckingReporter {
public:
    std::string when;              // the report that sets it off, as step_trace() reads it
    std::function<void()> meddle;  // runs once

    void status(Step step, int percent, const std::string &name) override {
        ThreadCheckingReporter::status(step, percent, name);
        if (step_trace(step, name) == when && meddle) {
            meddle();
            meddle = nullptr;
        }
    }
};

// Pixels of width x height in colours colours, in a pattern that deflate cannot shrink much.
std::vector<uint8_t> pattern(int width, int height, int colours, uint32_t seed) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t state = seed;
    for (uint8_t &pixel : pixels) {
        state = state * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>((state >> 16) % static_cast<uint32_t>(colours));
    }
    return pixels;
}

// An animation of images of many sizes and colour counts, with a graphic control and a comment
// before each image, an empty image (which keeps its number) and a comment after the last image.
std::vector<uint8_t> animation(const std::vector<std::pair<int, int>> &sizes) {
    std::vector<Rgb> colours(256);
    for (int k = 0; k < 256; ++k) colours[static_cast<size_t>(k)] = {uint8_t(k), uint8_t(k * 7), uint8_t(k * 13)};
    GifWriter gif;
    gif.header().screen(320, 240, colours).netscape_loop(0);
    for (size_t k = 0; k < sizes.size(); ++k) {
        const auto [width, height] = sizes[k];
        gif.graphic_control(k % 3 == 0 ? 1 : -1, 4).comment("image " + std::to_string(k));
        gif.image(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                  pattern(width, height, 2 << (k % 8), static_cast<uint32_t>(k) + 1));
    }
    return gif.comment("after the last image").trailer().bytes();
}

// One conversion and all it left behind.
struct Result {
    FileOutcome outcome;
    std::vector<Report> reports;
    std::string reason;           // why the file failed
    size_t most_temporaries = 0;  // at once, seen at the reports
    std::vector<std::string> names;                   // the folder's entries afterwards
    std::map<std::string, std::vector<uint8_t>> files;  // the outputs' bytes by name
};

// Converts gif as folder/x.gif with threads threads in all (the calling thread and a pool), reporting
// to reporter (null: one of its own).
Result convert_with_threads(const std::string &folder, const std::vector<uint8_t> &gif, int threads,
                            const ConversionOptions &options, ThreadCheckingReporter *given = nullptr,
                            MemoryBudget *memory = nullptr) {
    const std::string source = folder + "/x.gif";
    write_file(source, gif);
    ThreadCheckingReporter own;
    ThreadCheckingReporter &reporter = given != nullptr ? *given : own;
    OutputRegistry registry;
    Result result;
    {
        std::unique_ptr<TaskPool> pool;
        if (threads > 1) pool = std::make_unique<TaskPool>(static_cast<unsigned>(threads - 1));
        const FileResult converted =
            convert_file(source.c_str(), options, ConversionTarget{reporter, registry, pool.get(), memory});
        result.outcome = converted.outcome;
        result.reason = failure_text(converted.reason);
    }
    EXPECT_EQ(reporter.from_other_threads.load(), 0);
    result.reports = reporter.reports();
    result.most_temporaries = reporter.most_temporaries;
    result.names = folder_names(folder);
    for (const std::string &name : result.names) {
        struct stat info;
        const std::string path = folder + "/" + name;
        if (name != "x.gif" && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            result.files[name] = read_file(path);
    }
    return result;
}

class ParallelImages : public testing::Test {
protected:
    void SetUp() override {
        options.write.histogram_chunk = 1;
        options.write.software_chunk = 1;
        options.read.recover_damaged = 1;
    }

    ConversionOptions options;
};

// Written by one, two and four threads, in several rounds so that the threads meet in different
// orders: the bytes and reports of one thread, in each way of writing. The images as stored (with an
// empty fourth image, which keeps its number), interlaced or not; one animated PNG, its frames
// compressed by the helpers; the whole frames, composed on one thread and written by several, each
// its own picture whichever thread asked for it first, also where what the other files in hand leave
// of the run's memory holds what one writer needs (two canvases, a picture, its rows) and not a
// second, which leaves the helpers out.
TEST_F(ParallelImages, OneTwoAndFourThreadsGiveTheSameBytesAndReports) {
    const std::vector<std::pair<int, int>> nine = {{320, 240}, {64, 64}, {1, 1},     {0, 5},  {200, 150},
                                                   {2, 2},     {320, 240}, {17, 300}, {90, 90}};
    std::vector<std::pair<int, int>> twelve = nine;
    twelve.insert(twelve.end(), {{5, 5}, {320, 240}, {30, 30}});
    struct Way {
        const char *name;
        AnimatedGif animated;
        int32_t interlace;
        const std::vector<std::pair<int, int>> &sizes;
        size_t outputs;
        bool tight;  // also converted with a run's memory that holds one writer's
        std::vector<int> threads;
    };
    const Way ways[] = {
        {"as stored", AnimatedGif::as_stored, 0, nine, 8, false, {2, 4, 2, 4, 4}},
        {"as stored, interlaced", AnimatedGif::as_stored, 1, nine, 8, false, {2, 4, 2, 4, 4}},
        {"animated PNG", AnimatedGif::animated_png, 0, nine, 1, false, {2, 4, 4}},
        {"whole frames", AnimatedGif::whole_frames, 0, twelve, 12, true, {2, 4}},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        options.animated = way.animated;
        options.write.interlace = way.interlace;
        const std::vector<uint8_t> gif = animation(way.sizes);
        const Result one = convert_with_threads(fresh_folder(), gif, 1, options);
        ASSERT_EQ(one.outcome, FileOutcome::converted);
        ASSERT_EQ(one.files.size(), way.outputs);
        EXPECT_EQ(one.names.size(), way.outputs + 1) << "the source and its outputs, no temporary file";
        for (const auto &[name, bytes] : one.files) EXPECT_TRUE(png_reader::read_png(bytes).ok) << name;
        if (way.animated == AnimatedGif::as_stored) {
            ASSERT_EQ(one.reports.size(), 18u);
            EXPECT_EQ(one.reports[7].first, 50 + 40 * 4 / 9) << "the empty fourth image keeps its number";
        }
        std::vector<MemoryBudget *> memories = {nullptr};
        std::unique_ptr<MemoryBudget> tight;
        std::unique_ptr<FileMemory> others;
        if (way.tight) {
            tight = std::make_unique<MemoryBudget>(1000000);
            others = std::make_unique<FileMemory>(tight.get());
            ASSERT_TRUE(others->cover(0, tight->byte_budget() - FrameSource::memory(320, 300, 1) - (int64_t(1) << 20)));
            memories.push_back(tight.get());
        }
        for (const int threads : way.threads) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            for (MemoryBudget *memory : memories) {
                const std::string folder = fresh_folder();
                const Result many = convert_with_threads(folder, gif, threads, options, nullptr, memory);
                EXPECT_EQ(many.outcome, FileOutcome::converted) << many.reason;
                EXPECT_EQ(many.names, one.names);
                EXPECT_TRUE(many.files == one.files);
                std::vector<Report> want = one.reports;
                for (Report &report : want) {
                    const size_t at = report.second.find(' ');
                    if (at != std::string::npos) {
                        const size_t slash = report.second.rfind('/');
                        report.second = report.second.substr(0, at + 1) + folder + report.second.substr(slash);
                    }
                }
                EXPECT_EQ(many.reports, want);
            }
        }
        if (tight) {
            EXPECT_LE(tight->most_bytes_held(), tight->byte_budget());
        }
    }
}

// A folder where the third output goes: no output appears, no temporary file is left and there is no
// "Done.", whatever the number of threads.
TEST_F(ParallelImages, AnOutputNameInTheWayStopsTheFileWithNothingWritten) {
    // Later images larger, so that they are still being written, or already written, at the failure.
    const std::vector<uint8_t> gif = animation({{16, 16}, {16, 16}, {16, 16}, {320, 240}, {320, 240}, {300, 200}});
    for (const int threads : {1, 2, 4, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::string folder = fresh_folder();
        ASSERT_EQ(mkdir((folder + "/x.p02").c_str(), 0755), 0);

        const Result result = convert_with_threads(folder, gif, threads, options);

        EXPECT_EQ(result.outcome, FileOutcome::output_failed);
        EXPECT_EQ(result.names, (std::vector<std::string>{"x.gif", "x.p02"}));
        EXPECT_EQ(folder_names(folder + "/x.p02"), std::vector<std::string>{});
        EXPECT_EQ(result.reports, (std::vector<Report>{{0, "Opening " + folder + "/x.gif"}}));
        EXPECT_EQ(result.reason, "will not replace " + folder + "/x.p02 (a folder)");
    }
}

// Something put where an output goes after the names were checked: that output is refused when it
// would be put in place, no later output of the file appears (though helpers may have written them
// already), no temporary file stays, and the file fails without "Done." and keeps its source.
TEST_F(ParallelImages, AnOutputRefusedWhenItWouldBePutInPlaceStopsTheFile) {
    options.delete_source = 1;
    const std::vector<uint8_t> gif = animation({{16, 16}, {16, 16}, {16, 16}, {120, 90}, {16, 16}});
    struct Case {
        const char *name;
        std::function<void(const std::string &path)> put;
    };
    const Case cases[] = {
        {"a GIF file", [](const std::string &path) { write_file(path, gif_of_images(1)); }},
        {"a folder", [](const std::string &path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); }},
    };
    for (const Case &c : cases) {
        for (const int threads : {1, 2, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            const std::string folder = fresh_folder();
            const std::string in_the_way = folder + "/x.p01";
            MeddlingReporter reporter;
            reporter.when = "Writing " + in_the_way;
            reporter.meddle = [&] { c.put(in_the_way); };

            const Result result = convert_with_threads(folder, gif, threads, options, &reporter);

            EXPECT_EQ(result.outcome, FileOutcome::output_failed);
            EXPECT_EQ(result.reason, "will not replace " + in_the_way + " (" + c.name + ")");
            EXPECT_EQ(result.names, (std::vector<std::string>{"x.gif", "x.p01", "x.png"}));
            ASSERT_FALSE(result.reports.empty());
            EXPECT_EQ(result.reports.back().second, "Writing " + in_the_way);
        }
    }
}

// Keeping existing files (-n): a file that takes an output's name after the names were checked is
// kept as well, and the file stops there, skipped, with the outputs before it in place.
TEST_F(ParallelImages, KeepingExistingFilesKeepsOneThatAppearsMeanwhile) {
    options.no_clobber = 1;
    const std::vector<uint8_t> gif = animation({{16, 16}, {16, 16}, {16, 16}, {120, 90}});
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::string folder = fresh_folder();
        const std::string in_the_way = folder + "/x.p01";
        MeddlingReporter reporter;
        reporter.when = "Writing " + in_the_way;
        reporter.meddle = [&] { write_file(in_the_way, {'m', 'i', 'n', 'e'}); };

        const Result result = convert_with_threads(folder, gif, threads, options, &reporter);

        EXPECT_EQ(result.outcome, FileOutcome::skipped);
        EXPECT_EQ(result.names, (std::vector<std::string>{"x.gif", "x.p01", "x.png"}));
        EXPECT_EQ(read_file(in_the_way), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    }
}

// A file of many images: the helpers write only a few images ahead of the one being put in place, so
// only a few temporaries exist at once, however many images the file has.
TEST_F(ParallelImages, HelpersWriteOnlyAFewImagesAhead) {
    const std::vector<std::pair<int, int>> sizes(300, {24, 24});
    const Result result = convert_with_threads(fresh_folder(), animation(sizes), 4, options);
    EXPECT_EQ(result.outcome, FileOutcome::converted);
    EXPECT_EQ(result.files.size(), 300u);
    EXPECT_GE(result.most_temporaries, 1u);
    EXPECT_LE(result.most_temporaries, 8u) << "two images in hand per writer at most";
}

// Files converted by the threads of one pool, each writing its images with the help of the same
// pool (as vantorel-cli does): every file finishes, with the bytes of one thread.
TEST(ParallelFiles, FilesAndTheirImagesShareOnePool) {
    ConversionOptions options;
    SilentReporter reporter;
    OutputRegistry registry;
    options.write.histogram_chunk = 1;
    const std::vector<uint8_t> gifs[3] = {animation({{320, 240}, {200, 200}, {64, 64}, {320, 240}}),
                                          animation({{1, 1}}), animation({{50, 50}, {0, 1}, {100, 30}})};
    const std::string folder = fresh_folder();
    std::vector<std::string> sources;
    for (int k = 0; k < 12; ++k) {
        sources.push_back(folder + "/f" + std::to_string(k) + ".gif");
        write_file(sources.back(), gifs[k % 3]);
    }
    std::vector<FileOutcome> outcomes(sources.size(), FileOutcome::not_readable);
    {
        TaskPool pool(2);
        for (size_t k = 0; k < sources.size(); ++k) {
            pool.run_file([&, k] {
                outcomes[k] = convert_file(sources[k].c_str(), options, ConversionTarget{reporter, registry, &pool}).outcome;
            });
        }
    }  // the pool's end runs every queued task

    const std::string alone = folder + "/alone";
    ASSERT_EQ(mkdir(alone.c_str(), 0755), 0);
    for (int k = 0; k < 3; ++k) {
        const std::string source = alone + "/a" + std::to_string(k) + ".gif";
        write_file(source, gifs[k]);
        ASSERT_EQ(convert_file(source.c_str(), options, ConversionTarget{reporter, registry}).outcome,
                  FileOutcome::converted);
    }
    for (size_t k = 0; k < sources.size(); ++k) {
        SCOPED_TRACE(sources[k]);
        EXPECT_EQ(outcomes[k], FileOutcome::converted);
        const std::string source = alone + "/a" + std::to_string(k % 3) + ".gif";
        for (int64_t image = 1; image <= 4; ++image) {
            EXPECT_EQ(read_file(output_name(sources[k], image)), read_file(output_name(source, image))) << image;
        }
    }
}

// Holds its file at the first "Writing" until released, with the file's images in memory.
class PausingReporter : public Reporter {
public:
    void earlier_outputs(int, const EarlierOutputs &) override {}
    void status(Step step, int, const std::string &) override {
        if (step != Step::writing) return;
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_released) return;
        m_paused = true;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_released; });
    }
    bool wait_until_paused() {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(20), [this] { return m_paused; });
    }
    void release() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_paused = false, m_released = false;
};

bool wait_for(const std::function<bool()> &done) {
    for (int k = 0; k < 20000; ++k) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Two files that each fit the run's pixel budget and together do not, converted at once: the second
// has read its first image when the second would take the run past the budget, so it gives the first
// back and waits, holding nothing, until the first file is done; then it is read again and converted.
// Neither is refused, and the files in hand never held more than the budget; the bytes are those of
// a conversion alone.
TEST(RunBudget, TwoFilesThatDoNotFitTogetherTakeTurns) {
    const std::string folder = fresh_folder();
    const std::string first = folder + "/first.gif", second = folder + "/second.gif";
    write_file(first, animation({{500, 500}, {500, 500}}));     // 500,000 pixels
    write_file(second, animation({{550, 550}, {550, 550}}));    // 605,000 pixels
    ConversionOptions options;
    options.read.pixel_budget = 1000000;
    MemoryBudget memory(options.read.pixel_budget);
    OutputRegistry registry;
    PausingReporter pausing;
    RecordingReporter recording;
    FileOutcome outcomes[2] = {FileOutcome::not_readable, FileOutcome::not_readable};
    std::thread one([&] {
        outcomes[0] = convert_file(first.c_str(), options, ConversionTarget{pausing, registry, nullptr, &memory}).outcome;
    });
    ASSERT_TRUE(pausing.wait_until_paused());
    std::thread two([&] {
        outcomes[1] =
            convert_file(second.c_str(), options, ConversionTarget{recording, registry, nullptr, &memory}).outcome;
    });
    EXPECT_TRUE(wait_for([&] { return memory.waiting() == 1; })) << "the second file waits for room";
    EXPECT_EQ(recording.reports(), (std::vector<Report>{{0, "Opening " + second}}));
    pausing.release();
    one.join();
    two.join();
    EXPECT_EQ(outcomes[0], FileOutcome::converted);
    EXPECT_EQ(outcomes[1], FileOutcome::converted);
    EXPECT_LE(memory.most_pixels_held(), options.read.pixel_budget);
    EXPECT_EQ(memory.waiting(), 0);

    ASSERT_EQ(mkdir((folder + "/alone").c_str(), 0755), 0);
    const std::string alone = folder + "/alone/second.gif";
    write_file(alone, read_file(second));
    SilentReporter silent;
    ASSERT_EQ(convert_file(alone.c_str(), options, ConversionTarget{silent, registry}).outcome, FileOutcome::converted);
    for (int64_t image = 1; image <= 2; ++image)
        EXPECT_EQ(read_file(output_name(second, image)), read_file(output_name(alone, image))) << image;
}

// The rules of one file's share: a first claim waits for room, first come first served; a claim for
// more is refused when there is none, and after starting over the next first claim asks for all that
// was asked before; what a file needs less of, or holds at its end, goes back.
TEST(RunBudget, AFileWaitsOnlyWhileItHoldsNothing) {
    MemoryBudget memory(1000);
    FileMemory big(&memory);
    ASSERT_TRUE(big.cover(800, 0));
    {
        FileMemory small(&memory), late(&memory);
        EXPECT_TRUE(small.cover(150, 0)) << "room: taken at once";
        EXPECT_FALSE(small.cover(300, 0)) << "holding 150, no room for 150 more: refused, not waited for";
        small.start_over();
        EXPECT_EQ(small.restarts(), 1);
        std::atomic<int> served{0};
        std::thread first([&] {
            EXPECT_TRUE(small.cover(10, 0));  // holding nothing: waits, then takes the 300 asked before
            EXPECT_EQ(served.fetch_add(1), 0);
        });
        ASSERT_TRUE(wait_for([&] { return memory.waiting() == 1; }));
        std::thread second([&] {
            EXPECT_TRUE(late.cover(100, 0));  // room for it now, but it comes after the first
            EXPECT_EQ(served.fetch_add(1), 1);
        });
        ASSERT_TRUE(wait_for([&] { return memory.waiting() == 2; }));
        big.keep_only(700, 0);  // room for the first: 700 + 300
        first.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(served.load(), 1) << "no room left for the second";
        big.keep_only(600, 0);
        second.join();
        EXPECT_FALSE(big.cover(601, 0)) << "holding 600 of 1000 with the rest taken: refused";
    }
    EXPECT_TRUE(big.cover(1000, 0)) << "what the other files held went back at their end";
    EXPECT_EQ(memory.most_pixels_held(), 1000);
}

}  // namespace

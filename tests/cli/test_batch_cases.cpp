// Batches that must keep every file a user owns and report honestly, run through the built tool:
// outputs that would meet another source's (in one run and across two processes, also on a file
// system without marks), each kind of failure with its reason, damaged files recovered, a failed
// allocation, a FIFO, the trash refusing, a budget that refuses an image or an animation's
// canvases, an empty image, a GIF stored under its own output name, the output's permissions,
// keeping existing files and a dry run, the limits of memory, file size and disk, and signals (a
// killed run's temporaries included).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "temporaries_seen.h"
#include "tool_run.h"

namespace {

using namespace gif_writer;
using Bytes = std::vector<uint8_t>;

// Standard error without its closing line.
std::string without_closing(const std::string &err) {
    const size_t start = err.rfind('\n', err.size() >= 2 ? err.size() - 2 : 0);
    const size_t line = start == std::string::npos ? 0 : start + 1;
    if (err.compare(line, 14, "vantorel-cli: ") == 0 && err.find(" converted", line) != std::string::npos)
        return err.substr(0, line);
    return err;
}

bool is_gif(const std::string &path) {
    const Bytes bytes = read_file(path);
    return bytes.size() >= 6 && std::string(bytes.begin(), bytes.begin() + 3) == "GIF";
}

bool is_png(const std::string &path) { return png_reader::read_png_file(path).ok; }

mode_t mode_of(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool temporary_left(const std::string &folder) {
    for (const std::string &name : folder_names(folder))
        if (name.rfind(".vantorel-", 0) == 0) return true;
    return false;
}

// 2x2, 10x10 and 2x2 images.
Bytes gif_with_a_large_middle_image() { return gif_of_sizes({{2, 2}, {10, 10}, {2, 2}}); }

// A loop count, a graphic control with a delay, an empty image, then a real one.
Bytes gif_with_an_empty_image() {
    return GifWriter()
        .header()
        .screen(2, 2, {{0, 0, 0}, {255, 255, 255}})
        .netscape_loop(3)
        .graphic_control(-1, 10)
        .descriptor(0, 0, 0, 0)
        .image_codes(1, {2, 3})
        .image(2, 2, {0, 1, 1, 0})
        .trailer()
        .bytes();
}

// 2x2 images on a two-colour screen, with image number bad (1 = the first) given an LZW minimum code
// size of 12, which no decoder can read.
Bytes gif_with_an_unreadable_image(int count, int bad) {
    GifWriter gif;
    gif.header().screen(2, 2, {{0, 0, 0}, {255, 255, 255}});
    for (int k = 1; k <= count; ++k) {
        if (k == bad)
            gif.descriptor(0, 0, 2, 2).image_codes(12, {4096, 0, 4097});
        else
            gif.image(2, 2, {0, 1, 1, 0});
    }
    return gif.trailer().bytes();
}

// One image whose only code after the clear is out of range.
Bytes gif_with_a_bad_code() {
    return GifWriter().header().screen(2, 2, {{0, 0, 0}, {9, 9, 9}}).descriptor(0, 0, 2, 2).image_codes(2, {4, 7, 5}).trailer().bytes();
}

// One image 0 pixels wide.
Bytes gif_with_a_zero_width_image() {
    return GifWriter().header().screen(2, 2, {{0, 0, 0}, {9, 9, 9}}).descriptor(0, 0, 0, 2).image_codes(2, {4, 5}).trailer().bytes();
}

uint32_t png_width(const std::string &path) { return png_reader::read_png_file(path).width; }

// The sources, switches, outputs, sources kept and exit status of each batch. Each case runs in a
// fresh folder; names are relative to it.
TEST(BatchCases, KeepEverySourceAndReportHonestly) {
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, Bytes>> files;
        std::function<void(const std::string &)> prepare;  // more set-up in the folder, or null
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> made;    // valid PNG files afterwards
        std::vector<std::string> gifs;    // files that must still be the GIFs they were
        std::vector<std::string> absent;  // names that must not exist
        std::vector<std::string> errors;  // parts of standard error, "NAME: reason"
        bool done;                        // "Done." appears in the output
        std::function<void(const std::string &)> check;  // more checks, or null
    };
    const Bytes one = gif_of_images(1), two = gif_of_images(2);
    const Bytes header = gif_of_images(1);
    const std::vector<Case> cases = {
        {"one output folder, two sources of one name: nothing of the second is written",
         {{"s1/x.gif", one}, {"s2/x.gif", gif_of_sizes({{3, 3}, {3, 3}, {3, 3}})}}, nullptr, {"-o", "out", "s1/x.gif", "s2/x.gif"},
         1, {"out/x.png"}, {"s1/x.gif", "s2/x.gif"}, {"out/x.p01", "out/x.p02"},
         {"s2/x.gif: will not replace out/x.png (written from s1/x.gif in this run)"}, true,
         [](const std::string &dir) { EXPECT_EQ(png_width(dir + "/out/x.png"), 2u); }},
        {"an image 0 pixels wide is no output", {{"z.gif", gif_with_a_zero_width_image()}}, nullptr, {"z.gif"}, 1, {}, {"z.gif"},
         {"z.png"}, {"z.gif: no image with pixels (every image is 0 pixels wide or high)"}, false, nullptr},
        {"each failure with its reason",
         {{"n.gif", {'h', 'e', 'l', 'l', 'o', ' ', 'G', 'I', 'F'}}, {"e.gif", {}}, {"h.gif", Bytes(header.begin(), header.begin() + 8)},
          {"c.gif", gif_with_a_bad_code()}, {"s.gif", gif_with_an_unreadable_image(1, 1)},
          {"t.gif", Bytes(header.begin(), header.end() - 1)}},
         nullptr, {"--strict", "n.gif", "e.gif", "h.gif", "c.gif", "s.gif", "t.gif", "none.gif"}, 1, {}, {"c.gif", "s.gif"},
         {"n.png", "e.png", "h.png", "c.png", "s.png"},
         {"n.gif: not a GIF file\n", "e.gif: the file is empty\n", "h.gif: the file ends inside its header\n",
          "c.gif: image 1: LZW code 7 out of range\n", "s.gif: image 1: an LZW code size of 12 bits or more\n",
          "t.gif: the file ends after image 1\n", "none.gif: No such file or directory\n"},
         false, nullptr},
        {"-d on a file one of whose outputs is refused keeps it", {{"x.gif", two}, {"x.p01", one}}, nullptr, {"-d", "x.gif"}, 1,
         {}, {"x.gif", "x.p01"}, {"x.png"}, {"x.gif: will not replace x.p01 (a GIF file)"}, false, nullptr},
        {"-d on a file whose second image cannot be read keeps it", {{"x.gif", gif_with_an_unreadable_image(2, 2)}}, nullptr,
         {"-d", "x.gif"}, 1, {"x.png"}, {"x.gif"}, {"x.p01"},
         {"x.gif: not moved to the trash: recovered: only 1 of 2 images could be read (image 2: an LZW code size of 12 bits "
          "or more)"},
         false, nullptr},
        {"-d --strict on a file whose second image breaks off keeps it",
         {{"x.gif", GifWriter().header().screen(2, 2, {{0, 0, 0}, {9, 9, 9}}).image(2, 2, {0, 1, 1, 0})
                        .descriptor(0, 0, 2, 2).image_codes(2, {4, 0, 5}).trailer().bytes()}},
         nullptr, {"-d", "--strict", "x.gif"}, 1, {"x.png"}, {"x.gif"}, {"x.p01"},
         {"x.gif: only 1 of 2 images could be read (image 2: its end code comes before its last pixel)"}, false, nullptr},
        {"a GIF named x.png whose second image cannot be read is not replaced", {{"x.png", gif_with_an_unreadable_image(3, 2)}},
         nullptr, {"x.png"}, 1, {"x.p02"}, {"x.png"}, {"x.p01"},
         {"x.png: the GIF stored as x.png was not replaced by its output: recovered: only 2 of 3 images could be read "
          "(image 2: an LZW code size of 12 bits or more)"},
         false, nullptr},
        {"a GIF named y.p01 whose third image the budget refuses is not replaced", {{"y.p01", gif_of_sizes({{2, 2}, {2, 2}, {3, 3}})}},
         nullptr, {"-d", "--max-pixels", "8", "y.p01"}, 1, {"y.png"}, {"y.p01"}, {"y.p02"},
         {"y.p01: the GIF stored as y.p01 was not replaced by its output: only 2 of 3 images could be read (image 3 exceeds "
          "the pixel budget)"},
         false, nullptr},
        {"-n keeps a file of an output's name and skips its source", {{"k.gif", two}, {"k.p01", {'m', 'i', 'n', 'e'}}, {"l.gif", one}},
         nullptr, {"-n", "k.gif", "l.gif"}, 0, {"l.png"}, {"k.gif"}, {"k.png"}, {}, true,
         [](const std::string &dir) { EXPECT_EQ(read_file(dir + "/k.p01"), (Bytes{'m', 'i', 'n', 'e'})); }},
        {"an output never replaces another source (-j1)", {{"a.p01", one}, {"a.gif", two}}, nullptr,
         {"-j1", "a.p01", "a.gif"}, 1, {"a.png"}, {"a.p01", "a.gif"}, {},
         {"a.gif: will not replace a.png (written from a.p01 in this run)"}, true, nullptr},
        {"... and the same at -j4", {{"a.p01", one}, {"a.gif", two}}, nullptr, {"-j4", "a.p01", "a.gif"}, 1, {"a.png"},
         {"a.p01", "a.gif"}, {}, {"a.gif: will not replace a.png (written from a.p01 in this run)"}, true, nullptr},
        {"two sources of one output, with -d", {{"a.gif", one}, {"a.GIF", one}}, nullptr, {"-d", "-j2", "a.gif", "a.GIF"},
         1, {"a.png"}, {"a.GIF"}, {"a.gif"}, {"a.GIF: will not replace a.png (written from a.gif in this run)"}, true,
         nullptr},
        {"x.gif and x_gif, with -d", {{"x.gif", one}, {"x_gif", one}}, nullptr, {"-d", "-j2", "x.gif", "x_gif"}, 1,
         {"x.png"}, {"x_gif"}, {"x.gif"}, {"x_gif: will not replace x.png (written from x.gif in this run)"}, true,
         nullptr},
        {"a GIF under an output name of its own is still replaced", {{"self.png", one}}, nullptr, {"self.png"}, 0,
         {"self.png"}, {}, {}, {}, true, nullptr},
        {"a FIFO is refused at once", {{"top.gif", one}},
         [](const std::string &dir) { ASSERT_EQ(mkfifo((dir + "/fifo.gif").c_str(), 0644), 0); },
         {"fifo.gif", "top.gif"}, 1, {"top.png"}, {"top.gif"}, {"fifo.png"}, {"fifo.gif: is not a regular file"}, true,
         nullptr},
        {"an image refused by the budget", {{"b.gif", gif_with_a_large_middle_image()}}, nullptr,
         {"-d", "--max-pixels", "50", "b.gif"}, 1, {"b.png", "b.p01"}, {"b.gif"}, {"b.p02"},
         {"b.gif: image 2 (100 pixels) would take the file past the pixel budget of 50 pixels"}, false, nullptr},
        {"an empty image keeps its source", {{"e.gif", gif_with_an_empty_image()}}, nullptr, {"-d", "e.gif"}, 1,
         {"e.p01"}, {"e.gif"}, {"e.png"}, {"e.gif: not moved to the trash: image 1 has no pixels"}, false, nullptr},
        // Damage: what could be read is written, and the file is recovered (no failure, but its line
        // says so); its source never goes, to the trash or under an output.
        {"a GIF cut in its third image is recovered", {{"x.gif", gif_cut_in_image_3()}}, nullptr, {"-q", "x.gif"}, 0,
         {"x.png", "x.p01", "x.p02"}, {"x.gif"}, {},
         {"vantorel-cli: x.gif: recovered: image 3: its data ends before its last pixel; the file ends there\n"}, false,
         nullptr},
        {"... -d keeps it", {{"x.gif", gif_cut_in_image_3()}}, nullptr, {"-d", "x.gif"}, 1, {"x.png", "x.p01", "x.p02"},
         {"x.gif"}, {},
         {"x.gif: not moved to the trash: recovered: image 3: its data ends before its last pixel; the file ends there\n",
          "vantorel-cli: 0 files converted, 1 failed"},
         false, nullptr},
        {"... and a hard link under its output's name stays a GIF", {{"x.gif", gif_cut_in_image_3()}},
         [](const std::string &dir) { ASSERT_EQ(link((dir + "/x.gif").c_str(), (dir + "/x.png").c_str()), 0); },
         {"-d", "x.gif"}, 1, {"x.p01", "x.p02"}, {"x.gif", "x.png"}, {},
         {"x.gif: the GIF stored as x.png was not replaced by its output: recovered: image 3"}, false, nullptr},
        {"a read-only output is not replaced", {{"ro.gif", one}, {"ro.png", {'u', 's', 'e', 'r'}}},
         [](const std::string &dir) { chmod((dir + "/ro.png").c_str(), 0444); }, {"-d", "ro.gif"}, 1, {}, {"ro.gif"}, {},
         {"ro.gif: will not replace ro.png (read-only)"}, false,
         [](const std::string &dir) { EXPECT_EQ(read_file(dir + "/ro.png"), (Bytes{'u', 's', 'e', 'r'})); }},
        {"a replaced output keeps its permissions", {{"m.gif", one}, {"m.png", {'o', 'l', 'd'}}},
         [](const std::string &dir) { chmod((dir + "/m.png").c_str(), 0600); }, {"m.gif"}, 0, {"m.png"}, {"m.gif"}, {},
         {}, true, [](const std::string &dir) { EXPECT_EQ(mode_of(dir + "/m.png"), 0600u); }},
    };
    const std::string root = fresh_folder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + std::to_string(&c - cases.data());
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        for (const auto &[name, bytes] : c.files) {
            std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
            write_file(dir + "/" + name, bytes);
        }
        if (c.prepare) c.prepare(dir);
        const ToolRun run = run_tool({dir, c.arguments, {}, 0, 0, 0});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        for (const std::string &name : c.made) EXPECT_TRUE(is_png(dir + "/" + name)) << name;
        for (const std::string &name : c.gifs) EXPECT_TRUE(is_gif(dir + "/" + name)) << name;
        for (const std::string &name : c.absent) EXPECT_FALSE(exists(dir + "/" + name)) << name;
        for (const std::string &part : c.errors) EXPECT_TRUE(contains(run.err, part)) << part << " in " << run.err;
        if (c.errors.empty()) {
            EXPECT_EQ(without_closing(run.err), "");
        }
        EXPECT_EQ(contains(run.out, "Done."), c.done) << run.out;
        EXPECT_FALSE(temporary_left(dir));
        if (c.check) c.check(dir);
    }
}

// Under a memory limit, a file whose image cannot be had fails alone: the files after it are still
// converted, and the tool ends normally with status 1.
TEST(BatchCases, AFailedAllocationFailsOneFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized tool reserves more address space than the limit allows";
#endif
    const std::string dir = fresh_folder();
    write_file(dir + "/first.gif", gif_of_images(1));
    // 65535 x 32767 pixels fit the default budget but not the limit below.
    write_file(dir + "/huge.gif", GifWriter().header().screen(1, 1, {{0, 0, 0}, {1, 1, 1}}).image(65535, 32767, {1}).trailer().bytes());
    write_file(dir + "/last.gif", gif_of_images(1));
    const ToolRun run = run_tool({dir, {"-j1", "first.gif", "huge.gif", "last.gif"}, {}, rlim_t(512) << 20, 0, 0});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(without_closing_bytes(run.err), "vantorel-cli: huge.gif: out of memory\n"
                                              "vantorel-cli: 2 files converted, 1 failed, 0 skipped, 2 PNG files written\n");
    EXPECT_EQ(run.out, "Opening first.gif\nWriting first.png\nfirst.gif: Done.\nOpening huge.gif\nOpening last.gif\n"
                       "Writing last.png\nlast.gif: Done.\n");
    EXPECT_TRUE(is_png(dir + "/first.png"));
    EXPECT_TRUE(is_png(dir + "/last.png"));
    EXPECT_TRUE(is_gif(dir + "/huge.gif"));
}

// An animation on a screen far larger than its frames (12000 x 12000, twenty frames of one pixel: a
// few hundred bytes) would need canvases past the pixel budget: as one animated PNG or as whole
// frames, it is refused from the screen's size before any canvas is made, within a memory limit far
// below one canvas and a second of processor time, as the failure of that file alone.
TEST(BatchCases, TheAnimatedWritersBudgetComesFirst) {
    struct Case {
        const char *option;
        std::vector<std::string> small_outputs;  // what the animation of two images beside it gives
    };
    for (const Case &c : {Case{"-a", {"small.png"}}, Case{"-F", {"small-001.png", "small-002.png"}}}) {
        SCOPED_TRACE(c.option);
        const std::string dir = fresh_folder();
        GifWriter gif;
        gif.header().screen(12000, 12000, {{0, 0, 0}, {255, 255, 255}});
        for (int k = 0; k < 20; ++k) gif.graphic_control(-1, 10).image({uint16_t(k), uint16_t(k), 1, 1, false, {}, {1}, {}});
        write_file(dir + "/huge.gif", gif.trailer().bytes());
        ASSERT_LT(read_file(dir + "/huge.gif").size(), 1000u);
        write_file(dir + "/small.gif", gif_of_images(2));
        Launch launch{dir, {c.option, "-j1", "huge.gif", "small.gif"}, {}, 0, 0, 0, 1};
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        launch.address_space = rlim_t(256) << 20;  // a sanitized tool reserves far more address space alone
#endif
        const ToolRun run = run_tool(launch);
        EXPECT_EQ(run.signal, 0) << "within its processor time";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(without_closing(run.err),
                  "vantorel-cli: huge.gif: the animation's canvases would take the file past the pixel budget\n");
        EXPECT_FALSE(exists(dir + "/huge.png"));
        EXPECT_FALSE(exists(dir + "/huge-001.png"));
        for (const std::string &name : c.small_outputs) EXPECT_TRUE(is_png(dir + "/" + name)) << name;
    }
}

// A trash that cannot be made (XDG_DATA_HOME names a file) keeps the source, says why and fails.
TEST(BatchCases, TheTrashRefusingIsAFailure) {
    const std::string dir = fresh_folder();
    write_file(dir + "/x.gif", gif_of_images(1));
    write_file(dir + "/not-a-folder", {'x'});
    const ToolRun run = run_tool({dir, {"-d", "x.gif"}, {{"XDG_DATA_HOME", dir + "/not-a-folder"}}, 0, 0, 0});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(contains(run.err, "vantorel-cli: x.gif: not moved to the trash: ")) << run.err;
    EXPECT_TRUE(is_gif(dir + "/x.gif"));
    EXPECT_TRUE(is_png(dir + "/x.png"));
}

// True once the process has ended (it stays waitable), without waiting.
bool has_ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Ended by a signal while it writes, the tool leaves no temporary file behind: neither the unnamed
// file of a new output nor the named temporary of one that replaces a file (slow.png there before).
TEST(BatchCases, AKillMidWriteLeavesNoTemporary) {
    const Bytes slow = noisy_gif(200, 256);
    const std::string root = fresh_folder();
    for (const bool replacing : {false, true}) {
        for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::to_string(signal_number) + (replacing ? ", replacing" : ", new"));
            const std::string dir = root + "/" + std::to_string(signal_number) + (replacing ? "r" : "n");
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
            write_file(dir + "/slow.gif", slow);
            if (replacing) write_file(dir + "/slow.png", {'o', 'l', 'd'});
            const std::string out = dir + ".out", err = dir + ".err";
            const pid_t pid = start({dir, {"-j1", "slow.gif"}, {}, 0, 0, 0}, out, err);
            // The first output replaces slow.png through a named temporary; a new one is unnamed.
            ASSERT_TRUE(wait_for([&] {
                return (replacing ? temporaries_in(dir) : unnamed_temporaries_of(pid, dir)) > 0 || has_ended(pid);
            }));
            if (!replacing) {
                EXPECT_EQ(temporaries_in(dir), 0) << "a named temporary only to replace a file";
            }
            kill(pid, signal_number);
            const ToolRun run = finish(pid, out, err);
            EXPECT_EQ(run.signal, signal_number);
            EXPECT_FALSE(temporary_left(dir));
            EXPECT_TRUE(is_gif(dir + "/slow.gif"));
        }
    }
}

// Killed outright (SIGKILL), the tool cannot remove a named temporary (one that would replace a
// file); the next run that writes into that folder does, as it is named after a process that has
// ended. The unnamed file of a new output goes with the process.
TEST(BatchCases, AKilledRunsTemporariesGoWithTheNextRun) {
    const std::string dir = fresh_folder();
    write_file(dir + "/slow.gif", noisy_gif(1, 1200));  // read in moments, its PNG written for a while
    write_file(dir + "/small.gif", gif_of_images(1));
    const std::string out = dir + ".out", err = dir + ".err";
    pid_t pid = start({dir, {"-j1", "slow.gif"}, {}, 0, 0, 0}, out, err);
    ASSERT_TRUE(wait_for([&] { return unnamed_temporaries_of(pid, dir) > 0 || has_ended(pid); }));
    kill(pid, SIGKILL);
    ToolRun killed = finish(pid, out, err);
    ASSERT_EQ(killed.signal, SIGKILL);
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"slow.gif", "small.gif"})) << "nothing left of a new output";

    write_file(dir + "/slow.png", {'o', 'l', 'd'});
    pid = start({dir, {"-j1", "slow.gif"}, {}, 0, 0, 0}, out, err);
    ASSERT_TRUE(wait_for([&] { return temporaries_in(dir) > 0 || has_ended(pid); }));
    kill(pid, SIGKILL);
    killed = finish(pid, out, err);
    ASSERT_EQ(killed.signal, SIGKILL);
    ASSERT_GT(temporaries_in(dir), 0) << "left by the killed run";

    const ToolRun next = run_tool({dir, {"-q", "small.gif"}, {}, 0, 0, 0});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(temporaries_in(dir), 0);
    EXPECT_TRUE(is_png(dir + "/small.png"));
}

// A signal while one image takes far longer to write than any pause of the ending (4000 x 4000
// pixels: about a second here), and while several images are in flight at -j2: the temporaries
// are removed by the ending itself, not by an output that happens to finish meanwhile. The same when
// the reader of the progress line goes away (vantorel-cli --progress ... 2>&1 | head): the next
// drawing meets a closed pipe, and SIGPIPE ends the run on the thread that drew it.
TEST(BatchCases, ASignalDuringLargeImagesLeavesNoTemporary) {
    struct Case {
        const char *name;
        const Bytes &gif;
        std::vector<std::string> arguments;
        int in_flight;  // temporaries to wait for
        int ending;     // SIGTERM, sent; or SIGPIPE, from a standard error whose reader goes away
    };
    const Bytes one = noisy_gif(1, 4000), four = noisy_gif(4, 2000);
    const std::vector<Case> cases = {
        {"one large image", one, {"-j1", "big.gif"}, 1, SIGTERM},
        {"several images at -j2", four, {"-j2", "big.gif"}, 2, SIGTERM},
        {"the progress line's reader gone", one, {"-j1", "--progress", "big.gif"}, 1, SIGPIPE},
    };
    const std::string root = fresh_folder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + std::to_string(&c - cases.data());
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        write_file(dir + "/big.gif", c.gif);
        const std::string out = dir + ".out", err = dir + ".err";
        int progress[2] = {-1, -1};
        if (c.ending == SIGPIPE) {
            ASSERT_EQ(pipe2(progress, O_CLOEXEC), 0);
        }
        Launch launch{dir, c.arguments, {}, 0, 0, 0};
        launch.err_fd = progress[1];
        const pid_t pid = start(launch, out, err);
        if (progress[1] >= 0) close(progress[1]);
        const bool writing = wait_for([&] { return temporaries_written(pid, dir) >= c.in_flight; });
        if (c.ending == SIGPIPE)
            close(progress[0]);
        else
            kill(pid, c.ending);
        const ToolRun run = finish(pid, out, err);
        ASSERT_TRUE(writing);
        EXPECT_EQ(run.signal, c.ending);
        EXPECT_EQ(temporaries_in(dir), 0);
        EXPECT_TRUE(is_gif(dir + "/big.gif"));
    }
}

// Interrupted with its standard output in a file, the tool's log names every output on disk, the
// files in the order of the names, although lines of files that were still converting or waiting for
// their turn were not printed yet: the thread that takes the signal prints them before the run ends.
// A file cut short by the signal gets no failure line. (The handler that removes the temporaries
// gives the run a moment, in which files waiting for a temporary fail and the run may end by itself
// and print its lines; a large image in hand keeps its file, and so the log, from ending that way.)
TEST(BatchCases, AnInterruptLeavesALogOfEveryOutputOnDisk) {
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, Bytes>> files;
        std::vector<std::string> arguments;
        std::function<bool(const std::string &dir, size_t outputs, pid_t pid)> ready;  // when to interrupt
    };
    std::vector<Case> cases;
    {
        Case twelve{"twelve files at -j2", {}, {"-j2"}, [](const std::string &, size_t outputs, pid_t) { return outputs >= 40; }};
        for (int k = 0; k < 12; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d.gif", k);
            twelve.files.emplace_back(name, noisy_gif(k % 3 == 0 ? 60 : 8, 256, uint32_t(k)));
            twelve.arguments.push_back(name);
        }
        cases.push_back(std::move(twelve));
    }
    // At -j1 the one temporary after the sixth output is the large image's.
    cases.push_back({"six outputs and a large image in hand",
                     {{"big.gif", noisy_gif_of_sides({256, 256, 256, 256, 256, 256, 2000})}, {"next.gif", gif_of_images(2)}},
                     {"-j1", "big.gif", "next.gif"},
                     [](const std::string &dir, size_t, pid_t pid) {
                         return exists(dir + "/big.p05") && temporaries_written(pid, dir) >= 1;
                     }});
    const std::string root = fresh_folder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + std::to_string(&c - cases.data());
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        for (const auto &[name, bytes] : c.files) write_file(dir + "/" + name, bytes);
        auto outputs = [&] {
            std::vector<std::string> names;
            for (const std::string &name : folder_names(dir))
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gif") != 0 && name[0] != '.') names.push_back(name);
            return names;
        };
        const std::string out = dir + ".out", err = dir + ".err";
        const pid_t pid = start({dir, c.arguments, {}, 0, 0, 0}, out, err);
        const bool started = wait_for([&] { return c.ready(dir, outputs().size(), pid); });
        kill(pid, SIGINT);
        const ToolRun run = finish(pid, out, err);
        ASSERT_TRUE(started);
        EXPECT_EQ(run.signal, SIGINT);
        EXPECT_EQ(run.err, "") << "no failure line for a file cut short by the signal, no closing count";
        EXPECT_EQ(temporaries_in(dir), 0);
        const std::vector<std::string> on_disk = outputs();
        EXPECT_GE(on_disk.size(), 6u);
        for (const std::string &name : on_disk) EXPECT_TRUE(contains(run.out, "\nWriting " + name + "\n")) << name;
        std::string last;
        for (size_t at = 0; (at = run.out.find("Opening ", at)) != std::string::npos; at += 8) {
            const std::string name = run.out.substr(at + 8, run.out.find('\n', at) - at - 8);
            EXPECT_LT(last, name);
            last = name;
        }
    }
}

// A dry run reads and says, and changes nothing: every file, folder and the trash keep their sizes,
// times and modes, and no output folder is made.
TEST(BatchCases, ADryRunChangesNothing) {
    namespace fs = std::filesystem;
    const std::string dir = fresh_folder();
    write_file(dir + "/a.gif", gif_of_images(2));
    write_file(dir + "/a.png", {'m', 'i', 'n', 'e'});
    write_file(dir + "/b.p01", gif_of_images(1));
    write_file(dir + "/b.gif", gif_of_images(2));
    fs::create_directories(dir + "/sub");
    write_file(dir + "/sub/c.gif", gif_of_images(1));
    write_file(dir + "/sub/text.gif", {'t'});
    fs::create_directories(trash_folder() + "/files");
    auto listing = [&] {
        std::vector<std::string> lines;
        for (const std::string &top : {dir, trash_folder()}) {
            for (const auto &entry : fs::recursive_directory_iterator(top)) {
                struct stat info;
                lstat(entry.path().c_str(), &info);
                lines.push_back(entry.path().string() + " " + std::to_string(info.st_mode) + " " +
                                std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                                std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_sec) + "." +
                                std::to_string(info.st_ctim.tv_nsec));
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::vector<std::string> before = listing();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;  // part of standard output
    };
    const std::vector<Case> cases = {
        {{"--dry-run", "-d", "a.gif", "b.gif", "-r", "sub"}, 1, "Would write a.png\nWould write a.p01\nWould move a.gif to the trash\n"},
        {{"--dry-run", "-d", "-r", "-o", "new/out", ".", "b.gif"}, 1, "Would write new/out/"},
        {{"--dry-run", "-n", "a.gif", "sub/c.gif"}, 0, "a.gif: skipped: a.png exists\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments[2]);
        const ToolRun run = run_tool({dir, c.arguments, {}, 0, 0, 0});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_TRUE(contains(run.out, c.out)) << run.out;
        EXPECT_EQ(listing(), before);
        EXPECT_FALSE(exists(dir + "/new"));
    }
}

// True while the process waits for a lock of the whole file (flock) on the file or folder with this
// inode: /proc/locks lists each waiter as "N: -> FLOCK ADVISORY WRITE PID MAJOR:MINOR:INODE ...".
bool waits_for_lock(pid_t pid, ino_t inode) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, mode, holder, file;
        fields >> number >> arrow >> kind >> advisory >> mode >> holder >> file;
        if (arrow == "->" && kind == "FLOCK" && holder == std::to_string(pid) &&
            file.substr(file.rfind(':') + 1) == std::to_string(inode))
            return true;
    }
    return false;
}

// Whether the file system of folder keeps extended attributes in the user namespace (outputs' marks).
bool keeps_user_attributes(const std::string &folder) {
    const std::string probe = folder + "/.probe";
    write_file(probe, {'p'});
    const bool kept = setxattr(probe.c_str(), "user.vantorel.probe", "1", 1, 0) == 0;
    unlink(probe.c_str());
    return kept;
}

// Two processes converting a.gif and a.GIF of one folder at once, each with -d, meet where one has
// checked an output's name and not yet put the output in place: a.GIF's process waits there at its
// first output (the tool built with the tests' seam, commit_pause.cpp), and a.gif's runs meanwhile.
// Whichever puts its outputs in place first, the other refuses to replace them: its GIF stays, without
// "Done.", and a.png and a.p01 both hold the first one's images. Without the refusal at that moment
// the second would say "Done." and go to the trash with its images in no output.
//  - The names free: a new output is given its name by an operation that never replaces a file, so
//    a.gif's process, which finds the names free too, puts its outputs in place and ends while a.GIF's
//    waits; a.GIF's then finds a.png taken by a.gif's output.
//    The same where the file system makes no unnamed files (VANTOREL_TEST_NAMED_TEMPORARIES, which the
//    tests' build of the tool takes): there a named temporary is renamed to the free name by a rename
//    that never replaces a file.
//  - The names taken by files that may be replaced: the check and the rename happen under the folder's
//    lock, so a.gif's process waits for the lock until a.GIF's output is in place, then finds it there.
TEST(BatchCases, TwoProcessesNeverMixTheirOutputs) {
    const std::string root = fresh_folder();
    if (!keeps_user_attributes(root))
        GTEST_SKIP() << "the file system of " << root << " keeps no user extended attributes; the README's recipe "
                     << "then keeps one folder's names in one process";
    char *absolute = realpath(root.c_str(), nullptr);
    ASSERT_NE(absolute, nullptr);
    const std::string absolute_root = absolute;
    std::free(absolute);
    struct Case {
        const char *name;
        bool names_taken;
        bool named_temporaries;
    };
    for (const Case &c : {Case{"free", false, false}, Case{"free-named", false, true}, Case{"taken", true, false}}) {
        SCOPED_TRACE(c.name);
        const bool names_taken = c.names_taken;
        const std::string dir = root + "/" + c.name;
        std::vector<std::pair<std::string, std::string>> environment;
        if (c.named_temporaries) environment.emplace_back("VANTOREL_TEST_NAMED_TEMPORARIES", "1");
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        write_file(dir + "/a.gif", gif_of_sizes({{2, 2}, {2, 2}}));
        write_file(dir + "/a.GIF", gif_of_sizes({{3, 3}, {3, 3}}));
        if (names_taken) {
            write_file(dir + "/a.png", {'o', 'l', 'd'});
            write_file(dir + "/a.p01", {'o', 'l', 'd'});
        }
        const std::string pause = dir + ".pause";
        ASSERT_EQ(mkfifo(pause.c_str(), 0600), 0);
        struct stat folder;
        ASSERT_EQ(stat(dir.c_str(), &folder), 0);

        std::vector<std::pair<std::string, std::string>> pausing = environment;
        pausing.emplace_back("VANTOREL_TEST_COMMIT_PAUSE", pause);
        Launch paused_upper{dir, {"-d", "a.GIF"}, pausing, 0, 0, 0};
        paused_upper.program = VANTOREL_CLI_PAUSED;
        const pid_t upper = start(paused_upper, dir + ".upper.out", dir + ".upper.err");
        // Opened once a.GIF's process waits at the pause.
        int paused = -1;
        ASSERT_TRUE(wait_for([&] { return (paused = open(pause.c_str(), O_WRONLY | O_NONBLOCK)) >= 0 || has_ended(upper); }));
        ASSERT_GE(paused, 0) << "a.GIF's process ended before its first output";
        if (!names_taken) {  // its first output waits complete, named or not as the case says
            EXPECT_EQ(named_temporaries_in(dir) > 0, c.named_temporaries);
            EXPECT_EQ(unnamed_temporaries_of(upper, dir) > 0, !c.named_temporaries);
        }

        Launch lower_launch{dir, {"-d", "a.gif"}, environment, 0, 0, 0};
        if (c.named_temporaries) lower_launch.program = VANTOREL_CLI_PAUSED;  // its seam takes the variable
        const pid_t lower = start(lower_launch, dir + ".lower.out", dir + ".lower.err");
        if (names_taken) {
            EXPECT_TRUE(wait_for([&] { return waits_for_lock(lower, folder.st_ino) || has_ended(lower); }));
            EXPECT_FALSE(has_ended(lower)) << "a.gif's process did not wait for the folder's lock";
        } else {
            EXPECT_TRUE(wait_for([&] { return has_ended(lower); })) << "a.gif's process waited for a.GIF's";
        }
        close(paused);

        const ToolRun upper_run = finish(upper, dir + ".upper.out", dir + ".upper.err");
        const ToolRun lower_run = finish(lower, dir + ".lower.out", dir + ".lower.err");
        const ToolRun &first = names_taken ? upper_run : lower_run, &second = names_taken ? lower_run : upper_run;
        const std::string first_gif = names_taken ? "a.GIF" : "a.gif", second_gif = names_taken ? "a.gif" : "a.GIF";
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_TRUE(contains(first.out, first_gif + ": Done.")) << first.out;
        EXPECT_FALSE(exists(dir + "/" + first_gif)) << "in the trash";
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(without_closing(second.err), "vantorel-cli: " + second_gif + ": will not replace a.png (written from " +
                                                   absolute_root + "/" + c.name + "/" + first_gif + ")\n");
        EXPECT_FALSE(contains(second.out, "Done.")) << second.out;
        EXPECT_TRUE(is_gif(dir + "/" + second_gif));
        EXPECT_EQ(png_width(dir + "/a.png"), names_taken ? 3u : 2u);
        EXPECT_EQ(png_width(dir + "/a.p01"), names_taken ? 3u : 2u);
        EXPECT_EQ(temporaries_in(dir), 0);
        unlink(pause.c_str());
    }
}

// Memory too short for a name of the list, or for the threads asked for: the name fails alone and
// the run ends normally; the pool makes do with the threads it could make.
TEST(BatchCases, AMemoryLimitFailsNamesNeverTheRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitized tool reserves more address space than the limit allows";
#endif
    const std::string dir = fresh_folder();
    write_file(dir + "/first.gif", gif_of_images(1));
    write_file(dir + "/last.gif", gif_of_images(2));
    {
        std::ofstream list(dir + "/list", std::ios::binary);
        list << "first.gif\n" << std::string(size_t(48) << 20, 'x') << "\nlast.gif\n";
    }
    const ToolRun run = run_tool({dir, {"-j1", "--files-from", "list"}, {}, rlim_t(64) << 20, 0, 0});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(contains(run.err, "vantorel-cli: --files-from list: name 2: out of memory\n")) << run.err;
    EXPECT_TRUE(is_png(dir + "/first.png"));
    EXPECT_TRUE(is_png(dir + "/last.p01"));

    // 64 threads of 8 MiB stacks do not fit in 256 MiB.
    const ToolRun threads = run_tool({dir, {"-q", "-j64", "first.gif", "last.gif"}, {}, rlim_t(256) << 20, 0, 0});
    EXPECT_EQ(threads.status, 0) << threads.err;
    EXPECT_EQ(threads.err, "");
}

// A file past the size limit fails with the system's reason; the run goes on and leaves no
// temporary.
TEST(BatchCases, AFileSizeLimitFailsTheFile) {
    const std::string dir = fresh_folder();
    write_file(dir + "/big.gif", noisy_gif(1, 64));
    write_file(dir + "/small.gif", gif_of_images(1));
    const ToolRun run = run_tool({dir, {"-q", "big.gif", "small.gif"}, {}, 0, 2048, 0});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantorel-cli: big.gif: cannot write big.png: File too large\n");
    EXPECT_FALSE(exists(dir + "/big.png"));
    EXPECT_TRUE(is_png(dir + "/small.png"));
    EXPECT_EQ(temporaries_in(dir), 0);
}

// The temporary of an image that cannot be created although every name was free, in a way that
// holds for root too: one descriptor is left for temporaries, and whichever of the first two images
// takes it first holds it (the large first image for long) while the other thread tries its image.
// The file stops at the first image without a temporary: no later output appears, and no temporary
// stays.
TEST(BatchCases, AnOutputWithoutATemporaryStopsItsFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own (it checks memory through a pipe)";
#endif
    const std::string dir = fresh_folder();
    write_file(dir + "/x.gif", noisy_gif_of_sides({2000, 2, 2, 2, 2, 2}));
    // 0, 1 and 2, and one more (a new output's unnamed file is made by its folder's path).
    const ToolRun run = run_tool({dir, {"-j2", "x.gif"}, {}, 0, 0, 4});
    EXPECT_EQ(run.status, 1);
    // Mostly the first image gets the descriptor and the second has none; at times the second image's
    // thread is quicker, and the first image is the one without a temporary.
    const std::string err = without_closing(run.err);
    const bool first_written = err == "vantorel-cli: x.gif: cannot create x.p01: Too many open files\n";
    if (!first_written) {
        EXPECT_EQ(err, "vantorel-cli: x.gif: cannot create x.png: Too many open files\n");
    }
    EXPECT_EQ(is_png(dir + "/x.png"), first_written);
    EXPECT_EQ(exists(dir + "/x.png"), first_written);
    for (const char *name : {"x.p01", "x.p02", "x.p03", "x.p04", "x.p05"}) EXPECT_FALSE(exists(dir + "/" + name)) << name;
    EXPECT_EQ(temporaries_in(dir), 0);
    EXPECT_FALSE(contains(run.out, "Done."));
}

// A small file system of its own (tmpfs, or another type), mounted for the test where that is
// allowed (root).
class SmallDisk {
public:
    SmallDisk(const std::string &folder, const std::string &options, const std::string &type = "tmpfs")
        : m_folder(folder), m_type(type) {
        mkdir(folder.c_str(), 0755);
        m_mounted = mount("vantorel-test", folder.c_str(), type.c_str(), 0, options.c_str()) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallDisk() {
        if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    std::string why_not() const {
        return "no " + m_type + " could be mounted here (" + std::string(std::strerror(m_error)) + ")";
    }

private:
    std::string m_folder;
    std::string m_type;
    bool m_mounted = false;
    int m_error = 0;
};

// On a file system that keeps no user extended attributes (a ramfs), outputs carry no mark of their
// source. A run still never lets another source's output be replaced silently: an output name that
// another program wrote after the run began is refused, and a file of unknown source that an output
// replaces is named, once per folder.
TEST(BatchCases, WithoutMarksAnotherRunsOutputIsRefusedOrNamed) {
    const std::string root = fresh_folder();
    SmallDisk disk(root + "/ram", "", "ramfs");
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    const std::string dir = root + "/ram";
    write_file(dir + "/probe", {'p'});
    const char value = '1';
    ASSERT_NE(setxattr((dir + "/probe").c_str(), "user.vantorel.probe", &value, 1, 0), 0) << "a ramfs keeps no marks";
    write_file(dir + "/first.gif", gif_of_images(1));
    write_file(dir + "/a.gif", gif_of_sizes({{2, 2}, {2, 2}}));
    write_file(dir + "/a.GIF", gif_of_sizes({{3, 3}, {3, 3}}));
    const std::string list = root + "/names";
    ASSERT_EQ(mkfifo(list.c_str(), 0644), 0);

    // The later run begins (its first name converted shows that it runs), then another run writes
    // a.png from a.gif, then the later run is given a.GIF.
    const std::string out = root + "/later.out", err = root + "/later.err";
    const pid_t later = start({dir, {"--files-from", list}, {}, 0, 0, 0}, out, err);
    const int names = open(list.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(names, 0);
    ASSERT_EQ(write(names, "first.gif\n", 10), 10);
    ASSERT_TRUE(wait_for([&] { return exists(dir + "/first.png"); }));
    const ToolRun other = run_tool({dir, {"a.gif"}, {}, 0, 0, 0});
    ASSERT_EQ(other.status, 0) << other.err;
    ASSERT_EQ(write(names, "a.GIF\n", 6), 6);
    close(names);
    const ToolRun late = finish(later, out, err);
    EXPECT_EQ(late.status, 1);
    EXPECT_TRUE(contains(late.err, "vantorel-cli: a.GIF: will not replace a.png (written by another program during this run)\n"))
        << late.err;
    EXPECT_EQ(png_width(dir + "/a.png"), 2u);
    EXPECT_EQ(png_width(dir + "/a.p01"), 2u);

    // A run that begins afterwards cannot tell a.png from a file of its own source: it replaces it,
    // and says so once for the folder (not again for a.p01). It begins on a later tick of the clock
    // that stamps files: one that begins on a.png's own tick cannot tell that a.png is older.
    struct stat written;
    ASSERT_EQ(stat((dir + "/a.png").c_str(), &written), 0);
    ASSERT_TRUE(wait_past(written.st_ctim));
    const ToolRun next = run_tool({dir, {"a.GIF"}, {}, 0, 0, 0});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(without_closing(next.err),
              "vantorel-cli: a.GIF: note: replaced a.png, whose source is unknown: the file system of . keeps no marks "
              "(user extended attributes), so outputs of GIFs of the same name cannot be told apart there\n");
    EXPECT_EQ(png_width(dir + "/a.png"), 3u);
    EXPECT_EQ(png_width(dir + "/a.p01"), 3u);
    EXPECT_EQ(temporaries_in(dir), 0);
}

namespace fs = std::filesystem;

// Every file below folder, as paths relative to it, sorted.
std::vector<std::string> files_below(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Waits until the clock that stamps files has passed every change to the files below folder, so that
// a run begun now finds them all in place before it began.
void wait_past_changes(const std::string &folder) {
    timespec latest{};
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) != 0) continue;
        if (info.st_ctim.tv_sec > latest.tv_sec ||
            (info.st_ctim.tv_sec == latest.tv_sec && info.st_ctim.tv_nsec > latest.tv_nsec))
            latest = info.st_ctim;
    }
    ASSERT_TRUE(wait_past(latest));
}

// The tool's lines on the outputs an earlier conversion left ("Removed ...", "Left ...") and its
// failures, in order: standard output's, then standard error's without its closing line.
std::vector<std::string> clearing_lines(const ToolRun &run) {
    std::vector<std::string> lines;
    std::istringstream out(run.out), err(without_closing(run.err));
    for (std::string line; std::getline(out, line);)
        if (line.rfind("Removed ", 0) == 0 || line.rfind("Left ", 0) == 0) lines.push_back(line);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    return lines;
}

bool is_animated_png(const std::string &path) {
    const Bytes bytes = read_file(path);
    return is_png(path) && std::search(bytes.begin(), bytes.end(), std::begin("acTL"), std::end("acTL") - 1) != bytes.end();
}

// A conversion by the tool in folder, which must succeed.
void convert_in(const std::string &folder, const std::vector<std::string> &arguments) {
    const ToolRun run = run_tool({folder, arguments, {}, 0, 0, 0});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
}

void shell(const std::string &folder, const std::string &command) {
    ASSERT_EQ(std::system(("cd " + shell_quote(folder) + " && " + command).c_str()), 0) << command;
}

// An earlier conversion's output is removed only when it is provably the source's and untouched: the
// very file written (a copy has another inode), its bytes those written (an edit in place keeps the
// mark, not the digest), from this very source at this path (not another GIF under its name, nor the
// same one at a new path), by a mark that says all this (not one of the first form, nor none where
// the file system keeps no marks). Anything else under the source's output names stays and is named;
// another existing source's output stays unnamed and refuses the conversion. A moved or copied folder
// converts again. Each case: a three-image x.gif converted as stored (x.png, x.p01, x.p02), the
// change of the case, then the run, with the files on disk before and after it ("@" in a line: the
// case's folder, absolute).
TEST(BatchCases, EarlierOutputsAreClearedOnlyWhenProvablyTheSourcesAndUntouched) {
    if (!keeps_user_attributes(fresh_folder()))
        GTEST_SKIP() << "the scratch folder's file system keeps no user extended attributes";
    const Bytes three = gif_of_images(3), one = gif_of_images(1);
    auto converted = [&three](const std::string &dir, const std::string &sub = ".") {
        fs::create_directories(dir + "/" + sub);
        write_file(dir + "/" + sub + "/x.gif", three);
        convert_in(dir + "/" + sub, {"x.gif"});
    };
    struct Case {
        const char *name;
        std::function<void(const std::string &dir)> make;  // the files before the run
        std::vector<std::string> arguments;                // the run, in the case's folder
        std::vector<std::string> before, after;            // the files below the folder
        std::vector<std::string> lines;                    // clearing_lines() of the run
        int status = 0;
        bool without_marks = false;  // the folder is a file system that keeps no marks (a ramfs)
        std::function<void(const std::string &dir)> then = nullptr;  // more checks afterwards
    };
    const std::vector<std::string> as_stored = {"x.gif", "x.p01", "x.p02", "x.png"};
    const std::vector<Case> cases = {
        {"untouched: removed", [&](const std::string &dir) { converted(dir); }, {"-a", "x.gif"}, as_stored,
         {"x.gif", "x.png"}, {"Removed 2 outputs of an earlier conversion of x.gif: x.p01 and x.p02"}},
        {"edited in place, keeping its mark and its size",
         [&](const std::string &dir) {
             converted(dir);
             // One byte other, written in place: the size, the inode and the mark stay.
             std::fstream edit(dir + "/x.p01", std::ios::in | std::ios::out | std::ios::binary);
             edit.seekg(40);
             const char byte = char(edit.get() ^ 0x20);
             edit.seekp(40);
             edit.put(byte);
         },
         {"-a", "x.gif"}, as_stored, {"x.gif", "x.p01", "x.png"},
         {"Removed 1 output of an earlier conversion of x.gif: x.p02",
          "Left x.p01: an output name of x.gif, but no known output of it"},
         0, false, [](const std::string &dir) { EXPECT_FALSE(is_png(dir + "/x.p01")) << "its check sum is off now"; }},
        {"copied with its mark into another folder, beside another x.gif",
         [&](const std::string &dir) {
             converted(dir);
             fs::create_directory(dir + "/B");
             write_file(dir + "/B/x.gif", one);
             shell(dir, "cp -a x.png x.p01 x.p02 B/");
         },
         {"B/x.gif"}, {"B/x.gif", "B/x.p01", "B/x.p02", "B/x.png", "x.gif", "x.p01", "x.p02", "x.png"},
         {"B/x.gif", "B/x.p01", "B/x.p02", "B/x.png", "x.gif", "x.p01", "x.p02", "x.png"},
         {"Left B/x.p01, B/x.p02: output names of B/x.gif, but no known outputs of it"}},
        {"copied with its mark into -o's folder",
         [&](const std::string &dir) {
             converted(dir);
             fs::create_directory(dir + "/out");
             shell(dir, "cp -a x.p01 x.p02 out/");
         },
         {"-a", "-o", "out", "x.gif"}, {"out/x.p01", "out/x.p02", "x.gif", "x.p01", "x.p02", "x.png"},
         {"out/x.p01", "out/x.p02", "out/x.png", "x.gif", "x.p01", "x.p02", "x.png"},
         {"Left out/x.p01, out/x.p02: output names of x.gif, but no known outputs of it"}},
        {"the source renamed, a new GIF under its name",
         [&](const std::string &dir) {
             converted(dir);
             fs::rename(dir + "/x.gif", dir + "/y.gif");
             write_file(dir + "/x.gif", one);
         },
         {"x.gif"}, {"x.gif", "x.p01", "x.p02", "x.png", "y.gif"}, {"x.gif", "x.p01", "x.p02", "x.png", "y.gif"},
         {"Left x.p01, x.p02: output names of x.gif, but no known outputs of it"}},
        {"-d, then a new GIF under its name",
         [&](const std::string &dir) {
             write_file(dir + "/x.gif", three);
             convert_in(dir, {"-d", "x.gif"});
             write_file(dir + "/x.gif", one);
         },
         {"x.gif"}, as_stored, as_stored, {"Left x.p01, x.p02: output names of x.gif, but no known outputs of it"}},
        {"a moved folder converts again",
         [&](const std::string &dir) {
             converted(dir, "A");
             fs::rename(dir + "/A", dir + "/M");
         },
         {"M/x.gif"}, {"M/x.gif", "M/x.p01", "M/x.p02", "M/x.png"}, {"M/x.gif", "M/x.p01", "M/x.p02", "M/x.png"}, {}},
        {"a moved folder, another way: what the source at the old path wrote stays",
         [&](const std::string &dir) {
             converted(dir, "A");
             fs::rename(dir + "/A", dir + "/M");
         },
         {"-a", "M/x.gif"}, {"M/x.gif", "M/x.p01", "M/x.p02", "M/x.png"}, {"M/x.gif", "M/x.p01", "M/x.p02", "M/x.png"},
         {"Left M/x.p01, M/x.p02: output names of M/x.gif, but no known outputs of it"}, 0, false,
         [](const std::string &dir) { EXPECT_TRUE(is_animated_png(dir + "/M/x.png")); }},
        {"a copied folder converts again",
         [&](const std::string &dir) {
             converted(dir, "A");
             shell(dir, "cp -a A M");
         },
         {"-a", "M/x.gif"},
         {"A/x.gif", "A/x.p01", "A/x.p02", "A/x.png", "M/x.gif", "M/x.p01", "M/x.p02", "M/x.png"},
         {"A/x.gif", "A/x.p01", "A/x.p02", "A/x.png", "M/x.gif", "M/x.p01", "M/x.p02", "M/x.png"},
         {"Left M/x.p01, M/x.p02: output names of M/x.gif, but no known outputs of it"}, 0, false,
         [](const std::string &dir) {
             EXPECT_TRUE(is_animated_png(dir + "/M/x.png"));
             EXPECT_FALSE(is_animated_png(dir + "/A/x.png"));
         }},
        {"a.gif beside a.GIF: another source that exists",
         [&](const std::string &dir) {
             write_file(dir + "/a.gif", three);
             convert_in(dir, {"a.gif"});
             write_file(dir + "/a.GIF", one);
         },
         {"a.GIF"}, {"a.GIF", "a.gif", "a.p01", "a.p02", "a.png"}, {"a.GIF", "a.gif", "a.p01", "a.p02", "a.png"},
         {"vantorel-cli: a.GIF: will not replace a.png (written from @/a.gif)"}, 1},
        {"a.gif gone to the trash: its outputs are its only copies outside it",
         [&](const std::string &dir) {
             write_file(dir + "/a.gif", three);
             convert_in(dir, {"-d", "a.gif"});
             write_file(dir + "/a.GIF", one);
         },
         {"a.GIF"}, {"a.GIF", "a.p01", "a.p02", "a.png"}, {"a.GIF", "a.p01", "a.p02", "a.png"},
         {"vantorel-cli: a.GIF: will not replace a.png (written from @/a.gif)"}, 1},
        {"a folder moved to another file system converts again (copies), also under marks of the first form",
         [&](const std::string &dir) {
             converted(dir, "A");
             converted(dir, "B");
             struct stat source;
             ASSERT_EQ(stat((dir + "/B/x.gif").c_str(), &source), 0);
             char *absolute = realpath((dir + "/B/x.gif").c_str(), nullptr);
             const std::string mark = std::to_string(source.st_dev) + " " + std::to_string(source.st_ino) + " " + absolute;
             std::free(absolute);
             for (const char *name : {"x.png", "x.p01", "x.p02"})
                 ASSERT_EQ(setxattr((dir + "/B/" + name).c_str(), "user.vantorel.source", mark.data(), mark.size(), 0), 0);
             // As mv does between file systems: a copy, then the original goes.
             shell(dir, "cp -a A M && cp -a B N && rm -r A B");
         },
         {"-a", "M/x.gif", "N/x.gif"},
         {"M/x.gif", "M/x.p01", "M/x.p02", "M/x.png", "N/x.gif", "N/x.p01", "N/x.p02", "N/x.png"},
         {"M/x.gif", "M/x.p01", "M/x.p02", "M/x.png", "N/x.gif", "N/x.p01", "N/x.p02", "N/x.png"},
         {"Left M/x.p01, M/x.p02: output names of M/x.gif, but no known outputs of it",
          "Left N/x.p01, N/x.p02: output names of N/x.gif, but no known outputs of it"}},
        {"hard links: an output with another name, the source under an output name",
         [&](const std::string &dir) {
             converted(dir);
             ASSERT_EQ(link((dir + "/x.p01").c_str(), (dir + "/keep.png").c_str()), 0);
             ASSERT_EQ(unlink((dir + "/x.p02").c_str()), 0);
             ASSERT_EQ(link((dir + "/x.gif").c_str(), (dir + "/x.p02").c_str()), 0);
         },
         {"-a", "x.gif"}, {"keep.png", "x.gif", "x.p01", "x.p02", "x.png"}, {"keep.png", "x.gif", "x.p02", "x.png"},
         {"Removed 1 output of an earlier conversion of x.gif: x.p01"}, 0, false,
         [](const std::string &dir) {
             EXPECT_TRUE(is_png(dir + "/keep.png"));
             EXPECT_TRUE(is_gif(dir + "/x.p02"));
         }},
        {"a mark of the first form proves nothing",
         [&](const std::string &dir) {
             converted(dir);
             struct stat source;
             ASSERT_EQ(stat((dir + "/x.gif").c_str(), &source), 0);
             char *absolute = realpath((dir + "/x.gif").c_str(), nullptr);
             const std::string mark = std::to_string(source.st_dev) + " " + std::to_string(source.st_ino) + " " + absolute;
             std::free(absolute);
             ASSERT_EQ(setxattr((dir + "/x.p01").c_str(), "user.vantorel.source", mark.data(), mark.size(), 0), 0);
         },
         {"-a", "x.gif"}, as_stored, {"x.gif", "x.p01", "x.png"},
         {"Removed 1 output of an earlier conversion of x.gif: x.p02",
          "Left x.p01: an output name of x.gif, but no known output of it"}},
        {"a file system without marks", [&](const std::string &dir) { converted(dir); }, {"-a", "x.gif"}, as_stored,
         as_stored,
         {"Left x.p01, x.p02: output names of x.gif, but no known outputs of it",
          "vantorel-cli: x.gif: note: replaced x.png, whose source is unknown: the file system of . keeps no marks (user "
          "extended attributes), so outputs of GIFs of the same name cannot be told apart there"},
         0, true},
    };
    std::string not_mounted;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_folder() + "/case";
        fs::create_directory(dir);
        std::unique_ptr<SmallDisk> disk;
        if (c.without_marks) {
            disk = std::make_unique<SmallDisk>(dir, "", "ramfs");
            if (!disk->mounted()) {
                not_mounted = disk->why_not();
                continue;
            }
        }
        c.make(dir);
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(files_below(dir), c.before);
        wait_past_changes(dir);
        const ToolRun run = run_tool({dir, c.arguments, {}, 0, 0, 0});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        char *absolute = realpath(dir.c_str(), nullptr);
        std::vector<std::string> want = c.lines;
        for (std::string &line : want)
            for (size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, absolute);
        std::free(absolute);
        EXPECT_EQ(clearing_lines(run), want) << run.out << run.err;
        EXPECT_EQ(files_below(dir), c.after);
        if (c.then) c.then(dir);
    }
    if (!not_mounted.empty()) GTEST_SKIP() << "the case of a file system without marks: " << not_mounted;
}

// Two runs of one source in two ways at once never clear each other's outputs: what a run still going
// wrote is that run's, and what another run put in place after this one began is not "earlier". The
// runs meet at set moments: the whole frames' run (-F) takes its names from a list that the test
// writes, so it is still running between its two conversions of x.gif, while the animated PNG's run
// (-a) converts it once in between. Every output each run names stays, and both succeed.
TEST(BatchCases, TwoRunsOfOneSourceNeverClearEachOthersOutputs) {
    const std::string dir = fresh_folder();
    if (!keeps_user_attributes(dir)) GTEST_SKIP() << "the file system of " << dir << " keeps no user extended attributes";
    write_file(dir + "/x.gif", gif_of_images(3));
    convert_in(dir, {"x.gif"});
    wait_past_changes(dir);
    const std::string list = dir + ".names";
    ASSERT_EQ(mkfifo(list.c_str(), 0644), 0);
    const std::string out = dir + ".frames.out", err = dir + ".frames.err";
    const pid_t frames = start({dir, {"-F", "--files-from", list}, {}, 0, 0, 0}, out, err);
    const int names = open(list.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(names, 0);

    // Its first conversion removes the outputs of the conversion before both runs.
    ASSERT_EQ(write(names, "x.gif\n", 6), 6);
    ASSERT_TRUE(wait_for([&] { return exists(dir + "/x-003.png") && !exists(dir + "/x.p02"); }));
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"x-001.png", "x-002.png", "x-003.png", "x.gif"}));
    // The frames are the running run's, although they were in place before the next run began.
    wait_past_changes(dir);
    const ToolRun animated = run_tool({dir, {"-a", "x.gif"}, {}, 0, 0, 0});
    EXPECT_EQ(animated.status, 0) << animated.err;
    EXPECT_EQ(clearing_lines(animated),
              (std::vector<std::string>{"Left x-001.png, x-002.png, x-003.png: output names of x.gif, but no known "
                                        "outputs of it"}));
    // The animated PNG came after the frames' run began.
    ASSERT_EQ(write(names, "x.gif\n", 6), 6);
    close(names);
    const ToolRun frame_run = finish(frames, out, err);
    EXPECT_EQ(frame_run.status, 0) << frame_run.err;
    EXPECT_EQ(clearing_lines(frame_run),
              (std::vector<std::string>{"Removed 3 outputs of an earlier conversion of x.gif: x.png to x.p02",
                                        "Left x.png: an output name of x.gif, but no known output of it"}));
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"x-001.png", "x-002.png", "x-003.png", "x.gif", "x.png"}));
    EXPECT_TRUE(is_animated_png(dir + "/x.png"));
    unlink(list.c_str());
}

// A full disk, and a disk with no file left to make, so that the temporary of the first output
// cannot be created although every name was free: each file fails with the system's reason, one
// line, nothing half-written stays, and the run goes on.
TEST(BatchCases, AFullDiskFailsTheFileAndLeavesNothing) {
    const std::string dir = fresh_folder();
    write_file(dir + "/big.gif", noisy_gif(1, 256));
    write_file(dir + "/small.gif", gif_of_images(1));
    write_file(dir + "/three.gif", gif_of_images(3));
    {
        SmallDisk disk(dir + "/full", "size=16k");
        if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
        // One file at a time: the small file is written once the large one's temporary is gone.
        const ToolRun run = run_tool({dir, {"-j1", "-o", "full", "big.gif", "small.gif"}, {}, 0, 0, 0});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(without_closing(run.err), "vantorel-cli: big.gif: cannot write full/big.png: No space left on device\n");
        EXPECT_FALSE(exists(dir + "/full/big.png"));
        EXPECT_TRUE(is_png(dir + "/full/small.png"));
        EXPECT_EQ(temporaries_in(dir + "/full"), 0);
    }
    {
        SmallDisk disk(dir + "/no-inodes", "size=1m,nr_inodes=8");
        if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
        for (int k = 0; k < 100; ++k) {
            const int fd = open((dir + "/no-inodes/filler" + std::to_string(k)).c_str(), O_WRONLY | O_CREAT, 0644);
            if (fd < 0) break;
            close(fd);
        }
        const ToolRun run = run_tool({dir, {"-j1", "-o", "no-inodes", "three.gif", "small.gif"}, {}, 0, 0, 0});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, "vantorel-cli: three.gif: cannot create no-inodes/three.png: No space left on device\n"))
            << run.err;
        for (const char *name : {"three.png", "three.p01", "three.p02"}) EXPECT_FALSE(exists(dir + "/no-inodes/" + name));
        EXPECT_EQ(temporaries_in(dir + "/no-inodes"), 0);
        EXPECT_FALSE(contains(run.out, "three.gif: Done."));
    }
}

// A full disk at four threads, in each way of writing: the outputs on disk are a prefix of the file's
// (once a write fails for lack of room, no later output is put in place, though a failed temporary
// gives its room back), nothing half-written stays, and the file fails with the system's reason.
TEST(BatchCases, AFullDiskLeavesAPrefixOfTheOutputsInEveryWayOfWriting) {
    struct Way {
        std::vector<std::string> options;
        std::function<std::string(int k)> name;  // of output k, from 1
        int outputs;
    };
    const auto as_stored = [](int k) { return k == 1 ? std::string("x.png") : "x.p" + std::string(k <= 10 ? "0" : "") + std::to_string(k - 1); };
    const auto frames = [](int k) { return "x-0" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".png"; };
    const std::vector<Way> ways = {
        {{}, as_stored, 20},          {{"-O"}, as_stored, 20},       {{"-F"}, frames, 20},
        {{"-F", "-O"}, frames, 20},   {{"-a"}, as_stored, 1},
    };
    const std::string dir = fresh_folder();
    write_file(dir + "/x.gif", noisy_gif(20, 128));  // each image's PNG about 17 KB, 330 KB in all
    for (const Way &way : ways) {
        std::string label = "-j4";
        for (const std::string &option : way.options) label += " " + option;
        SCOPED_TRACE(label);
        SmallDisk disk(dir + "/full", "size=200k");
        if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
        std::vector<std::string> arguments = {"-j4", "-o", "full"};
        arguments.insert(arguments.end(), way.options.begin(), way.options.end());
        arguments.push_back("x.gif");
        const ToolRun run = run_tool({dir, arguments, {}, 0, 0, 0});
        EXPECT_EQ(run.status, 1) << "signal " << run.signal << ": " << run.err;
        EXPECT_TRUE(contains(run.err, ": No space left on device\n")) << run.err;
        EXPECT_EQ(temporaries_in(dir + "/full"), 0);
        int present = 0;
        bool gap = false;
        for (int k = 1; k <= way.outputs; ++k) {
            const std::string name = dir + "/full/" + way.name(k);
            if (!exists(name)) {
                gap = true;
                continue;
            }
            EXPECT_FALSE(gap) << way.name(k) << " after a missing output";
            EXPECT_TRUE(is_png(name)) << way.name(k);
            ++present;
        }
        EXPECT_LT(present, way.outputs);
        EXPECT_EQ(int(folder_names(dir + "/full").size()), present) << "nothing but the outputs";
    }
}

// Two files that each fit the pixel budget and together do not, at two threads: both are converted,
// one after the other, so the run holds the images of one at a time (the budget is the run's, not
// each file's, and -j never multiplies it); a file that alone goes past it fails as before.
TEST(BatchCases, ThePixelBudgetIsTheWholeRunsAtAnyJobs) {
    const std::string dir = fresh_folder();
    const GifWriter::Image plain{0, 0, 8000, 8000, false, {}, Bytes(size_t(8000) * 8000, 1), {}};
    const Bytes large = GifWriter().header().screen(8000, 8000, {{0, 0, 0}, {9, 9, 9}}).image(plain).trailer().bytes();
    write_file(dir + "/a.gif", large);  // 64 million pixels each
    write_file(dir + "/b.gif", large);
    write_file(dir + "/c.gif", GifWriter().header().screen(1, 1, {{0, 0, 0}, {1, 1, 1}}).image(10001, 10000, {1}).trailer().bytes());
    const ToolRun run = run_tool({dir, {"-j2", "--max-pixels", "100000000", "a.gif", "b.gif", "c.gif"}, {}, 0, 0, 0});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(without_closing(run.err), "vantorel-cli: c.gif: image 1 (100010000 pixels) would take the file past the "
                                        "pixel budget of 100000000 pixels\n");
    EXPECT_TRUE(is_png(dir + "/a.png"));
    EXPECT_TRUE(is_png(dir + "/b.png"));
    EXPECT_EQ(run.out, "Opening a.gif\nWriting a.png\na.gif: Done.\nOpening b.gif\nWriting b.png\nb.gif: Done.\n"
                       "Opening c.gif\n");
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The images of both files at once would take 128 MB.
    EXPECT_LT(run.max_rss_kib, 100 * 1024) << "the most memory the run held at once";
#endif
}

}  // namespace

/*
 * Runs the command-line tool as a child process with chosen streams, environment and resource
 * limits, then gathers how it ended and what it printed. start() forks and returns at once, so a
 * test can act on the running tool before it calls finish() with the same pid and paths;
 * run_tool() does both in a row. The two halves share only those arguments and the output files.
 * The other functions build GIF input and poll for a condition.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "fixtures.h"
#include "gif_writer.h"
#include "temporaries_seen.h"

using namespace gif_writer;
using Bytes = std::vector<uint8_t>;

// Starts the tool with its standard output and error in files of the scratch root.
pid_t start(const Launch &launch, const std::string &out, const std::string &err) {
    std::vector<char *> argv = {const_cast<char *>(launch.program)};
    for (const std::string &argument : launch.arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe after fork until exec.
    const int out_fd = launch.out_fd >= 0 ? launch.out_fd : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = launch.err_fd >= 0 ? launch.err_fd : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in_fd = launch.in_fd >= 0 ? launch.in_fd : open("/dev/null", O_RDONLY);
    if (out_fd < 0 || err_fd < 0 || in_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0)
        _exit(127);
    // A pipe end inherited from the test and left open here would keep that pipe's reader from
    // seeing end of file.
    for (int fd = 3; fd < 1024; ++fd) close(fd);  // the tool starts with 0, 1 and 2 alone
    // Comes after the opens, so relative output paths are taken from the test's folder, but before
    // execv(), so a relative program path is taken from cwd.
    if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(127);
    for (const auto &[name, value] : launch.environment) setenv(name.c_str(), value.c_str(), 1);
    if (launch.address_space != 0) {
        const rlimit limit{launch.address_space, launch.address_space};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    if (launch.file_size != 0) {
        const rlimit limit{launch.file_size, launch.file_size};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    // The limit bounds descriptor numbers, and 0, 1 and 2 are in use: a value of 10 leaves the
    // tool seven more.
    if (launch.open_files != 0) {
        const rlimit limit{launch.open_files, launch.open_files};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(127);
    }
    if (launch.cpu_seconds != 0) {
        const rlimit limit{launch.cpu_seconds, launch.cpu_seconds};
        if (setrlimit(RLIMIT_CPU, &limit) != 0) _exit(127);
    }
    execv(launch.program, argv.data());
    _exit(127);
}

ToolRun finish(pid_t pid, const std::string &out, const std::string &err) {
    ToolRun run;
    int wait_status = 0;
    struct rusage usage {};
    // Reports the usage of this child alone, and returns only once it has ended, so the files read
    // below are complete.
    wait4(pid, &wait_status, 0, &usage);
    run.max_rss_kib = usage.ru_maxrss;
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
    const Bytes out_bytes = read_file(out), err_bytes = read_file(err);
    run.out.assign(out_bytes.begin(), out_bytes.end());
    run.err.assign(err_bytes.begin(), err_bytes.end());
    return run;
}

ToolRun run_tool(const Launch &launch) {
    // The names are fixed, so runs that overlap need start() and finish() with paths of their own.
    const std::string out = scratch_root() + "/batch-stdout", err = scratch_root() + "/batch-stderr";
    return finish(start(launch, out, err), out, err);
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Three 2x2 images, the file cut in the middle of the third's data.
Bytes gif_cut_in_image_3() {
    LzwOptions cut;
    cut.truncate_at = 1;
    cut.end_code = false;
    cut.terminator = false;
    const std::vector<uint8_t> pixels = {0, 1, 1, 0};
    return GifWriter().header().screen(2, 2, {{0, 0, 0}, {9, 9, 9}}).image(2, 2, pixels).image(2, 2, pixels)
        .image(2, 2, pixels, cut).bytes();
}

// Square images of these sides, of 256 colours in a pseudo-random pattern, slow to compress.
Bytes noisy_gif_of_sides(const std::vector<int> &sides, uint32_t seed) {
    GifWriter writer;
    writer.header().screen(uint16_t(sides.front()), uint16_t(sides.front()), {});
    for (size_t k = 0; k < sides.size(); ++k) {
        const int side = sides[k];
        Bytes pixels(size_t(side) * size_t(side));
        // Image and seed are added, so image 1 of seed 1 starts like image 0 of seed 2. Image 0 of
        // seed 1 starts at 7920 and its first pixel is 231. Pixels take the top byte because the
        // low bits of such a generator repeat quickly.
        uint32_t state = (uint32_t(k) + seed) * 7919u + 1u;
        for (uint8_t &pixel : pixels) {
            state = state * 1103515245u + 12345u;
            pixel = uint8_t(state >> 24);
        }
        GifWriter::Image image;
        image.width = image.height = uint16_t(side);
        image.local_map.assign(256, Rgb{0, 0, 0});
        for (int i = 0; i < 256; ++i) image.local_map[size_t(i)] = Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
        image.pixels = pixels;
        writer.image(image);
    }
    return writer.trailer().bytes();
}

// images images of side x side pixels.
Bytes noisy_gif(int images, int side, uint32_t seed) {
    return noisy_gif_of_sides(std::vector<int>(size_t(images), side), seed);
}

// Waits up to 20 s for done() to hold, looking every millisecond.
bool wait_for(const std::function<bool()> &done) {
    for (int wait = 0; wait < 20000; ++wait) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

int temporaries_in(const std::string &folder) { return named_temporaries_in(folder); }


bool wait_past(const timespec &moment) {
    return wait_for([&] {
        timespec now{};
        // Linux stamps files from this coarse clock, which moves once per tick. The precise clock
        // runs ahead of it and could pass moment while new files still get the old stamp. An equal
        // time does not count as past.
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > moment.tv_sec || (now.tv_sec == moment.tv_sec && now.tv_nsec > moment.tv_nsec);
    });
}

// The headless tool run as a process by the tests of its batches, its reports, its pipe and its
// watched folders: its streams where the test wants them, limits, and what it wrote; and the GIF
// files those tests share.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ToolRun {
    int status = -1;  // exit status, or -1 when the tool did not exit normally
    int signal = 0;   // the signal that ended it
    long max_rss_kib = 0;  // the most memory it held at once (resident, in KiB)
    std::string out;
    std::string err;
};

struct Launch {
    std::string cwd;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;  // set in the child
    rlim_t address_space = 0;                                      // RLIMIT_AS for the child; 0: none
    rlim_t file_size = 0;                                          // RLIMIT_FSIZE for the child; 0: none
    rlim_t open_files = 0;                                         // RLIMIT_NOFILE for the child; 0: none
    rlim_t cpu_seconds = 0;                                        // RLIMIT_CPU for the child; 0: none
    int err_fd = -1;  // the child's standard error (a pipe); -1: the file start() is given
    int in_fd = -1;   // its standard input (a file, a pipe, a terminal); -1: /dev/null
    int out_fd = -1;  // its standard output; -1: the file start() is given
    const char *program = VANTOREL_CLI;  // the tool, or its build with the tests' seam (VANTOREL_CLI_PAUSED)
};

// Starts the tool with its standard output and error in files of the scratch root (out, err).
pid_t start(const Launch &launch, const std::string &out, const std::string &err);
// Waits for the tool started and reads what it wrote.
ToolRun finish(pid_t pid, const std::string &out, const std::string &err);
// start() and finish() with files of the scratch root.
ToolRun run_tool(const Launch &launch);
bool contains(const std::string &text, const std::string &part);

// Three 2x2 images, the file cut in the middle of the third's data.
std::vector<uint8_t> gif_cut_in_image_3();
// Square images of these sides, of 256 colours in a pseudo-random pattern, slow to compress.
std::vector<uint8_t> noisy_gif_of_sides(const std::vector<int> &sides, uint32_t seed = 1);
// images images of side x side pixels.
std::vector<uint8_t> noisy_gif(int images, int side, uint32_t seed = 1);
// Waits up to 20 s for done() to hold, looking every millisecond.
bool wait_for(const std::function<bool()> &done);
// The named temporary files of outputs in folder (a new output's unnamed one shows in none:
// temporaries_seen.h).
int temporaries_in(const std::string &folder);
// Waits until the clock that stamps files has passed moment (a file's change time), so that a run
// begun now can tell the file older than itself.
bool wait_past(const timespec &moment);

// A GIF through a pipe (vantorel-cli -): read whole from standard input into memory before anything
// is written, within a bound of bytes, and converted from there without a copy on disk.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// The name a GIF read from standard input has in the lines and the report; its outputs, in an output
// folder, are named after kPipedStem ("stdin.png", "stdin.p01", ...).
constexpr char kPipedName[] = "-";
constexpr char kPipedStem[] = "stdin";

struct PipedGif {
    std::string bytes;
    struct stat file {};  // standard input's record, its size that of bytes
};

// Reads standard input to its end into gif: 0, or the errno value (EFBIG when it holds more than
// limit bytes, ENOMEM when memory runs out; what was read is dropped then).
int read_piped_gif(int64_t limit, PipedGif *gif);

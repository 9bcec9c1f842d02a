// The options of vantorel-cli: what its command line says, read once into one record of settings
// whose switches (ConversionOptions) are finished when the parsing ends, so that nothing after it
// patches them and every job only reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion_options.h"

// The most threads -j takes.
constexpr int64_t kMaxJobs = 4096;

struct Settings {
    // The switches of every file, the reading's included: the window's defaults (hIST and Software
    // on, the rest off) as the options change them, recovery unless --strict, the pixel budget of
    // --max-pixels.
    ConversionOptions options;
    unsigned jobs = 0;  // threads of the job line, 1 to kMaxJobs (the default: one per processor)
    bool quiet = false;
    enum class Progress { automatic, on, off } progress = Progress::automatic;  // automatic: on a terminal
    bool recursive = false;
    std::string output_dir;  // empty: outputs beside their sources
    const char *output_dir_option = "-o";  // as given, for messages
    const char *files_from = nullptr;  // the list of names, "-" for standard input
    bool null_separated = false;
    const char *report = nullptr;  // --report: the file of the records, "-" for standard output
    bool watch = false;            // the names are folders to watch
    std::vector<std::string> names;  // from the command line
    bool piped = false;            // one of the names is "-": a GIF read from standard input
    bool piped_to_stdout = false;  // and its PNG goes to standard output (no -o)
};

// Reads the command line into *settings: -1 to go on converting, otherwise the exit status (0 after
// --help or --version, 2 after a usage error, which is said on standard error).
int parse_arguments(int argc, char **argv, Settings *settings);

// Says a usage error on standard error ("vantorel-cli: message", when there is one, and where to
// find help) and returns its exit status, 2.
int usage_error(const std::string &message);

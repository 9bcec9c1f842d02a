// What the driver checks before it reads a source or replaces an output: only regular files are
// read, and an output never replaces a GIF file other than its own source, a file that this run
// wrote from another source, or a file the user may not write. Outputs keep the permission bits of
// the file they replace.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

// What open_source gives instead of an errno value for a source that is neither a regular file nor
// a folder (a FIFO, a device, a socket).
constexpr int kNotRegularFile = -1;

// Opens path for reading without waiting (a FIFO with no writer would block for ever) and accepts
// only a regular file. The stream, with info filled from it; or null with *error set to the errno
// value (EISDIR for a folder) or kNotRegularFile.
FILE *open_source(const char *path, struct stat *info, int *error);
// The text for an error of open_source: "is not a regular file", else the system's text.
std::string open_failure_reason(int error);

enum class OutputCheck {
    free_to_write,  // *mode holds the permission bits for the new file
    refused,        // *reason tells why; the image gets no output
    not_writable,   // *error holds the errno value; like an output that cannot be created
};

// Decides whether name may receive the output of source (its stat record, path source_path).
// new_mode: the bits of a file made anew.
OutputCheck check_output(const std::string &name, const struct stat &source, mode_t new_mode, mode_t *mode,
                         std::string *reason, int *error);
// Notes that name now holds an output of source, for the rest of the run (the process).
void record_output(const std::string &name, const struct stat &source, const std::string &source_path);

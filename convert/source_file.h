// Opening a source: only regular files are read.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <string>

// What open_source gives instead of an errno value for a source that is neither a regular file nor
// a folder (a FIFO, a device, a socket).
constexpr int kNotRegularFile = -1;

// Opens path for reading without waiting (a FIFO with no writer would block for ever) and accepts
// only a regular file. The stream, with info filled from it and *birth the time the file was made
// (zero where its file system does not keep it), and *absolute (when given) the file's absolute path
// with every link resolved, as the system names the open file (empty where it cannot be told that
// way); or null with *error set to the errno value (EISDIR for a folder) or kNotRegularFile.
FILE *open_source(const char *path, struct stat *info, timespec *birth, int *error, std::string *absolute = nullptr);
// The text for an error of open_source: "is not a regular file", else the system's text.
std::string open_failure_reason(int error);

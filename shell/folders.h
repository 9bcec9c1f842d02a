// Making the folders a file is written into.
#pragma once

#include <sys/types.h>

#include <string>

// Creates folder and the folders above it that are missing, each with mode (less the process's
// mask). 0, or the errno value of the failure (ENOTDIR when folder, or a folder above it, is a file).
int make_folders(const std::string &folder, mode_t mode);

/*
 * Tests for an existing folder first, then makes the missing levels from the top down.
 */
#include "folders.h"

#include <sys/stat.h>

#include <cerrno>

int make_folders(const std::string &folder, mode_t mode) {
    if (folder.empty()) return 0;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    // Searching from 1 skips a leading slash: "/a/b" makes "/a", then, with slash at npos, "/a/b".
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST may also mean a file; the next mkdir or the final stat then yields ENOTDIR.
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    if (stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

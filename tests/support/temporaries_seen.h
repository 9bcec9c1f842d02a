// The temporaries a converting process writes its outputs to, as a test sees them from outside: the
// named ones in the output folder (".vantorel-..."), and the unnamed ones (O_TMPFILE) that the process
// holds open there, which /proc shows as "FOLDER/#INODE (deleted)" among its open files. A new output
// is an unnamed file until it is complete; a replacement is written to a named temporary.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The named temporaries in folder.
inline int named_temporaries_in(const std::string &folder) {
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int count = 0;
    while (const dirent *entry = readdir(dir)) count += std::strncmp(entry->d_name, ".vantorel-", 10) == 0 ? 1 : 0;
    closedir(dir);
    return count;
}

// The unnamed files that process pid holds open in folder.
inline int unnamed_temporaries_of(pid_t pid, const std::string &folder) {
    char *resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return 0;
    const std::string prefix = std::string(resolved) + "/#";
    std::free(resolved);
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR *dir = opendir(fds.c_str());
    if (dir == nullptr) return 0;
    int count = 0;
    static const char kDeleted[] = " (deleted)";
    while (const dirent *entry = readdir(dir)) {
        char target[4096];
        const ssize_t length = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (length <= 0) continue;
        const std::string link(target, size_t(length));
        if (link.compare(0, prefix.size(), prefix) == 0 && link.size() > prefix.size() + sizeof kDeleted - 1 &&
            link.compare(link.size() - (sizeof kDeleted - 1), sizeof kDeleted - 1, kDeleted) == 0)
            ++count;
    }
    closedir(dir);
    return count;
}

// Every temporary that process pid writes in folder now, of either kind.
inline int temporaries_written(pid_t pid, const std::string &folder) {
    return named_temporaries_in(folder) + unnamed_temporaries_of(pid, folder);
}

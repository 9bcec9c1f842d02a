/*
 * Turns a path into a stdio stream by opening it first and testing the open descriptor, so the
 * file that is checked is the one that is read, even if the path is replaced meanwhile.
 */
#include "source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "wording.h"

FILE *open_source(const char *path, struct stat *info, int *error) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        *error = S_ISDIR(info->st_mode) ? EISDIR : kNotRegularFile;
        close(fd);
        return nullptr;
    }
    // Reading a regular file never waits anyway; the stream reads in the ordinary way.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE *stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        *error = errno;
        // fdopen takes over the descriptor only when it succeeds, so here it must still be closed,
        // after errno is saved.
        close(fd);
    }
    return stream;
}

std::string open_failure_reason(int error) {
    if (error == kNotRegularFile) return detail_words::kNotRegular;
    return std::generic_category().message(error);
}

#include "source_file.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <cerrno>
#include <system_error>

#include "wording.h"

namespace {

// fstat's record and the file's birth, in one call where the system has statx.
int stat_with_birth(int fd, struct stat *info, timespec *birth) {
    *birth = timespec{};
    struct statx extended;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &extended) != 0) return fstat(fd, info);
    *info = {};
    info->st_dev = makedev(extended.stx_dev_major, extended.stx_dev_minor);
    info->st_ino = extended.stx_ino;
    info->st_mode = extended.stx_mode;
    info->st_nlink = extended.stx_nlink;
    info->st_uid = extended.stx_uid;
    info->st_gid = extended.stx_gid;
    info->st_rdev = makedev(extended.stx_rdev_major, extended.stx_rdev_minor);
    info->st_size = off_t(extended.stx_size);
    info->st_blksize = blksize_t(extended.stx_blksize);
    info->st_blocks = blkcnt_t(extended.stx_blocks);
    info->st_atim = {extended.stx_atime.tv_sec, extended.stx_atime.tv_nsec};
    info->st_mtim = {extended.stx_mtime.tv_sec, extended.stx_mtime.tv_nsec};
    info->st_ctim = {extended.stx_ctime.tv_sec, extended.stx_ctime.tv_nsec};
    if ((extended.stx_mask & STATX_BTIME) != 0) *birth = {extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec};
    return 0;
}

// The path of the file open at fd, as the system names it: one look in /proc instead of one for every
// part of the path (realpath). Empty when there is none that way (no /proc, a file removed since).
std::string path_of_descriptor(int fd) {
    char link[40];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target || target[0] != '/') return "";
    static const char kDeleted[] = " (deleted)";
    const size_t deleted = sizeof kDeleted - 1;
    if (size_t(length) >= deleted && std::memcmp(target + length - deleted, kDeleted, deleted) == 0) return "";
    return std::string(target, size_t(length));
}

}  // namespace

FILE *open_source(const char *path, struct stat *info, timespec *birth, int *error, std::string *absolute) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    if (stat_with_birth(fd, info, birth) != 0 || !S_ISREG(info->st_mode)) {
        *error = S_ISDIR(info->st_mode) ? EISDIR : kNotRegularFile;
        close(fd);
        return nullptr;
    }
    // Reading a regular file never waits anyway; the stream reads in the ordinary way (the status
    // flags it was opened with are O_RDONLY and O_NONBLOCK alone).
    fcntl(fd, F_SETFL, O_RDONLY);
    if (absolute != nullptr) *absolute = path_of_descriptor(fd);
    FILE *stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        *error = errno;
        close(fd);
    }
    return stream;
}

std::string open_failure_reason(int error) {
    if (error == kNotRegularFile) return detail_words::kNotRegular;
    return std::generic_category().message(error);
}

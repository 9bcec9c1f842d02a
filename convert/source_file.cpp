#include "source_file.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

}  // namespace

FILE *open_source(const char *path, struct stat *info, timespec *birth, int *error) {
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
    // Reading a regular file never waits anyway; the stream reads in the ordinary way.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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

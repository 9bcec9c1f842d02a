/*
 * Gathers standard input in one string that grows by doubling, and empties it again when a read,
 * the bound or memory fails.
 */
#include "pipe.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

int read_piped_gif(int64_t limit, PipedGif *gif) {
    if (fstat(STDIN_FILENO, &gif->file) != 0) return errno;
    std::string &bytes = gif->bytes;
    try {
        // A regular file says its size: one allocation; a pipe grows the buffer as it fills.
        size_t room = S_ISREG(gif->file.st_mode) && gif->file.st_size > 0 ? size_t(gif->file.st_size) + 1 : 64 * 1024;
        // One byte past limit tells too much from just enough: with limit 100 the buffer stops at
        // 101, and filling it means EFBIG.
        bytes.resize(size_t(std::min<int64_t>(int64_t(room), limit + 1)));
        size_t used = 0;
        for (;;) {
            if (used == bytes.size()) {
                if (int64_t(used) > limit) break;
                bytes.resize(size_t(std::min<int64_t>(int64_t(used) * 2, limit + 1)));
            }
            const ssize_t got = read(STDIN_FILENO, &bytes[used], bytes.size() - used);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                const int error = errno;
                std::string().swap(bytes);
                return error;
            }
            if (got == 0) break;
            used += size_t(got);
        }
        if (int64_t(used) > limit) {
            std::string().swap(bytes);
            return EFBIG;
        }
        bytes.resize(used);
    } catch (const std::bad_alloc &) {
        std::string().swap(bytes);
        return ENOMEM;
    }
    // A pipe's record says nothing of its length, and a file may be read from past its start, so
    // the count read replaces it.
    gif->file.st_size = off_t(bytes.size());
    return 0;
}

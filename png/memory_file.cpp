/*
 * Hands out a stdio stream backed by a growing buffer or by a mere byte counter; stdio buffers the
 * writes, so m_size and m_bytes are settled only once close() has run, which must come before
 * size(), data() or copy_to().
 */
#include "memory_file.h"

#include <cerrno>
#include <cstdlib>

namespace {

ssize_t count_bytes(void *cookie, const char *, size_t size) {
    *static_cast<size_t *>(cookie) += size;
    return static_cast<ssize_t>(size);
}

}  // namespace

MemoryFile::MemoryFile(Keep keep) {
    if (keep == Keep::bytes) {
        m_stream = open_memstream(&m_bytes, &m_size);
    } else {
        cookie_io_functions_t functions{nullptr, count_bytes, nullptr, nullptr};
        m_stream = fopencookie(&m_size, "w", functions);
    }
}

MemoryFile::~MemoryFile() {
    // Closed before the free below, since fclose can still flush into m_bytes.
    if (m_stream != nullptr) std::fclose(m_stream);
    std::free(m_bytes);
}

bool MemoryFile::close() {
    if (m_stream == nullptr) return false;
    // Read before fclose, which ends the stream and its error flag with it.
    const bool failed = std::ferror(m_stream) != 0;
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    return closed && !failed;
}

int MemoryFile::copy_to(FILE *output) const {
    errno = 0;
    if ((m_size > 0 && std::fwrite(m_bytes, 1, m_size, output) != m_size) || std::fflush(output) != 0 ||
        std::ferror(output) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

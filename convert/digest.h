// The digest an output's mark keeps of its bytes (of their SHA-256), made while the output is written,
// and made again from the file before an earlier output is removed: bytes that differ from those
// written (an editor rewrote the file in place, keeping its mark) never match.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// SHA-256 (FIPS 180-4) over bytes given in pieces of any size. Allocates nothing.
class Sha256 {
public:
    Sha256();
    void update(const void *data, size_t size);
    // The digest of everything given, as 64 lower-case hexadecimal digits. Ends the digest: call once.
    std::string hex();

private:
    void compress(const uint8_t *block);  // one 64-byte block

    uint32_t m_state[8];
    uint8_t m_block[64];   // the bytes of the block not yet full
    size_t m_filled = 0;   // of m_block: 0..63
    uint64_t m_bytes = 0;  // given in all
};

// A stream that writes to a file descriptor and digests every byte it writes, for the writers that
// take a FILE. The descriptor stays the caller's: it is neither closed nor flushed beyond the stream.
class DigestingStream {
public:
    explicit DigestingStream(int fd);
    ~DigestingStream();
    DigestingStream(const DigestingStream &) = delete;
    DigestingStream &operator=(const DigestingStream &) = delete;

    // The stream, or null when it could not be made (no memory).
    FILE *file() const { return m_file; }
    // Flushes what the stream holds and ends it: 0, or the errno value of the failed write.
    int finish();
    // After finish(): what reached the descriptor.
    int64_t size() const { return m_written; }
    std::string digest() { return m_digest.hex(); }

private:
    static ssize_t write_out(void *cookie, const char *data, size_t size);

    int m_fd;
    FILE *m_file = nullptr;
    Sha256 m_digest;
    int64_t m_written = 0;
    int m_error = 0;  // the errno of the first write that failed
};

// The digest of the first size bytes of the file open at fd; empty when fewer can be read.
std::string digest_of_file(int fd, int64_t size);

// A stream that keeps what is written to it in memory, or only counts it: the smallest mode writes a
// file its own way and the default way, and keeps the smaller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class MemoryFile {
public:
    enum class Keep { bytes, count };
    explicit MemoryFile(Keep keep = Keep::bytes);  // stream() is null when it could not be made
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    FILE *stream() const { return m_stream; }
    // Ends the stream; false when it had failed (out of memory). Then data() and size() hold what was
    // written (data() only when bytes are kept).
    bool close();
    const uint8_t *data() const { return reinterpret_cast<const uint8_t *>(m_bytes); }
    size_t size() const { return m_size; }

    // Writes what was kept into output and flushes it: 0, or the errno of the failure.
    int copy_to(FILE *output) const;

private:
    FILE *m_stream = nullptr;
    char *m_bytes = nullptr;
    size_t m_size = 0;
};

// What keep_smaller weighs: the bytes written.
inline size_t file_bytes(const MemoryFile &file) { return file.size(); }

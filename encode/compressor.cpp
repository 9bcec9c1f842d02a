// libdeflate, zlib and zopfli behind one family of levels.
#include "compressor.h"

#include <libdeflate.h>
#include <zlib.h>
#include <zopfli/zopfli.h>

#include <cstdlib>
#include <new>

namespace {

// Data up to this size also gets zlib's stream: libdeflate stores what it cannot shorten, in a
// block whose header zlib's fixed codes may undercut.
constexpr size_t kShortBytes = size_t(4) << 10;
// zopfli runs on data that does not shrink to a third (photos and photo-like frames), up to this
// size, at these iterations: there it takes the most bytes for its time (see bench/README.md).
constexpr size_t kDenseShare = 3;
constexpr size_t kZopfliBytes = size_t(128) << 10;
constexpr int kZopfliIterations = 3;

// out, a stream of data, replaced by zlib's at its strongest level where data is short and zlib's
// stream is shorter (zlib failing changes nothing).
void keep_zlib_if_shorter(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    if (size > kShortBytes) return;
    uLongf length = compressBound(uLong(size));
    std::vector<uint8_t> zlib(length);
    if (compress2(zlib.data(), &length, data, uLong(size), Z_BEST_COMPRESSION) != Z_OK || length >= out.size()) return;
    zlib.resize(length);
    out.swap(zlib);
}

// zopfli's stream of data, or empty. zopfli takes its memory without checking it, so memory for a
// few times its working set is asked for first: where that is refused, zopfli does not run.
std::vector<uint8_t> zopfli_stream(const uint8_t *data, size_t size, int iterations) {
    void *room = std::malloc(64 * size + (size_t(4) << 20));
    if (room == nullptr) return {};
    std::free(room);
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = iterations;
    unsigned char *out = nullptr;
    size_t length = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, data, size, &out, &length);
    std::vector<uint8_t> stream;
    try {
        if (out != nullptr) stream.assign(out, out + length);
    } catch (const std::bad_alloc &) {
        stream.clear();
    }
    std::free(out);
    return stream;
}

}  // namespace

Compressor::Compressor(const CompressorLevels &levels) : m_levels(levels) {
    // Made together, and freed together: made one by one among a picture's buffers, their memory
    // goes back and forth between the allocator and the system for every picture (bench/README.md).
    if (m_levels.search)
        for (int level : {m_levels.large_level, kDenseTrialLevel, kSearchTrialLevel}) coder(level);
}

Compressor::~Compressor() {
    for (libdeflate_compressor *coder : m_coders) libdeflate_free_compressor(coder);
}

libdeflate_compressor *Compressor::coder(int level) {
    libdeflate_compressor *&coder = m_coders[level];
    if (coder == nullptr) coder = libdeflate_alloc_compressor(level);
    if (coder == nullptr) throw std::bad_alloc();
    return coder;
}

bool Compressor::deflate(int level, const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    libdeflate_compressor *compressor = coder(level);
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    out.resize(bound);
    out.resize(libdeflate_zlib_compress(compressor, data, size, out.data(), bound));
    if (out.empty()) return false;
    keep_zlib_if_shorter(data, size, out);
    if (!m_levels.zopfli || out.size() * kDenseShare <= size || size > kZopfliBytes) return true;
    std::vector<uint8_t> stream = zopfli_stream(data, size, kZopfliIterations);
    if (!stream.empty() && stream.size() < out.size()) out.swap(stream);
    return true;
}

bool Compressor::comment(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    if (m_levels.comment_level != 0) return deflate(m_levels.comment_level, data, size, out);
    uLongf length = compressBound(uLong(size));
    out.resize(length);
    if (compress2(out.data(), &length, data, uLong(size), Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    out.resize(length);
    return true;
}

size_t Compressor::trial_size(int level, const uint8_t *data, size_t size) {
    libdeflate_compressor *compressor = coder(level);
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    if (m_scratch.size() < bound) m_scratch.resize(bound);
    return libdeflate_zlib_compress(compressor, data, size, m_scratch.data(), bound);
}

// PNG chunks framed by the writers that do not go through libpng (the animated PNG and the whole
// frames): the chunk framing with its CRC, big-endian numbers, and the chunks both writers make
// alike from the GIF (the ICC profile, the palette's histogram).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "compressor.h"
#include "gif.h"

// Image data goes into chunks of at most this many bytes.
constexpr size_t kDataChunkBytes = size_t(1) << 20;

void put_u32(std::vector<uint8_t> &out, uint32_t value);  // big-endian
void put_u16(std::vector<uint8_t> &out, uint32_t value);  // big-endian, the low 16 bits

// Writes chunks to a stream; the first failure is kept and later writes do nothing.
class ChunkWriter {
public:
    explicit ChunkWriter(FILE *output) : m_output(output) {}

    void raw(const void *bytes, size_t count);
    void signature();
    // A chunk whose data is prefix (may be empty) followed by count bytes of data.
    void chunk(const char *type, const std::vector<uint8_t> &prefix, const uint8_t *data, size_t count);
    void chunk(const char *type, const std::vector<uint8_t> &data) { chunk(type, data, nullptr, 0); }

    // 0, or the errno of the first failure (also one that shows only at the flush).
    int finish();
    int error() const { return m_error; }
    FILE *stream() const { return m_output; }

private:
    FILE *m_output;
    int m_error = 0;
};

// The IHDR chunk data: deflate, adaptive filtering, Adam7 where interlace.
std::vector<uint8_t> header_chunk(int32_t width, int32_t height, int32_t bit_depth, int32_t colour_type,
                                  bool interlace = false);

// The iCCP chunk data of a profile block (is_rgb_profile), its profile compressed by compressor.
// std::bad_alloc when memory or the compressor fails.
std::vector<uint8_t> iccp_chunk(const GifBlock *profile, Compressor &compressor);
// The hIST chunk data of palette entries used usage[k] times: counts above 65535 are scaled so that
// the largest becomes 65535, and a used colour never falls to 0.
std::vector<uint8_t> histogram_chunk(const std::vector<uint64_t> &usage);
// The pHYs chunk data of a GIF aspect byte, or empty when it gives none: a stands for a pixel ratio
// of (a + 15) / 64; 0 gives no ratio and 49 is 1:1.
std::vector<uint8_t> aspect_chunk(int32_t aspect);

// The chunks of the blocks from first up to to (exclusive; null: the end of the list), in file order:
// gIFg from a graphic control, gIFx from an application extension other than profile, a "Comment"
// text chunk from a comment (its zTXt text compressed by compressor). std::bad_alloc when memory or
// the compressor fails.
void write_block_chunks(ChunkWriter &out, const GifBlock *first, const GifBlock *to, const GifBlock *profile,
                        Compressor &compressor);

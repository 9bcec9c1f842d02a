// The PNG chunks that this program frames itself, without libpng (the animated PNG, the whole frames
// and the still images of the smallest mode): the chunk framing with its CRC, the framed file of a
// still picture, and the chunks the writers make alike from the GIF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "chunk_data.h"
#include "compressor.h"
#include "gif.h"
#include "png_write_result.h"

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
// The pHYs chunk data of a GIF aspect byte, or empty when it gives none: a stands for a pixel ratio
// of (a + 15) / 64; 0 gives no ratio and 49 is 1:1.
std::vector<uint8_t> aspect_chunk(int32_t aspect);

// The chunks of the blocks from first up to to (exclusive; null: the end of the list), in file order:
// gIFg from a graphic control, gIFx from an application extension other than profile, a "Comment"
// text chunk from a comment (its zTXt text compressed by compressor). std::bad_alloc when memory or
// the compressor fails.
void write_block_chunks(ChunkWriter &out, const GifBlock *first, const GifBlock *to, const GifBlock *profile,
                        Compressor &compressor);

// What a framed PNG file carries besides its picture: where its chunks come from.
struct FileChunks {
    int32_t aspect = 0;                     // the screen's aspect byte (pHYs)
    int32_t left = 0, top = 0;              // the image's offset (oFFs where both are above 0; a frame: 0)
    const GifBlock *profile = nullptr;      // the file's RGB ICC profile block (is_rgb_profile): iCCP, or null
    const GifBlock *group_start = nullptr;  // the blocks from here through image_block belong to the file
    const GifBlock *image_block = nullptr;
    bool last = false;                      // and every block after image_block (the last image or frame)
};

// Writes the PNG file of a picture of width x height, encoded as encoding, with chunks: the "Software"
// text where software, the comments and the profile compressed by compressor, Adam7 where interlace.
// The order of the chunks is that of every still PNG file this program writes (the default writer's,
// through libpng, included): the signature; IHDR; iCCP; PLTE; tRNS; bKGD; hIST; oFFs; pHYs; the
// "Software" text; the chunks of the blocks of the group before the image, in file order (gIFg,
// gIFx, the "Comment" texts); the image data; for the last image the chunks of the blocks after it;
// IEND. Each only where it is set. Results: written, stream_failed (errno in error); std::bad_alloc
// when memory or the compressor fails.
PngWriteResult write_framed_png(int32_t width, int32_t height, bool interlace, const PictureEncoding &encoding,
                                const FileChunks &chunks, bool software, Compressor &compressor, FILE *output);

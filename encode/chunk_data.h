// The data of the PNG chunks that the encoders settle: big-endian numbers, the palette's histogram,
// and an encoded picture (its header values, palette, transparency, background, histogram and
// image data), with what it takes in a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What framing adds to a chunk's data: its length, type and CRC.
constexpr size_t kChunkFrameBytes = 12;
// Image data goes into chunks of at most this many bytes.
constexpr size_t kDataChunkBytes = size_t(1) << 20;

void put_u32(std::vector<uint8_t> &out, uint32_t value);  // big-endian
void put_u16(std::vector<uint8_t> &out, uint32_t value);  // big-endian, the low 16 bits

// The hIST chunk data of palette entries used usage[k] times: counts above 65535 are scaled so that
// the largest becomes 65535, and a used colour never falls to 0.
std::vector<uint8_t> histogram_chunk(const std::vector<uint64_t> &usage);

// A picture as an encoder settled it; an empty chunk is not written.
struct PictureEncoding {
    int32_t bit_depth = 8;
    int32_t colour_type = 3;  // 0 grayscale, 2 RGB, 3 palette, 6 RGBA
    std::vector<uint8_t> plte, trns, bkgd, hist;
    std::vector<uint8_t> image_data;  // the zlib stream of the IDAT chunks
};
// The bytes its chunks take in a file, with their framing.
size_t file_bytes(const PictureEncoding &encoding);

// The one rule of the smallest mode, "never larger than the default": a (the searched way's
// result), unless b (the default's) takes fewer bytes; a tie keeps a. file_bytes(T) tells the
// bytes.
template <typename T>
const T &keep_smaller(const T &a, const T &b) {
    return file_bytes(b) < file_bytes(a) ? b : a;
}

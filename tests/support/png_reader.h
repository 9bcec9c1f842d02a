// Reads PNG files back for tests, through libpng's read API (an independent door to what the writer
// made), plus a raw chunk walk that keeps every chunk in file order and checks its CRC.
//
//   png_reader::PngImage png = png_reader::read_png(bytes);
//   ASSERT_TRUE(png.ok) << png.error;
//   EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);   // values as in <png.h>
//   EXPECT_EQ(png.pixel(x, y), 2);                         // palette index or gray level as stored
//
//   png_reader::ChunkWalk walk = png_reader::walk_chunks(bytes);
//   EXPECT_EQ(walk.types(), "IHDR PLTE gIFg IDAT IEND");   // repeated IDATs shown once
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace png_reader {

struct PngText {
    std::string key;
    std::string text;
    int compression = 0;  // PNG_TEXT_COMPRESSION_NONE (tEXt) or PNG_TEXT_COMPRESSION_zTXt
};

struct PngImage {
    bool ok = false;
    std::string error;                  // libpng's error message when !ok
    std::vector<std::string> warnings;  // libpng's warnings while reading

    uint32_t width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;

    std::vector<std::array<uint8_t, 3>> palette;  // PLTE entries

    bool has_trns = false;
    std::vector<uint8_t> trns_alpha;  // palette images: the tRNS entries as written
    uint16_t trns_gray = 0;           // grayscale images
    std::array<uint16_t, 3> trns_rgb{};  // RGB images: the transparent colour

    bool has_bkgd = false;
    uint8_t bkgd_index = 0;  // palette images
    uint16_t bkgd_gray = 0;  // grayscale images

    std::vector<uint16_t> hist;  // hIST entries; empty when absent

    bool has_phys = false;
    uint32_t phys_x = 0, phys_y = 0;
    int phys_unit = 0;

    bool has_offs = false;
    int32_t offs_x = 0, offs_y = 0;
    int offs_unit = 0;

    std::vector<PngText> texts;  // every text chunk libpng read, in file order

    int channels = 1;  // samples per pixel in pixels: 1, or 3 and 4 for RGB and RGBA files
    // One byte per sample at its stored value (palette index or gray level at the file's depth).
    // De-interlaced: width * height pixels in display order. Not de-interlaced (interlaced files only):
    // the seven Adam7 reduced images one after another, each row after row.
    std::vector<uint8_t> pixels;

    uint8_t pixel(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
    // Every pixel (de-interlaced files of 8 bits or fewer a sample) as red | green << 8 | blue << 16 |
    // alpha << 24, a fully transparent pixel as 0 whatever its colour (unless keep_transparent_colour).
    std::vector<uint32_t> colours(bool keep_transparent_colour = false) const;
};

PngImage read_png(const std::vector<uint8_t> &bytes, bool deinterlace = true);
PngImage read_png_file(const std::string &path, bool deinterlace = true);

struct PngChunk {
    std::string type;           // four characters
    std::vector<uint8_t> data;
    bool crc_ok = false;
};

struct ChunkWalk {
    bool signature_ok = false;
    bool complete = false;  // every chunk whole and the last one IEND, with nothing after it
    std::vector<PngChunk> chunks;

    // Chunk types separated by spaces; runs of IDAT collapse to one "IDAT".
    std::string types() const;
    size_t count(const std::string &type) const;
    const PngChunk *find(const std::string &type) const;  // the first of that type, or null
};

ChunkWalk walk_chunks(const std::vector<uint8_t> &bytes);

// Keyword and text of a tEXt chunk, or of a zTXt chunk after inflating its text; error set when the
// chunk data is malformed.
struct TextChunk {
    std::string key;
    std::string text;
    bool compressed = false;
    std::string error;
};
TextChunk decode_text_chunk(const PngChunk &chunk);

std::vector<uint8_t> read_file_bytes(const std::string &path);

}  // namespace png_reader

// Damaged copies of a whole GIF file, for the tests and the measurement of what a damaged file gives
// (tests/png/damaged_corpus.cpp): where each image's data lies, the file cut at a byte, and an image's
// data encoded anew with one code put wrong (an index past its colour table at its first pixel, or a
// code beyond the string table).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace damaged_gifs {

using Bytes = std::vector<uint8_t>;

struct SubBlock {
    size_t at;      // offset of its length byte
    size_t length;  // payload bytes, 1..255
};

// Where one image lies in the file.
struct ImageSpan {
    size_t descriptor = 0;  // offset of the image separator
    size_t data = 0;        // offset of the minimum code size byte
    size_t end = 0;         // offset just after the terminator of its data
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t colour_count = 0;  // of the table that applies (local, else global), as the reader counts it
    int32_t min_code_size = 0;
    std::vector<SubBlock> sub_blocks;
};

// The images of a file whose block structure is whole, up to its trailer; empty when it is not.
std::vector<ImageSpan> images_of(const Bytes &gif);

// The first keep bytes of gif.
Bytes cut(const Bytes &gif, size_t keep);

// gif with the data of image (from 0) replaced by pixels (stored order) encoded anew at the image's
// minimum code size, its data code number code_at (0: the first after the leading clear) replaced
// by code. pixels must be the image's own.
Bytes with_code(const Bytes &gif, const ImageSpan &image, const Bytes &pixels, size_t code_at, int32_t code);

// A code that makes the image break at its first pixel: the first index past its colour table where
// the table is smaller than the code space, else the first code past the table's roots (the entry
// being made, which no first code can name).
int32_t bad_first_code(const ImageSpan &image);

// The code number (from 0, as with_code counts) and the code for a code beyond the string table
// (past the entry being made) about halfway through pixels' codes; false when there is no room for
// one (an image of a few pixels).
bool beyond_table_code(const ImageSpan &image, const Bytes &pixels, size_t *code_at, int32_t *code);

// One damaged copy of a file, with what was done to it.
struct DamagedCopy {
    std::string kind;     // "cut in the first sub-block", ... (the same text for every file)
    int32_t image = 0;    // the image it damages, from 1
    Bytes gif;
};

// The damaged copies that can be made of gif (read whole: images_of not empty), given each image's
// pixels in stored order: cuts in the first and a later image's data (in its first sub-block, in a
// later one, at a sub-block's start, before its first pixel), a code beyond the string table, and a
// bad index at the first pixel of the middle image of three or more.
std::vector<DamagedCopy> damaged_copies(const Bytes &gif, const std::vector<Bytes> &pixels);

// The damaged fixtures the tests share, made from one animation: a 40x20 first image on a 40x20 screen,
// then three 8x4 images at offsets, grey levels 0 to 3, each image coded a pixel a byte (a clear code
// before every pixel, all codes 4 bits wide), so that a file cut after n bytes of an image's data
// holds exactly n of its pixels.
struct Fixture {
    std::string name;
    Bytes gif;
    int32_t image = 0;              // the damaged image, from 1
    int64_t decoded = 0;            // its pixels that come from the data; -1: the image is lost
    bool index_past_table = false;  // the damage is an index past the colour table, which browsers
                                    // decode on past (the converter breaks the image there)
    bool cut = false;               // the file ends inside the damaged image
};
std::vector<Fixture> damaged_fixtures();

// The undamaged animation, and the pixels of its image (from 1) in stored order. The pixels that
// each image of a fixture holds are these, but for the damaged one (a code beyond the string table in
// image 2 makes its first pixels 1, 1, 1).
Bytes fixture_animation();
Bytes fixture_pixels(int32_t image);
constexpr int32_t kFixtureImages = 4;

}  // namespace damaged_gifs

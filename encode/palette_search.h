// The smallest PNG encoding of a picture of at most 256 colours, for the writers' smallest mode: a
// palette of exactly the colours shown, ordered to compress well, with the transparent entries first
// (so that tRNS is as short as it can be), at the smallest depth; or grayscale where that keeps every
// colour and weighs less. Every colour stays exact, a transparent pixel's colour too. Also the order
// of the animated PNG's one palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chunk_data.h"
#include "compressor.h"
#include "pixel_format.h"
#include "row_filter.h"

// One colour of the picture's table, with what hIST says of it.
struct IndexedColour {
    uint8_t red = 0, green = 0, blue = 0;
    uint8_t alpha = 255;  // 0 (transparent) to 255 (opaque)
    uint64_t count = 0;   // the hIST count: the pixels the source counted for this colour
};

// A picture as the search receives it: each pixel an entry of the table. Entries no pixel shows
// are dropped; entries of one colour and alpha become one (their counts summed).
struct IndexedPicture {
    int32_t width = 0, height = 0;        // at least 1 each
    const uint8_t *values = nullptr;      // width x height entries, rows from the top
    std::vector<IndexedColour> table;     // at least as many entries as values name
    std::optional<std::array<uint8_t, 3>> background;  // a bKGD colour the file must carry
    bool interlace = false;               // Adam7
    bool gray_allowed = true;             // false: palette only (an RGB colour profile goes with it)
    bool transparent_colour_free = false; // the colour of a transparent pixel means nothing (a canvas)
    bool histogram = false;               // a palette encoding carries hIST
};

// Settles the encoding of picture with the search's compressor. false when a coder failed; std::bad_alloc when memory runs out.
bool encode_indexed(Compressor &compressor, const IndexedPicture &picture, PictureEncoding &encoding);

// The rows of a picture whose pixels are values (one byte each, at most 8 bits significant), packed
// at depth bits a pixel: one pass, or Adam7's seven reduced pictures (those with pixels), their
// rows one after another in raw.
struct PackedPicture {
    std::vector<uint8_t> raw;
    std::vector<FilterInput> passes;  // pointing into raw
};
void pack_values(const uint8_t *values, int32_t width, int32_t height, int32_t depth, bool interlace,
                 PackedPicture &packed);

// The smallest mode's order of an indexed format's palette (the transparent entry stays first): as
// the census found the colours, by luminance, or (several entries to a byte) by pixels shown, as the
// first frame's picture (width x height colours) weighs least in it. Other formats stay as they are.
void order_palette(PixelFormat &format, const CanvasPixel *first_picture, int32_t width, int32_t height,
                   Compressor &compressor);

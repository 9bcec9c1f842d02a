// Animated GIF fixtures for the animated PNG writer and the whole frames, made with the tests' GIF
// writer, and the writers run on GIF bytes in memory. The structural tests and the browser comparison
// share the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apng_writer.h"
#include "image_executor.h"
#include "png_write_options.h"
#include "png_writer.h"

namespace apng_test {

struct Animation {
    std::string name;
    std::vector<uint8_t> gif;
    uint32_t frames = 0;  // acTL num_frames: one per image of the GIF
    uint32_t plays = 1;   // acTL num_plays
};

// Each disposal, transparency, offsets out of the screen, a first frame larger than the screen, an
// empty screen, local palettes over 256 colours in total, 255 to 257 colours with and without
// transparency, interlace, delays, loop counts, an image without pixels, unchanged frames, a cleared
// area outside the next frame, a pixel that turns transparent, images without a graphic control, a
// corner that shows an older picture again and a damaged last frame.
const std::vector<Animation> &animations();

struct Converted {
    PngWriteResult result;
    std::vector<uint8_t> png;  // what the writer wrote (empty when it failed before writing)
    int32_t images = 0;        // image blocks the reader left
};

// Reads gif (damaged files recovered) and writes its animated PNG into memory.
Converted convert(const std::vector<uint8_t> &gif, const PngWriteOptions &options = {},
                  ImageExecutor *executor = nullptr, int64_t budget = int64_t(1) << 40);

struct WholeFrames {
    PngWriteStatus status = PngWriteStatus::written;  // the first frame that failed, else written
    std::vector<std::vector<uint8_t>> files;          // in playing order
};

// Reads gif (damaged files recovered) and writes into memory what the whole-frames switch gives for it:
// a PNG per frame (frame_writer.h) when two or more images have pixels, else the one image's PNG as
// the GIF stores it.
WholeFrames whole_frames(const std::vector<uint8_t> &gif, const PngWriteOptions &options = {});

// An ICC profile of size bytes (at least 132): a display profile of colour_space with no tags.
std::vector<uint8_t> icc_profile(size_t size, const char *colour_space);
// data as the sub-blocks of an extension, 255 bytes each (the last one shorter).
std::vector<std::vector<uint8_t>> sub_blocks_of(const std::vector<uint8_t> &data);

// The metadata fixture of both animated writers: a 2 x 2 screen (red, blue, black; aspect byte 17),
// then a comment "before", a loop extension of count 4, an RGB profile of 600 bytes, an XMP
// extension, a graphic control (disposal 2, 7 hundredths), the first image (2 x 2, red and blue), a
// comment of 600 'c', a GRAY profile (kept as gIFx), a graphic control (9 hundredths), the second
// image (1 x 1 at 1, 1, red), a comment "after" and an unknown application extension.
std::vector<uint8_t> metadata_animation();

}  // namespace apng_test

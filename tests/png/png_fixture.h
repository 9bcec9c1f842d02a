// Builds block lists the way the GIF reader leaves them, runs the PNG writer into memory and checks
// what libpng reads back against the GIF frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gif.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "png_writer.h"

namespace png_test {

using gif_writer::Rgb;

// One GIF image as the reader would store it.
struct Frame {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // display order, width * height indexes
    std::vector<Rgb> colours;     // the image's colour map; entries past it are black
    int32_t transparent = -1;
    bool interlaced = false;  // rows stored in GIF interlace order
    int32_t left = 0, top = 0;
    // Histogram counts to force instead of the pixels' own (index, count): pixels the decoder filled
    // in are not counted, and large counts need no large image.
    std::vector<std::pair<int, uint32_t>> counts;
};

std::vector<uint8_t> bytes_of(const std::string &text);

struct Written {
    PngWriteStatus result = PngWriteStatus::library_error;
    std::vector<uint8_t> bytes;
};

// A context and switches of its own for every case: empty list, no background, no aspect, all off.
class PngTest : public ::testing::Test {
protected:
    void SetUp() override;  // also called again by cases that run several rounds

    GifBlock *add_image(const Frame &frame);  // appended behind file.current_block
    GifBlock *add_extension(uint8_t type, const std::vector<uint8_t> &data);
    // write_png_image with file.screen and options into a memory stream.
    Written write_image(GifBlock *group_start, GifBlock *image_block, int last);
    // The whole list (one image) as the last image of its file.
    Written write_only_image(GifBlock *image_block);

    GifFile file;
    PngWriteOptions options;
};

// Every pixel, seen through the palette or the gray level, has the colour the frame gives it, and
// the tRNS chunk makes exactly the frame's transparent pixels transparent. Indexes whose count is
// forced to 0 are skipped.
void expect_same_picture(const png_reader::PngImage &png, const Frame &frame);

// pngcheck's verdict on bytes written to a temporary file: 0 when it finds no fault, -1 when pngcheck
// is not installed.
int pngcheck(const std::vector<uint8_t> &bytes, const std::string &name);

}  // namespace png_test

// The whole frames: each frame's PNG read back with libpng (its format, its pixels, its chunks) and
// the frames handed out in any order; their failures are named beside the animated PNG's
// (test_apng.cpp). What the frames show against the GIF is the browser's to judge
// (test_apng_browser.cpp).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "apng_fixtures.h"
#include "frame_source.h"
#include "frame_writer.h"
#include "gif_writer.h"
#include "png_compare.h"
#include "png_reader.h"

namespace {

using gif_writer::GifWriter;
using gif_writer::Rgb;
using png_reader::ChunkWalk;
using png_reader::PngChunk;

constexpr CanvasPixel kClear = kTransparentPixel;
CanvasPixel rgb(uint8_t r, uint8_t g, uint8_t b) { return CanvasPixel(r) | CanvasPixel(g) << 8 | CanvasPixel(b) << 16 | 0xFF000000u; }
CanvasPixel gray(uint8_t level) { return rgb(level, level, level); }

std::vector<uint8_t> frame_bytes(const std::vector<CanvasPixel> &pixels, int32_t width, const FileChunks &chunks = {},
                                 const PngWriteOptions &options = {}, PngWriteResult *result = nullptr) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    const PngWriteResult written =
        write_frame_png({pixels.data(), width, int32_t(pixels.size() / size_t(width))}, chunks, options, out);
    std::fclose(out);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    if (result != nullptr) *result = written;
    return bytes;
}

// count pixels, cycling through colours.
std::vector<CanvasPixel> cycle(const std::vector<CanvasPixel> &colours, size_t count) {
    std::vector<CanvasPixel> pixels(count);
    for (size_t k = 0; k < count; ++k) pixels[k] = colours[k % colours.size()];
    return pixels;
}

std::vector<CanvasPixel> many_colours(int count, bool transparent) {
    std::vector<CanvasPixel> colours;
    for (int k = 0; k < count; ++k) colours.push_back(rgb(uint8_t(k), uint8_t(k >> 8), 200));
    if (transparent) colours.push_back(kClear);
    return colours;
}

struct FormatCase {
    const char *name;
    std::vector<CanvasPixel> colours;
    int colour_type, bit_depth;
    size_t palette;    // PLTE entries
    bool transparent;  // tRNS
};

TEST(WholeFrames, SmallestFormatThatKeepsEveryColour) {
    std::vector<CanvasPixel> every_gray;
    for (int level = 0; level < 256; ++level) every_gray.push_back(gray(uint8_t(level)));
    every_gray.push_back(kClear);
    const FormatCase cases[] = {
        {"black and white", {gray(0), gray(255)}, PNG_COLOR_TYPE_GRAY, 1, 0, false},
        // 1 bit has no third level: the transparent pixels take a free one of 2 bits
        {"black, white and transparent", {gray(0), gray(255), kClear}, PNG_COLOR_TYPE_GRAY, 2, 0, true},
        {"four even grays", {gray(0), gray(85), gray(170), gray(255)}, PNG_COLOR_TYPE_GRAY, 2, 0, false},
        {"four even grays and transparent", {gray(0), gray(85), gray(170), gray(255), kClear}, PNG_COLOR_TYPE_GRAY,
         4, 0, true},
        // gray at 8 bits against a palette of 1 bit
        {"two uneven grays", {gray(0), gray(100)}, PNG_COLOR_TYPE_PALETTE, 1, 2, false},
        {"three colours", {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)}, PNG_COLOR_TYPE_PALETTE, 2, 3, false},
        {"colours and transparent", {rgb(255, 0, 0), kClear, rgb(0, 255, 0)}, PNG_COLOR_TYPE_PALETTE, 2, 3, true},
        {"256 colours", many_colours(256, false), PNG_COLOR_TYPE_PALETTE, 8, 256, false},
        {"255 colours and transparent", many_colours(255, true), PNG_COLOR_TYPE_PALETTE, 8, 256, true},
        {"256 colours and transparent", many_colours(256, true), PNG_COLOR_TYPE_RGB, 8, 0, true},
        {"300 colours", many_colours(300, false), PNG_COLOR_TYPE_RGB, 8, 0, false},
        // no palette of 257 entries, no free gray level: a key colour the frame does not show
        {"every gray and transparent", every_gray, PNG_COLOR_TYPE_RGB, 8, 0, true},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CanvasPixel> pixels = cycle(c.colours, 7 * 61);
        const png_reader::PngImage png = png_reader::read_png(frame_bytes(pixels, 7));
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.warnings, std::vector<std::string>{});
        EXPECT_EQ(png.colour_type, c.colour_type);
        EXPECT_EQ(png.bit_depth, c.bit_depth);
        EXPECT_EQ(png.palette.size(), c.palette);
        EXPECT_EQ(png.has_trns, c.transparent);
        if (c.colour_type == PNG_COLOR_TYPE_PALETTE && c.transparent) {
            EXPECT_EQ(png.trns_alpha, std::vector<uint8_t>{0}) << "entry 0 is the transparent one";
        }
        EXPECT_EQ(png.width, 7u);
        EXPECT_EQ(png.height, 61u);
        EXPECT_TRUE(png.colours() == pixels) << "every pixel as it was, a transparent one transparent";
    }
}

// A picture of many colours in a pattern that deflate cannot shrink much: the large-frame path (rows
// weighed by bands, the faster level, the image data in several IDAT chunks).
TEST(WholeFrames, LargeFrameKeepsItsPixels) {
    std::vector<CanvasPixel> pixels(size_t(1200) * 1000);
    uint32_t state = 7;
    for (CanvasPixel &pixel : pixels) {
        state = state * 1103515245u + 12345u;
        pixel = (state >> 8 & 0x3F) == 0 ? kClear : rgb(uint8_t(state >> 16), uint8_t(state >> 24), 9);
    }
    const std::vector<uint8_t> bytes = frame_bytes(pixels, 1200);
    EXPECT_GT(png_reader::walk_chunks(bytes).count("IDAT"), 1u);
    const png_reader::PngImage png = png_reader::read_png(bytes);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_TRUE(png.colours() == pixels);
}

std::string text_of(const PngChunk &chunk) { return std::string(chunk.data.begin(), chunk.data.end()); }

// Each frame carries the blocks before its image in file order, the last one those after it too; the
// file's RGB profile is every frame's iCCP; no oFFs and no bKGD, however the image lies and whatever
// the screen's background; never interlaced.
TEST(WholeFrames, EachFrameCarriesItsBlocks) {
    const std::vector<uint8_t> gif = apng_test::metadata_animation();
    PngWriteOptions options;
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    options.interlace = 1;
    const apng_test::WholeFrames frames = apng_test::whole_frames(gif, options);
    ASSERT_EQ(frames.status, PngWriteStatus::written);
    ASSERT_EQ(frames.files.size(), 2u);
    const ChunkWalk first = png_reader::walk_chunks(frames.files[0]);
    const ChunkWalk second = png_reader::walk_chunks(frames.files[1]);
    EXPECT_EQ(first.types(), "IHDR iCCP PLTE hIST pHYs tEXt tEXt gIFx gIFx gIFg IDAT IEND");
    EXPECT_EQ(second.types(), "IHDR iCCP PLTE tRNS hIST pHYs tEXt zTXt gIFx gIFg IDAT tEXt gIFx IEND");
    EXPECT_EQ(text_of(*first.find("iCCP")), text_of(*second.find("iCCP")));
    EXPECT_EQ(text_of(first.chunks[6]), std::string("Comment\0before", 14));
    EXPECT_EQ(text_of(first.chunks[7]).substr(0, 11), "NETSCAPE2.0");
    EXPECT_EQ(text_of(first.chunks[8]).substr(0, 11), "XMP DataXMP");
    EXPECT_EQ(first.chunks[9].data, (std::vector<uint8_t>{2, 0, 0, 7}));  // disposal 2, 7 hundredths
    EXPECT_EQ(second.find("gIFg")->data, (std::vector<uint8_t>{0, 0, 0, 9}));
    EXPECT_EQ(png_reader::decode_text_chunk(*second.find("zTXt")).text, std::string(600, 'c'));

    for (const std::vector<uint8_t> &file : frames.files) {
        const png_reader::PngImage png = png_reader::read_png(file);
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.warnings, std::vector<std::string>{}) << "libpng takes the profile";
        EXPECT_EQ(png.width, 2u);
        EXPECT_EQ(png.height, 2u);
        EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
        EXPECT_FALSE(png.has_offs);
        EXPECT_FALSE(png.has_bkgd);
        EXPECT_TRUE(png.has_phys);
        EXPECT_EQ(png.phys_x, 32u);
        EXPECT_EQ(png.phys_y, 64u);
    }
    // The second frame: the first's disposal cleared the screen, then the offset image's one pixel.
    const png_reader::PngImage shown = png_reader::read_png(frames.files[1]);
    EXPECT_EQ(shown.colours(), (std::vector<CanvasPixel>{kClear, kClear, kClear, rgb(255, 0, 0)}));
    EXPECT_EQ(shown.hist, (std::vector<uint16_t>{3, 1}));

    options.histogram_chunk = 0;
    options.software_chunk = 0;
    EXPECT_EQ(png_reader::walk_chunks(apng_test::whole_frames(gif, options).files[1]).types(),
              "IHDR iCCP PLTE tRNS pHYs zTXt gIFx gIFg IDAT tEXt gIFx IEND");
}

// An RGB profile cannot describe a grayscale image: with one, gray frames keep a palette.
TEST(WholeFrames, GrayFramesWithAProfileKeepAPalette) {
    const std::vector<uint8_t> profile = apng_test::icc_profile(300, "RGB ");
    const std::vector<uint8_t> gif = GifWriter()
                                         .header()
                                         .screen(2, 1, gif_writer::grey_map(2))
                                         .application("ICCRGBG1012", apng_test::sub_blocks_of(profile))
                                         .image(2, 1, {0, 1})
                                         .image(2, 1, {1, 0})
                                         .trailer()
                                         .bytes();
    const apng_test::WholeFrames frames = apng_test::whole_frames(gif);
    ASSERT_EQ(frames.files.size(), 2u);
    EXPECT_EQ(png_reader::read_png(frames.files[0]).colour_type, PNG_COLOR_TYPE_PALETTE);
    const std::vector<uint8_t> plain = GifWriter().header().screen(2, 1, gif_writer::grey_map(2)).image(2, 1, {0, 1})
                                           .image(2, 1, {1, 0}).trailer().bytes();
    EXPECT_EQ(png_reader::read_png(apng_test::whole_frames(plain).files[0]).colour_type, PNG_COLOR_TYPE_GRAY);
}

// Frames asked for in another order than they were composed, from several threads: each is the
// picture of its own moment. Three frames on a 3 x 1 screen: red, green, blue; white over the middle,
// cleared after it is shown (disposal 2); black over the right.
TEST(WholeFrames, FramesAskedForInAnyOrderAreTheirOwnPictures) {
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    GifWriter::Image middle, right;
    middle.left = 1;
    middle.width = middle.height = 1;
    middle.pixels = {3};
    right.left = 2;
    right.width = right.height = 1;
    right.pixels = {4};
    const std::vector<uint8_t> gif = GifWriter()
                                         .header()
                                         .screen(3, 1, colours)
                                         .image(3, 1, {0, 1, 2})
                                         .graphic_control(-1, 0, 2)
                                         .image(middle)
                                         .image(right)
                                         .trailer()
                                         .bytes();
    const std::vector<std::vector<CanvasPixel>> want = {{rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)},
                                                        {rgb(255, 0, 0), rgb(255, 255, 255), rgb(0, 0, 255)},
                                                        {rgb(255, 0, 0), kClear, rgb(0, 0, 0)}};
    ReadOptions read;
    GifFile file(read);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    ASSERT_EQ(read_gif(file, in).images, 3);
    std::fclose(in);
    for (const std::vector<size_t> &order : {std::vector<size_t>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
        FrameSource source(file.screen, file.block_head.next);
        ASSERT_EQ(source.frames(), 3u);
        std::vector<std::vector<CanvasPixel>> pictures(3);
        for (size_t k : order) EXPECT_TRUE(source.take(k, pictures[k]));
        EXPECT_EQ(pictures, want);
    }
    FrameSource source(file.screen, file.block_head.next);
    std::vector<std::vector<CanvasPixel>> pictures(3);
    std::vector<std::thread> threads;
    for (size_t k : {2, 1, 0}) threads.emplace_back([&source, &pictures, k] { EXPECT_TRUE(source.take(k, pictures[k])); });
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(pictures, want);
}

// The smallest mode's frames show what the default's show (a transparent pixel shows the canvas, so
// only its alpha counts), with the same chunks, valid to pngcheck, in no more bytes. Large fixtures
// of many colours among them: RGB and RGBA frames too.
TEST(WholeFrames, SmallestFramesShowTheSamePictures) {
    ASSERT_EQ(std::system("command -v pngcheck >/dev/null 2>&1"), 0) << "pngcheck is needed";
    PngWriteOptions options;
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    PngWriteOptions smallest = options;
    smallest.smallest = 1;
    for (const apng_test::Animation &animation : apng_test::animations()) {
        SCOPED_TRACE(animation.name);
        const apng_test::WholeFrames plain = apng_test::whole_frames(animation.gif, options);
        const apng_test::WholeFrames small = apng_test::whole_frames(animation.gif, smallest);
        ASSERT_EQ(plain.status, PngWriteStatus::written);
        ASSERT_EQ(small.status, PngWriteStatus::written);
        ASSERT_EQ(small.files.size(), plain.files.size());
        for (size_t k = 0; k < plain.files.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k + 1));
            EXPECT_EQ(png_compare::smallest_differences(plain.files[k], small.files[k], false), "");
            EXPECT_LE(small.files[k].size(), plain.files[k].size());
            const std::string path = testing::TempDir() + "vantorel_smallest_frame.png";
            FILE *out = std::fopen(path.c_str(), "wb");
            std::fwrite(small.files[k].data(), 1, small.files[k].size(), out);
            std::fclose(out);
            EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null 2>&1").c_str()), 0);
            std::remove(path.c_str());
        }
    }
}

}  // namespace

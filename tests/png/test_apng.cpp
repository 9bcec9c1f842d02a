// The animated PNG writer, read back chunk by chunk: the animation's structure (frame count, plays,
// sequence numbers, frame rectangles and operations), the pixel format, the metadata chunks, and the
// failures it and the whole frames name. What the frames show is the browser's to judge (test_apng_browser.cpp).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apng_fixtures.h"
#include "frame_source.h"
#include "frame_writer.h"
#include "gif_writer.h"
#include "png_reader.h"

namespace {

using apng_test::animations;
using apng_test::convert;
using gif_writer::GifWriter;
using gif_writer::Rgb;
using png_reader::ChunkWalk;
using png_reader::PngChunk;

uint32_t u32_at(const std::vector<uint8_t> &data, size_t at) {
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
}
uint16_t u16_at(const std::vector<uint8_t> &data, size_t at) { return uint16_t(data[at] << 8 | data[at + 1]); }

struct FrameControl {
    uint32_t width, height, x, y;
    uint16_t delay_num, delay_den;
    uint8_t dispose, blend;
    size_t data_chunks = 0;
};

// The animation as its chunks give it; problems lists every rule of the format the file breaks.
struct Layout {
    uint32_t width = 0, height = 0;
    uint32_t frames = 0, plays = 0;
    std::vector<FrameControl> controls;
    std::vector<std::string> problems;
};

Layout read_layout(const std::vector<uint8_t> &png) {
    Layout layout;
    auto problem = [&layout](const std::string &text) { layout.problems.push_back(text); };
    const ChunkWalk walk = png_reader::walk_chunks(png);
    if (!walk.signature_ok || !walk.complete) problem("not a complete PNG file");
    uint32_t sequence = 0;
    bool seen_idat = false, seen_actl = false;
    for (size_t k = 0; k < walk.chunks.size(); ++k) {
        const PngChunk &chunk = walk.chunks[k];
        if (!chunk.crc_ok) problem(chunk.type + ": bad CRC");
        if (k == 0 && chunk.type != "IHDR") problem("IHDR is not first");
        if (chunk.type == "IHDR") {
            layout.width = u32_at(chunk.data, 0);
            layout.height = u32_at(chunk.data, 4);
        } else if (chunk.type == "acTL") {
            if (seen_actl || seen_idat) problem("acTL twice or after IDAT");
            seen_actl = true;
            layout.frames = u32_at(chunk.data, 0);
            layout.plays = u32_at(chunk.data, 4);
        } else if (chunk.type == "fcTL") {
            if (chunk.data.size() != 26) problem("fcTL of " + std::to_string(chunk.data.size()) + " bytes");
            if (u32_at(chunk.data, 0) != sequence++) problem("fcTL out of sequence");
            const FrameControl control{u32_at(chunk.data, 4),  u32_at(chunk.data, 8),  u32_at(chunk.data, 12),
                                       u32_at(chunk.data, 16), u16_at(chunk.data, 20), u16_at(chunk.data, 22),
                                       chunk.data[24],         chunk.data[25]};
            if (!layout.controls.empty() && layout.controls.back().data_chunks == 0) problem("a frame without data");
            // The first fcTL stands before IDAT, every other after it.
            if (layout.controls.empty() == seen_idat) problem("fcTL on the wrong side of IDAT");
            layout.controls.push_back(control);
        } else if (chunk.type == "IDAT") {
            if (layout.controls.size() != 1) problem("IDAT not behind the first fcTL");
            if (!seen_actl) problem("IDAT before acTL");
            seen_idat = true;
            if (!layout.controls.empty()) ++layout.controls.back().data_chunks;
        } else if (chunk.type == "fdAT") {
            if (u32_at(chunk.data, 0) != sequence++) problem("fdAT out of sequence");
            if (layout.controls.size() < 2) problem("fdAT before the second fcTL");
            if (!layout.controls.empty()) ++layout.controls.back().data_chunks;
        }
    }
    if (!layout.controls.empty() && layout.controls.back().data_chunks == 0) problem("the last frame without data");
    if (layout.frames != layout.controls.size()) problem("acTL and the fcTL chunks disagree on the frame count");
    for (size_t k = 0; k < layout.controls.size(); ++k) {
        const FrameControl &c = layout.controls[k];
        const std::string at = "frame " + std::to_string(k) + ": ";
        if (c.width == 0 || c.height == 0 || uint64_t(c.x) + c.width > layout.width ||
            uint64_t(c.y) + c.height > layout.height)
            problem(at + "rectangle not inside the canvas");
        if (k == 0 && (c.x != 0 || c.y != 0 || c.width != layout.width || c.height != layout.height))
            problem(at + "the first frame does not cover the canvas");
        if (c.delay_den != 100) problem(at + "delay_den is not 100");
        if (c.dispose > 2 || c.blend > 1) problem(at + "unknown dispose or blend operation");
    }
    return layout;
}

// pngcheck -v's verdict: its output when it finds a fault, empty when it finds none.
std::string pngcheck_verbose(const std::vector<uint8_t> &png, const std::string &name) {
    const std::string path = testing::TempDir() + "vantorel_apng_" + name + ".png";
    FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    const std::string output = path + ".txt";
    const int status = std::system(("pngcheck -v '" + path + "' > '" + output + "' 2>&1").c_str());
    std::string text;
    if (status != 0) {
        FILE *in = std::fopen(output.c_str(), "rb");
        char buffer[4096];
        size_t n;
        while (in != nullptr && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
        if (in != nullptr) std::fclose(in);
    }
    std::remove(path.c_str());
    std::remove(output.c_str());
    return text;
}

std::string file_name_of(const std::string &name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// In the default mode and the smallest (which never takes more bytes): what the browser test shows
// alike is also sound.
TEST(AnimatedPng, EveryFixtureIsASoundAnimatedPng) {
    ASSERT_EQ(std::system("command -v pngcheck >/dev/null 2>&1"), 0) << "pngcheck is needed";
    PngWriteOptions options;
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    PngWriteOptions smallest = options;
    smallest.smallest = 1;
    for (const apng_test::Animation &animation : animations()) {
        for (const PngWriteOptions &switches : {options, smallest}) {
            SCOPED_TRACE(animation.name + (switches.smallest ? " (smallest)" : ""));
            const apng_test::Converted converted = convert(animation.gif, switches);
            ASSERT_EQ(converted.result.status, PngWriteStatus::written);
            if (switches.smallest) {
                const std::vector<uint8_t> plain = convert(animation.gif, options).png;
                EXPECT_LE(converted.png.size(), plain.size());
                EXPECT_EQ(png_reader::walk_chunks(converted.png).count("hIST"), png_reader::walk_chunks(plain).count("hIST"))
                    << "hIST where the default writes it";
            }
            const Layout layout = read_layout(converted.png);
            EXPECT_EQ(layout.problems, std::vector<std::string>{});
            EXPECT_EQ(layout.frames, animation.frames);
            EXPECT_EQ(layout.plays, animation.plays);
            EXPECT_EQ(pngcheck_verbose(converted.png, file_name_of(animation.name)), "");
            // A reader that knows nothing of animation sees the first frame as a plain PNG.
            const png_reader::PngImage still = png_reader::read_png(converted.png);
            EXPECT_TRUE(still.ok) << still.error;
            EXPECT_EQ(still.warnings, std::vector<std::string>{});
            EXPECT_EQ(png_reader::walk_chunks(converted.png).count("gIFg"), 0u) << "fcTL holds the timing";
        }
    }
}

const apng_test::Animation &animation_named(const std::string &name) {
    for (const apng_test::Animation &animation : animations())
        if (animation.name == name) return animation;
    ADD_FAILURE() << "no fixture " << name;
    return animations().front();
}

TEST(AnimatedPng, FramesHoldOnlyWhatChanges) {
    // Delays d/100 s, 0 kept.
    const Layout delays = read_layout(convert(animation_named("delays").gif).png);
    std::vector<uint16_t> nums;
    for (const FrameControl &c : delays.controls) nums.push_back(c.delay_num);
    EXPECT_EQ(nums, (std::vector<uint16_t>{0, 1, 2, 10, 100, 65535}));

    // A frame that changes nothing is one pixel; so is one wholly outside the canvas.
    const Layout unchanged = read_layout(convert(animation_named("unchanged frames").gif).png);
    ASSERT_EQ(unchanged.controls.size(), 5u);
    for (size_t k : {1, 2}) {
        EXPECT_EQ(unchanged.controls[k].width * unchanged.controls[k].height, 1u) << k;
        EXPECT_EQ(unchanged.controls[k].delay_num, 5 + k);
    }
    EXPECT_EQ(unchanged.controls[4].width * unchanged.controls[4].height, 2u) << "the 2 x 1 image alone";
    const Layout outside = read_layout(convert(animation_named("offsets out of the screen").gif).png);
    ASSERT_EQ(outside.controls.size(), 5u);
    EXPECT_EQ(outside.controls[2].width * outside.controls[2].height, 1u);

    // A sprite moving over a background: no frame larger than the box around the sprite's old and new
    // places (4 x 7 at the jump from (4, 4) to (5, 0)), though some leave holes in the background.
    const Layout sprite = read_layout(convert(animation_named("moving sprite").gif).png);
    for (size_t k = 1; k < sprite.controls.size(); ++k)
        EXPECT_LE(sprite.controls[k].width * sprite.controls[k].height, 4u * 7u) << k;
}

struct FormatCase {
    const char *fixture;
    int colour_type;
    int bit_depth;
    size_t palette;  // PLTE entries (palette images)
    bool transparent;
};

TEST(AnimatedPng, OnePixelFormatKeepsEveryColour) {
    const FormatCase cases[] = {
        // 2 colours: a transparent entry would cost a bit, and no frame needs one
        {"loop count 0", PNG_COLOR_TYPE_PALETTE, 1, 2, false},
        // 6 colours: the transparent entry costs nothing, though no frame needs it
        {"disposal 0", PNG_COLOR_TYPE_PALETTE, 4, 7, true},
        // 6 colours, and the canvas beside the first frame is transparent
        {"first frame larger than the screen", PNG_COLOR_TYPE_PALETTE, 4, 7, true},
        {"local palettes that fit one", PNG_COLOR_TYPE_PALETTE, 8, 193, true},
        {"local palettes over 256 colours", PNG_COLOR_TYPE_RGB, 8, 0, true},
        // At the edge of one palette: 256 entries, one of them transparent where a frame needs it.
        {"255 colours", PNG_COLOR_TYPE_PALETTE, 8, 256, true},
        {"255 colours and transparency", PNG_COLOR_TYPE_PALETTE, 8, 256, true},
        {"256 colours", PNG_COLOR_TYPE_PALETTE, 8, 256, false},
        {"256 colours and transparency", PNG_COLOR_TYPE_RGB, 8, 0, true},
        {"257 colours", PNG_COLOR_TYPE_RGB, 8, 0, true},
        {"257 colours and transparency", PNG_COLOR_TYPE_RGB, 8, 0, true},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<uint8_t> png = convert(animation_named(c.fixture).gif).png;
        const png_reader::PngImage still = png_reader::read_png(png);
        ASSERT_TRUE(still.ok) << still.error;
        EXPECT_EQ(still.colour_type, c.colour_type);
        EXPECT_EQ(still.bit_depth, c.bit_depth);
        EXPECT_EQ(still.palette.size(), c.palette);
        EXPECT_EQ(still.has_trns, c.transparent);
        if (c.colour_type == PNG_COLOR_TYPE_PALETTE && c.transparent) {
            EXPECT_EQ(still.trns_alpha, std::vector<uint8_t>{0}) << "entry 0 is the transparent one";
        }
        // No opaque colour twice (the transparent entry may have the RGB of one).
        const size_t first_opaque = still.has_trns && !still.palette.empty() ? 1 : 0;
        const std::set<std::array<uint8_t, 3>> entries(still.palette.begin() + long(first_opaque), still.palette.end());
        EXPECT_EQ(entries.size(), still.palette.size() - first_opaque) << "no colour twice";
    }
    // The key colour of the RGB file is none of the frames' colours: the local tables' colours all
    // have green 1, 41 or 81, and the last image, which has no colour table, shows black.
    const ChunkWalk walk = png_reader::walk_chunks(convert(animation_named("local palettes over 256 colours").gif).png);
    const PngChunk *trns = walk.find("tRNS");
    ASSERT_NE(trns, nullptr);
    ASSERT_EQ(trns->data.size(), 6u);
    const uint16_t green = u16_at(trns->data, 2);
    const std::array<uint16_t, 3> key = {u16_at(trns->data, 0), green, u16_at(trns->data, 4)};
    EXPECT_TRUE(green != 1 && green != 41 && green != 81) << green;
    EXPECT_NE(key, (std::array<uint16_t, 3>{0, 0, 0}));

    // The edge fixtures show colours 0 to count - 1, each the word red + 256 green: the key is none of
    // them, not even the black of colour 0.
    for (int count : {256, 257}) {
        SCOPED_TRACE(count);
        const apng_test::Animation &edge = animation_named(std::to_string(count) + " colours and transparency");
        const ChunkWalk edge_walk = png_reader::walk_chunks(convert(edge.gif).png);
        const PngChunk *edge_trns = edge_walk.find("tRNS");
        ASSERT_NE(edge_trns, nullptr);
        ASSERT_EQ(edge_trns->data.size(), 6u);
        const std::vector<uint8_t> &rgb = edge_trns->data;
        const uint32_t word = u16_at(rgb, 0) + 256u * u16_at(rgb, 2) + 65536u * u16_at(rgb, 4);
        EXPECT_GE(word, uint32_t(count));
    }
}

// The smallest mode writes a very small animation (4,096 pixels in all its frames) with its palette
// and in RGB, and keeps the lighter: a gradient of 200 colours, whose palette outweighs its pixels,
// becomes RGB.
TEST(AnimatedPng, ATinyAnimationTakesTheLighterOfPaletteAndRgb) {
    std::vector<Rgb> gradient;
    for (int i = 0; i < 200; ++i) gradient.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    std::vector<uint8_t> pixels(256);
    for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = uint8_t(p % 200);
    const std::vector<uint8_t> gif = GifWriter()
                                         .header()
                                         .screen(16, 16, gradient)
                                         .graphic_control(-1, 10)
                                         .image(16, 16, pixels)
                                         .graphic_control(-1, 10)
                                         .image(2, 2, {0, 0, 0, 0})
                                         .trailer()
                                         .bytes();
    const std::vector<uint8_t> plain = convert(gif).png;
    ASSERT_EQ(png_reader::read_png(plain).colour_type, PNG_COLOR_TYPE_PALETTE);
    PngWriteOptions smallest;
    smallest.smallest = 1;
    const std::vector<uint8_t> small = convert(gif, smallest).png;
    const png_reader::PngImage png = png_reader::read_png(small);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_LT(small.size(), plain.size());
}

// hIST counts the pixels shown with each entry over all frames.
TEST(AnimatedPng, HistogramCountsWhatEveryFrameShows) {
    const std::vector<Rgb> colours = {{10, 20, 30}, {40, 50, 60}};
    const std::vector<uint8_t> gif =
        GifWriter().header().screen(2, 1, colours).image(2, 1, {0, 1}).image(2, 1, {1, 1}).trailer().bytes();
    PngWriteOptions options;
    options.histogram_chunk = 1;
    const png_reader::PngImage png = png_reader::read_png(convert(gif, options).png);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.palette.size(), 2u);
    EXPECT_EQ(png.palette[0], (std::array<uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ(png.hist, (std::vector<uint16_t>{1, 3}));
    options.histogram_chunk = 0;
    EXPECT_TRUE(png_reader::read_png(convert(gif, options).png).hist.empty());
    // RGB files have no hIST.
    options.histogram_chunk = 1;
    EXPECT_EQ(png_reader::walk_chunks(convert(animation_named("local palettes over 256 colours").gif, options).png).count("hIST"), 0u);
}

std::string text_of(const PngChunk &chunk) { return std::string(chunk.data.begin(), chunk.data.end()); }

TEST(AnimatedPng, MetadataWhereTheFormatHasAPlace) {
    const std::vector<uint8_t> profile = apng_test::icc_profile(600, "RGB ");
    const std::vector<uint8_t> gif = apng_test::metadata_animation();
    PngWriteOptions options;
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    options.interlace = 1;  // frames are never interlaced
    const apng_test::Converted converted = convert(gif, options);
    ASSERT_EQ(converted.result.status, PngWriteStatus::written);
    const ChunkWalk walk = png_reader::walk_chunks(converted.png);
    EXPECT_EQ(walk.types(),
              "IHDR acTL iCCP PLTE tRNS hIST pHYs tEXt gIFx gIFx gIFx tEXt fcTL IDAT zTXt fcTL fdAT tEXt IEND");
    EXPECT_EQ(read_layout(converted.png).plays, 5u);

    const png_reader::PngImage png = png_reader::read_png(converted.png);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.warnings, std::vector<std::string>{}) << "libpng takes the profile";
    EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
    EXPECT_TRUE(png.has_phys);
    EXPECT_EQ(png.phys_x, 32u);
    EXPECT_EQ(png.phys_y, 64u);
    EXPECT_FALSE(png.has_bkgd);

    // iCCP: a name, NUL, method 0 and the profile in one zlib stream.
    const PngChunk &iccp = *walk.find("iCCP");
    const size_t name_end = std::find(iccp.data.begin(), iccp.data.end(), 0) - iccp.data.begin();
    ASSERT_LT(name_end + 1, iccp.data.size());
    EXPECT_EQ(iccp.data[name_end + 1], 0);
    std::vector<uint8_t> inflated(profile.size() + 16);
    uLongf length = uLongf(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &length, &iccp.data[name_end + 2], uLong(iccp.data.size() - name_end - 2)), Z_OK);
    inflated.resize(length);
    EXPECT_EQ(inflated, profile);

    // The other application extensions, unchanged and in file order: XMP, the profile that is not
    // RGB, the unknown one. The loop extension is the acTL's play count.
    std::vector<std::string> gifx;
    for (const PngChunk &chunk : walk.chunks)
        if (chunk.type == "gIFx") gifx.push_back(text_of(chunk).substr(0, 11));
    EXPECT_EQ(gifx, (std::vector<std::string>{"XMP DataXMP", "ICCRGBG1012", "ZZZZZZZZ123"}));

    std::vector<png_reader::TextChunk> texts;
    for (const PngChunk &chunk : walk.chunks)
        if (chunk.type == "tEXt" || chunk.type == "zTXt") texts.push_back(png_reader::decode_text_chunk(chunk));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].key, "Software");
    EXPECT_EQ(texts[1].key + ":" + texts[1].text, "Comment:before");
    EXPECT_EQ(texts[2].key + ":" + texts[2].text, "Comment:" + std::string(600, 'c'));
    EXPECT_TRUE(texts[2].compressed);
    EXPECT_EQ(texts[3].key + ":" + texts[3].text, "Comment:after");

    options.software_chunk = 0;
    options.histogram_chunk = 0;
    EXPECT_EQ(png_reader::walk_chunks(convert(gif, options).png).types(),
              "IHDR acTL iCCP PLTE tRNS pHYs gIFx gIFx gIFx tEXt fcTL IDAT zTXt fcTL fdAT tEXt IEND");
}

// Both animated writers name what stopped them: the animated PNG and the whole frames (the first
// frame's file), into memory or a full device.
TEST(AnimatedWriters, FailuresAreNamed) {
    enum class Way { animated_png, whole_frame };
    const std::vector<uint8_t> sprite = animation_named("moving sprite").gif;
    // No picture: a screen of 0 x 0 and a first image without pixels.
    const std::vector<uint8_t> empty =
        GifWriter().header().screen(0, 0, {{1, 2, 3}}).image(0, 0, {}).image(1, 1, {0}).image(1, 1, {0}).trailer().bytes();
    struct Case {
        const char *name;
        Way way;
        const std::vector<uint8_t> &gif;
        int64_t budget;
        bool full;  // the output is /dev/full
        PngWriteStatus status;
        int error;
    };
    const Case cases[] = {
        // The canvases alone (12 x 8, four bytes a pixel, three of them for the colours' count) do not fit.
        {"canvases over the budget", Way::animated_png, sprite, 3 * 12 * 8 * 4, false, PngWriteStatus::over_budget, 0},
        {"within the budget", Way::animated_png, sprite, int64_t(1) << 22, false, PngWriteStatus::written, 0},
        {"no picture", Way::animated_png, empty, int64_t(1) << 30, false, PngWriteStatus::empty_canvas, 0},
        {"no picture", Way::whole_frame, empty, 0, false, PngWriteStatus::empty_canvas, 0},
        {"a full device", Way::animated_png, sprite, int64_t(1) << 30, true, PngWriteStatus::stream_failed, ENOSPC},
        {"a full device", Way::whole_frame, sprite, 0, true, PngWriteStatus::stream_failed, ENOSPC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.way == Way::animated_png ? ", animated PNG" : ", whole frame"));
        GifFile file(ReadOptions{});
        FILE *in = fmemopen(const_cast<uint8_t *>(c.gif.data()), c.gif.size(), "rb");
        ASSERT_GT(read_gif(file, in).images, 0);
        std::fclose(in);
        char *buffer = nullptr;
        size_t size = 0;
        FILE *out = c.full ? std::fopen("/dev/full", "wb") : open_memstream(&buffer, &size);
        ASSERT_NE(out, nullptr);
        PngWriteResult result;
        if (c.way == Way::animated_png) {
            result = write_apng(file.screen, file.block_head.next, {}, c.budget, out, nullptr);
        } else {
            FrameSource source(file.screen, file.block_head.next);
            std::vector<CanvasPixel> picture;
            if (source.width() <= 0 || source.height() <= 0) {
                result.status = PngWriteStatus::empty_canvas;
            } else {
                ASSERT_TRUE(source.take(0, picture));
                result = write_frame_png({picture.data(), source.width(), source.height()}, source.chunks(0), {}, out);
            }
        }
        std::fclose(out);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, c.error);
        if (c.status == PngWriteStatus::over_budget) {
            EXPECT_EQ(size, 0u) << "refused before anything is written";
        }
        std::free(buffer);
    }
}

// Helpers that run at once on other threads, late (after the call returned) or never: the same bytes.
class TestExecutor : public ImageExecutor {
public:
    enum class Mode { threads, late, never };
    explicit TestExecutor(Mode mode) : m_mode(mode) {}
    ~TestExecutor() override { join(); }
    unsigned helpers() const override { return 3; }
    void run(std::function<void()> task) override {
        if (m_mode == Mode::threads) m_threads.emplace_back(std::move(task));
        if (m_mode == Mode::late) m_late.push_back(std::move(task));
    }
    void join() {
        for (std::thread &thread : m_threads) thread.join();
        m_threads.clear();
        for (std::function<void()> &task : m_late) task();
        m_late.clear();
    }

private:
    Mode m_mode;
    std::vector<std::thread> m_threads;
    std::vector<std::function<void()>> m_late;
};

TEST(AnimatedPng, HelpersThatRunAtOnceLateOrNeverGiveTheSameBytes) {
    // Frames large enough to take a while to compress, so that the helpers are still at work.
    std::vector<Rgb> colours;
    for (int i = 0; i < 256; ++i) colours.push_back({uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)});
    GifWriter gif;
    gif.header().screen(200, 150, colours).netscape_loop(0);
    uint32_t state = 1;
    for (int k = 0; k < 12; ++k) {
        std::vector<uint8_t> pixels(200 * 150);
        for (uint8_t &p : pixels) p = uint8_t((state = state * 1103515245u + 12345u) >> 24);
        gif.graphic_control(-1, 3, k % 4).image(200, 150, pixels);
    }
    const std::vector<uint8_t> bytes = gif.trailer().bytes();
    const std::vector<uint8_t> alone = convert(bytes).png;
    ASSERT_FALSE(alone.empty());
    for (TestExecutor::Mode mode : {TestExecutor::Mode::threads, TestExecutor::Mode::late, TestExecutor::Mode::never}) {
        TestExecutor executor(mode);
        const apng_test::Converted converted = convert(bytes, {}, &executor);
        executor.join();  // late tasks run now and must find nothing to do
        EXPECT_EQ(converted.result.status, PngWriteStatus::written);
        EXPECT_TRUE(converted.png == alone) << int(mode);
    }
}

}  // namespace

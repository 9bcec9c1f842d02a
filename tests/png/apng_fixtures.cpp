#include "apng_fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "applications.h"
#include "frame_source.h"
#include "frame_writer.h"
#include "gif.h"
#include "gif_writer.h"

namespace apng_test {

using gif_writer::GifWriter;
using gif_writer::LzwOptions;
using gif_writer::Rgb;

namespace {

// Eight plain colours: red, green, blue, yellow, cyan, magenta, white, black.
const std::vector<Rgb> kColours = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                                   {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0}};

std::vector<uint8_t> pixels_of(int width, int height, const std::function<int(int, int)> &index) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint8_t(index(x, y)));
    return pixels;
}

GifWriter::Image image_at(int left, int top, int width, int height, const std::function<int(int, int)> &index) {
    GifWriter::Image image;
    image.left = uint16_t(left);
    image.top = uint16_t(top);
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    image.pixels = pixels_of(width, height, index);
    return image;
}

int checker(int x, int y) { return (x + y) % 2; }

// Five frames whose second and third have the disposal given: what they leave shows in the frames after.
Animation disposal(int method) {
    GifWriter gif;
    gif.header().screen(8, 6, kColours).netscape_loop(0);
    gif.graphic_control(-1, 10, 0).image(image_at(0, 0, 8, 6, checker));
    gif.graphic_control(7, 10, method).image(image_at(2, 1, 4, 3, [](int x, int y) { return (x + 2 * y) % 3 == 0 ? 7 : 2; }));
    gif.graphic_control(-1, 10, method).image(image_at(4, 3, 3, 2, [](int, int) { return 3; }));
    gif.graphic_control(-1, 10, 0).image(image_at(0, 0, 2, 2, [](int, int) { return 4; }));
    gif.graphic_control(7, 10, 0).image(image_at(3, 2, 3, 3, [](int x, int) { return x == 1 ? 7 : 5; }));
    return {"disposal " + std::to_string(method), gif.trailer().bytes(), 5, 0};
}

Animation loops(const std::string &name, const std::function<void(GifWriter &)> &before,
                const std::function<void(GifWriter &)> &after, uint32_t plays) {
    GifWriter gif;
    gif.header().screen(2, 1, kColours);
    before(gif);
    gif.graphic_control(-1, 5, 0).image(2, 1, {0, 1});
    gif.graphic_control(-1, 5, 0).image(2, 1, {1, 0});
    after(gif);
    return {name, gif.trailer().bytes(), 2, plays};
}

// count colours shown over two frames, all opaque or with pixels the first frame leaves transparent
// (a column beside it). Colour k is the word k (red k % 256, green k / 256): the lowest colours of
// all, so that a key colour sought from the lowest up must pass every one of them.
Animation colours_at_the_edge(int count, bool transparent) {
    const int in_table = std::min(count, 256);
    std::vector<Rgb> table;
    for (int k = 0; k < in_table; ++k) table.push_back({uint8_t(k % 256), uint8_t(k / 256), 0});
    GifWriter gif;
    gif.header().screen(transparent ? 17 : 16, 16, table).netscape_loop(0);
    gif.graphic_control(-1, 10, 0).image(image_at(0, 0, 16, 16, [in_table](int x, int y) { return (16 * y + x) % in_table; }));
    // The second frame shows the colours past the global table's 256 from a local one.
    GifWriter::Image second = image_at(5, 5, 1, 1, [](int, int) { return 0; });
    for (int k = 256; k < count; ++k) second.local_map.push_back({uint8_t(k % 256), uint8_t(k / 256), 0});
    if (second.local_map.empty()) second.pixels = {uint8_t(in_table - 1)};
    gif.graphic_control(-1, 10, 0).image(second);
    return {std::to_string(count) + " colours" + (transparent ? " and transparency" : ""), gif.trailer().bytes(), 2, 0};
}

// 256 colours of their own for frame k: no two frames share one.
std::vector<Rgb> own_colours(int k) {
    std::vector<Rgb> colours;
    for (int i = 0; i < 256; ++i) colours.push_back({uint8_t(i), uint8_t(40 * k + 1), uint8_t(255 - i)});
    return colours;
}

std::vector<Animation> make_animations() {
    std::vector<Animation> all;
    for (int method = 0; method < 8; ++method) all.push_back(disposal(method));

    {  // transparency over the transparent canvas and over earlier frames
        GifWriter gif;
        gif.header().screen(6, 4, kColours);
        gif.graphic_control(7, 3, 0).image(image_at(1, 1, 3, 2, [](int x, int y) { return x == y ? 7 : 1; }));
        gif.graphic_control(7, 3, 2).image(image_at(0, 0, 6, 4, [](int x, int y) { return (x * y) % 4 == 0 ? 7 : 2; }));
        gif.graphic_control(0, 3, 0).image(image_at(2, 0, 3, 4, [](int x, int y) { return (x + y) % 3; }));
        gif.graphic_control(-1, 3, 0).image(image_at(5, 3, 1, 1, [](int, int) { return 6; }));
        all.push_back({"transparency", gif.trailer().bytes(), 4, 1});
    }
    {  // frames partly and wholly outside the screen
        GifWriter gif;
        gif.header().screen(6, 4, kColours).netscape_loop(0);
        gif.graphic_control(-1, 4, 0).image(image_at(0, 0, 6, 4, checker));
        gif.graphic_control(-1, 4, 2).image(image_at(4, 2, 4, 4, [](int, int) { return 2; }));
        gif.graphic_control(-1, 4, 0).image(image_at(10, 10, 2, 2, [](int, int) { return 3; }));
        gif.graphic_control(-1, 4, 3).image(image_at(5, 0, 3, 1, [](int, int) { return 4; }));
        gif.graphic_control(-1, 4, 0).image(image_at(0, 3, 1, 1, [](int, int) { return 5; }));
        all.push_back({"offsets out of the screen", gif.trailer().bytes(), 5, 0});
    }
    {  // a first frame that reaches past the screen makes the canvas larger
        GifWriter gif;
        gif.header().screen(3, 2, kColours);
        gif.graphic_control(-1, 4, 0).image(image_at(1, 1, 4, 3, [](int x, int y) { return (x + y) % 4; }));
        gif.graphic_control(-1, 4, 2).image(image_at(3, 2, 3, 3, [](int, int) { return 5; }));
        gif.graphic_control(-1, 4, 0).image(image_at(0, 0, 2, 2, [](int, int) { return 6; }));
        all.push_back({"first frame larger than the screen", gif.trailer().bytes(), 3, 1});
    }
    {  // a screen of 0 x 0: the first frame makes the canvas
        GifWriter gif;
        gif.header().screen(0, 0, kColours);
        gif.graphic_control(-1, 4, 0).image(image_at(1, 1, 3, 2, [](int x, int) { return x; }));
        gif.graphic_control(-1, 4, 0).image(image_at(2, 2, 2, 2, [](int, int) { return 4; }));
        gif.graphic_control(-1, 4, 0).image(image_at(5, 5, 1, 1, [](int, int) { return 5; }));
        all.push_back({"empty screen", gif.trailer().bytes(), 3, 1});
    }
    {  // local colour tables with 768 colours in all: RGB with a key colour for the transparent pixels
        GifWriter gif;
        gif.header().screen(16, 16).netscape_loop(0);
        for (int k = 0; k < 3; ++k) {
            GifWriter::Image image = image_at(k == 2 ? 4 : 0, k == 2 ? 4 : 0, k == 2 ? 8 : 16, k == 2 ? 8 : 16,
                                              [k](int x, int y) { return (x * 16 + y + 37 * k) % 256; });
            image.local_map = own_colours(k);
            gif.graphic_control(k == 1 ? 5 : -1, 6, k == 2 ? 2 : 0).image(image);
        }
        gif.graphic_control(-1, 6, 0).image(image_at(0, 0, 2, 2, [](int x, int) { return x; }));
        all.push_back({"local palettes over 256 colours", gif.trailer().bytes(), 4, 0});
    }
    {  // local colour tables whose colours fit one palette
        GifWriter gif;
        gif.header().screen(8, 8);
        for (int k = 0; k < 3; ++k) {
            GifWriter::Image image = image_at(0, 0, 8, 8, [k](int x, int y) { return (x * 8 + y + k) % 64; });
            for (int i = 0; i < 64; ++i) image.local_map.push_back({uint8_t(4 * i), uint8_t(16 * k), 9});
            gif.graphic_control(-1, 6, 0).image(image);
        }
        all.push_back({"local palettes that fit one", gif.trailer().bytes(), 3, 1});
    }
    {  // interlaced images of heights that leave passes empty or short
        GifWriter gif;
        gif.header().screen(7, 11, kColours).netscape_loop(2);
        GifWriter::Image first = image_at(0, 0, 7, 11, [](int x, int y) { return (x + 3 * y) % 7; });
        first.pixels = gif_writer::interlace(first.pixels, 7, 11);
        first.interlaced = true;
        gif.graphic_control(-1, 8, 0).image(first);
        GifWriter::Image second = image_at(1, 2, 5, 9, [](int x, int y) { return y % 3 == 0 ? 7 : x; });
        second.pixels = gif_writer::interlace(second.pixels, 5, 9);
        second.interlaced = true;
        gif.graphic_control(7, 8, 0).image(second);
        GifWriter::Image third = image_at(2, 4, 3, 3, [](int x, int y) { return x * y; });
        third.pixels = gif_writer::interlace(third.pixels, 3, 3);
        third.interlaced = true;
        gif.graphic_control(-1, 8, 0).image(third);
        all.push_back({"interlaced", gif.trailer().bytes(), 3, 3});
    }
    {  // delays 0 and 1 (browsers keep both as given), and the longest
        GifWriter gif;
        gif.header().screen(2, 1, kColours);
        const uint16_t delays[] = {0, 1, 2, 10, 100, 65535};
        int k = 0;
        for (uint16_t delay : delays) {
            gif.graphic_control(-1, delay, 0).image(2, 1, {uint8_t(k % 8), uint8_t((k + 1) % 8)});
            ++k;
        }
        all.push_back({"delays", gif.trailer().bytes(), 6, 1});
    }
    auto nothing = [](GifWriter &) {};
    all.push_back(loops("no loop extension", nothing, nothing, 1));
    all.push_back(loops("loop count 0", [](GifWriter &g) { g.netscape_loop(0); }, nothing, 0));
    all.push_back(loops("loop count 1", [](GifWriter &g) { g.netscape_loop(1); }, nothing, 2));
    all.push_back(loops("loop count 7", [](GifWriter &g) { g.netscape_loop(7); }, nothing, 8));
    all.push_back(loops("ANIMEXTS loop count 3", [](GifWriter &g) { g.application("ANIMEXTS1.0", {{1, 3, 0}}); },
                        nothing, 4));
    all.push_back(loops("two loop extensions", [](GifWriter &g) { g.netscape_loop(3).netscape_loop(7); }, nothing, 8));
    all.push_back(loops("loop extension after the images", nothing, [](GifWriter &g) { g.netscape_loop(2); }, 3));
    {  // images without pixels are frames too, showing what the disposal before them left
        GifWriter gif;
        gif.header().screen(3, 2, kColours).netscape_loop(0);
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 3, 2, checker));
        gif.graphic_control(-1, 7, 0).image(0, 0, {});
        gif.graphic_control(-1, 5, 2).image(image_at(1, 0, 2, 2, [](int, int) { return 2; }));
        gif.graphic_control(-1, 9, 0).image(image_at(0, 0, 3, 0, [](int, int) { return 0; }));
        gif.graphic_control(-1, 5, 0).image(image_at(0, 1, 1, 1, [](int, int) { return 3; }));
        all.push_back({"images without pixels", gif.trailer().bytes(), 5, 0});
    }
    {  // frames that change nothing, whole or in part
        GifWriter gif;
        gif.header().screen(4, 4, kColours);
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 4, 4, checker));
        gif.graphic_control(-1, 6, 0).image(image_at(0, 0, 4, 4, checker));
        gif.graphic_control(-1, 7, 0).image(image_at(1, 1, 1, 1, [](int, int) { return 0; }));
        gif.graphic_control(6, 8, 0).image(image_at(0, 0, 4, 4, [](int, int) { return 6; }));
        gif.graphic_control(-1, 9, 0).image(image_at(2, 0, 2, 1, [](int, int) { return 2; }));
        all.push_back({"unchanged frames", gif.trailer().bytes(), 5, 1});
    }
    {  // a sprite moving over a background, cleared and restored: the dispose operations at work
        GifWriter gif;
        gif.header().screen(12, 8, kColours).netscape_loop(0);
        gif.graphic_control(-1, 4, 0).image(image_at(0, 0, 12, 8, [](int x, int y) { return (x / 3 + y / 2) % 2 + 2; }));
        for (int k = 0; k < 8; ++k) {
            const int method = k < 3 ? 3 : k < 6 ? 2 : 1;
            gif.graphic_control(7, 4, method)
                .image(image_at(k, k % 5, 3, 3, [k](int x, int y) { return (x + y + k) % 4 == 0 ? 7 : (k % 2) * 4 + 1; }));
        }
        all.push_back({"moving sprite", gif.trailer().bytes(), 9, 0});
    }
    // One palette holds 256 entries: 255 and 256 colours fit it, with the transparent entry where one
    // is needed; 256 colours and transparency, or 257 colours, are RGB with a key colour none shows.
    for (int count : {255, 256, 257})
        for (bool transparent : {false, true}) all.push_back(colours_at_the_edge(count, transparent));
    {  // a frame's rectangle cleared by its disposal, the frame after it drawn elsewhere (so the
       // cleared area lies outside the next frame's rectangle), then a frame that gives the cleared
       // area back its old pixels: a viewer shows it transparent before that frame, not the sprite
        GifWriter gif;
        gif.header().screen(16, 8, kColours).netscape_loop(0);
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 16, 8, [](int x, int y) { return (x / 2 + y / 2) % 2; }));
        const auto sprite = [](int x, int y) { return (x + y) % 3 + 2; };
        gif.graphic_control(-1, 5, 2).image(image_at(1, 1, 6, 6, sprite));
        gif.graphic_control(-1, 5, 3).image(image_at(13, 1, 2, 2, [](int, int) { return 6; }));
        gif.graphic_control(-1, 5, 0).image(image_at(1, 1, 6, 6, sprite));
        gif.graphic_control(-1, 5, 2).image(image_at(13, 5, 2, 2, [](int, int) { return 7; }));
        gif.graphic_control(-1, 5, 0).image(image_at(9, 1, 2, 2, [](int, int) { return 5; }));
        all.push_back({"cleared area outside the next frame", gif.trailer().bytes(), 6, 0});
    }
    {  // one pixel turns transparent (the screen is cleared, then drawn again but for that pixel) and
       // one far from it changes: every other pixel of the rectangle stays, a noise that a frame
       // drawn OVER the old one would leave out, but OVER would leave the pixel as it was
        const auto noise = [](int x, int y) { return int((uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) % 5); };
        GifWriter gif;
        gif.header().screen(16, 16, kColours).netscape_loop(0);
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 16, 16, noise));
        gif.graphic_control(-1, 5, 2).image(image_at(0, 0, 16, 16, [&](int x, int y) { return x == 15 && y == 15 ? 5 : noise(x, y); }));
        gif.graphic_control(7, 5, 0).image(image_at(0, 0, 16, 16, [&](int x, int y) {
            return x == 0 && y == 0 ? 7 : x == 15 && y == 15 ? 6 : noise(x, y);
        }));
        all.push_back({"a pixel turns transparent among unchanged ones", gif.trailer().bytes(), 3, 0});
    }
    {  // images without a graphic control after images with one: no delay, no disposal and no
       // transparent index of their own
        GifWriter gif;
        gif.header().screen(6, 4, kColours).netscape_loop(0);
        gif.graphic_control(-1, 20, 0).image(image_at(0, 0, 6, 4, checker));
        gif.graphic_control(3, 30, 2).image(image_at(1, 1, 3, 2, [](int x, int) { return x == 1 ? 3 : 4; }));
        gif.image(image_at(2, 0, 3, 3, [](int x, int y) { return x == y ? 3 : 5; }));
        gif.graphic_control(-1, 10, 0).image(image_at(5, 3, 1, 1, [](int, int) { return 6; }));
        gif.image(image_at(0, 2, 2, 2, [](int, int) { return 3; }));
        all.push_back({"images without a graphic control after one with it", gif.trailer().bytes(), 5, 0});
    }
    {  // a whole second picture, then a corner given the first picture's pixels back: restoring what
       // the viewer held before the second picture would redo the corner in one pixel, and lose the
       // rest of the second picture, which the corner's change does not reach
        GifWriter gif;
        gif.header().screen(8, 8, kColours).netscape_loop(0);
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 8, 8, checker));
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 8, 8, [](int x, int y) { return (x / 2 + y) % 3 + 2; }));
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 2, 2, checker));
        all.push_back({"a corner shows the first picture again", gif.trailer().bytes(), 3, 0});
    }
    {  // no global colour table: images without a local one take the default colour map
        GifWriter gif;
        gif.header().screen_packed(3, 3, 0x07);  // no table; 256 colours for the images without one
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 3, 3, [](int x, int y) { return x + 3 * y; }));
        gif.graphic_control(-1, 5, 0).image(image_at(1, 1, 2, 2, [](int x, int y) { return 200 + x + y; }));
        all.push_back({"default colour map", gif.trailer().bytes(), 2, 1});
    }
    {  // the last image's data breaks off and the file ends: the reader completes it with index 0,
       // its transparent index, so the earlier frame shows through as in a browser
        GifWriter gif;
        gif.header().screen(6, 4, kColours).netscape_loop(0);
        gif.graphic_control(-1, 5, 0).image(image_at(0, 0, 6, 4, checker));
        LzwOptions cut;
        cut.end_code = false;
        cut.truncate_at = 6;
        gif.graphic_control(0, 5, 0).image(6, 4, pixels_of(6, 4, [](int x, int y) { return (x * y) % 5 + 1; }), cut);
        all.push_back({"damaged last frame", gif.bytes(), 2, 0});
    }
    return all;
}

}  // namespace

const std::vector<Animation> &animations() {
    static const std::vector<Animation> all = make_animations();
    return all;
}

Converted convert(const std::vector<uint8_t> &gif, const PngWriteOptions &options, ImageExecutor *executor,
                  int64_t budget) {
    Converted converted;
    ReadOptions read;
    read.recover_damaged = 1;
    GifFile file(read);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    const ReadResult read_result = read_gif(file, in);
    converted.images = read_result.usable ? read_result.images : -1;
    std::fclose(in);
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    converted.result = write_apng(file.screen, file.block_head.next, options, budget, out, executor);
    std::fclose(out);
    converted.png.assign(buffer, buffer + size);
    std::free(buffer);
    return converted;
}

namespace {

// What writer writes into memory.
std::vector<uint8_t> written_bytes(const std::function<PngWriteResult(FILE *)> &writer, PngWriteStatus *status) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    *status = writer(out).status;
    std::fclose(out);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

}  // namespace

WholeFrames whole_frames(const std::vector<uint8_t> &gif, const PngWriteOptions &options) {
    WholeFrames frames;
    ReadOptions read;
    read.recover_damaged = 1;
    GifFile file(read);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    const ReadResult read_result = read_gif(file, in);
    std::fclose(in);
    if (!read_result.usable || read_result.images <= 0) {
        frames.status = PngWriteStatus::no_pixels;
        return frames;
    }
    if (images_with_pixels(file.block_head.next) < 2) {
        // The one image with pixels, with the blocks from the one before it on, as the GIF stores it.
        GifBlock *group_start = file.block_head.next;
        for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
            if (block->type != kGifImage) continue;
            if (block->image != nullptr && block->image->width > 0 && block->image->height > 0) {
                PngWriteStatus status = PngWriteStatus::written;
                frames.files.push_back(written_bytes(
                    [&](FILE *out) { return write_png_image(file.screen, group_start, block, options, out, 1); },
                    &status));
                frames.status = status;
                return frames;
            }
            group_start = block->next;
        }
        frames.status = PngWriteStatus::no_pixels;
        return frames;
    }
    FrameSource source(file.screen, file.block_head.next);
    if (source.width() <= 0 || source.height() <= 0) {
        frames.status = PngWriteStatus::empty_canvas;
        return frames;
    }
    for (size_t k = 0; k < source.frames(); ++k) {
        std::vector<CanvasPixel> picture;
        if (!source.take(k, picture)) {
            frames.status = PngWriteStatus::out_of_memory;
            return frames;
        }
        PngWriteStatus status = PngWriteStatus::written;
        frames.files.push_back(written_bytes(
            [&](FILE *out) {
                return write_frame_png({picture.data(), source.width(), source.height()}, source.chunks(k), options,
                                       out);
            },
            &status));
        if (status != PngWriteStatus::written) {
            frames.status = status;
            return frames;
        }
    }
    return frames;
}

std::vector<uint8_t> icc_profile(size_t size, const char *colour_space) {
    std::vector<uint8_t> profile(size, 0);
    auto put = [&profile](size_t at, uint32_t value) {
        for (int k = 0; k < 4; ++k) profile[at + size_t(k)] = uint8_t(value >> (24 - 8 * k));
    };
    put(0, uint32_t(size));
    put(8, 0x02100000);  // version 2.1
    std::copy_n("mntr", 4, profile.begin() + 12);
    std::copy_n(colour_space, 4, profile.begin() + 16);
    std::copy_n("XYZ ", 4, profile.begin() + 20);
    std::copy_n("acsp", 4, profile.begin() + 36);
    put(68, 0x0000F6D6);  // the D50 illuminant
    put(72, 0x00010000);
    put(76, 0x0000D32D);
    return profile;
}

std::vector<std::vector<uint8_t>> sub_blocks_of(const std::vector<uint8_t> &data) {
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t at = 0; at < data.size(); at += 255)
        blocks.emplace_back(data.begin() + long(at), data.begin() + long(std::min(data.size(), at + 255)));
    return blocks;
}

std::vector<uint8_t> metadata_animation() {
    GifWriter::Image offset;
    offset.left = 1;
    offset.top = 1;
    offset.width = 1;
    offset.height = 1;
    offset.pixels = {0};
    return GifWriter()
        .header()
        .screen(2, 2, {{255, 0, 0}, {0, 0, 255}, {0, 0, 0}}, 1, 17)
        .comment("before")
        .netscape_loop(4)
        .application("ICCRGBG1012", sub_blocks_of(icc_profile(600, "RGB ")))
        .application("XMP DataXMP", {{'<', 'x', '/', '>'}})
        .graphic_control(-1, 7, 2)
        .image(2, 2, {0, 1, 1, 0})
        .comment(std::string(600, 'c'))
        .application("ICCRGBG1012", sub_blocks_of(icc_profile(300, "GRAY")))
        .graphic_control(-1, 9, 0)
        .image(offset)
        .comment("after")
        .application("ZZZZZZZZ123", {{1, 2, 3}})
        .trailer()
        .bytes();
}

}  // namespace apng_test

/*
 * Locates images in a GIF by walking its block structure, then builds damaged files from the
 * offsets, either by truncating the bytes or by splicing in image data with one code altered
 * before packing. The spans from images_of lead damaged_copies to its cuts and to the images it
 * encodes anew through with_code. That encoding uses the writer's default options, so code
 * positions refer to it and not to the codes stored in the file. The fixtures take another path:
 * one small animation is written with a chosen image's data swapped, and cut offsets come from
 * running images_of on the undamaged one.
 */
#include "damaged_gifs.h"

#include <algorithm>
#include <functional>

#include "gif_writer.h"

namespace damaged_gifs {

namespace {

// Skips the sub-blocks at at (up to and past their terminator); false when the file ends first.
bool skip_sub_blocks(const Bytes &gif, size_t &at, std::vector<SubBlock> *blocks = nullptr) {
    while (at < gif.size()) {
        const size_t length = gif[at];
        if (length == 0) {
            ++at;
            return true;
        }
        // The payload must fit in the file. Blocks recorded before a failure stay in the list, so
        // a caller has to discard it on false.
        if (at + 1 + length > gif.size()) return false;
        if (blocks != nullptr) blocks->push_back({at, length});
        at += 1 + length;
    }
    return false;
}

// The codes of pixels as the writer encodes them at min_code_size (leading clear, clear when the
// table is full, end code).
std::vector<uint16_t> codes_of(const Bytes &pixels, int32_t min_code_size) {
    return gif_writer::lzw_codes(pixels, min_code_size, gif_writer::LzwOptions{});
}

}  // namespace

std::vector<ImageSpan> images_of(const Bytes &gif) {
    std::vector<ImageSpan> images;
    if (gif.size() < 13 || gif[0] != 'G' || gif[1] != 'I' || gif[2] != 'F') return {};
    size_t at = 13;
    // The screen's size bits count the colours also without a global table, as the reader takes them.
    const int32_t global_colours = 2 << (gif[10] & 7);
    // Three bytes an entry: size bits of 1 give 2 << 1 = 4 colours, so 12 bytes to step over.
    if (gif[10] & 0x80) at += size_t(3 * global_colours);
    while (at < gif.size()) {
        const uint8_t introducer = gif[at];
        if (introducer == 0x3B) return images;
        if (introducer == 0x21) {
            // Past the introducer and the label; what follows in an extension is a plain sub-block
            // chain, whatever its label.
            at += 2;
            if (!skip_sub_blocks(gif, at)) return {};
            continue;
        }
        // The descriptor is 10 bytes with its separator, so this test also covers the reads up to
        // at + 9.
        if (introducer != 0x2C || at + 10 > gif.size()) return {};
        ImageSpan image;
        image.descriptor = at;
        image.left = gif[at + 1] | gif[at + 2] << 8;
        image.top = gif[at + 3] | gif[at + 4] << 8;
        image.width = gif[at + 5] | gif[at + 6] << 8;
        image.height = gif[at + 7] | gif[at + 8] << 8;
        const uint8_t packed = gif[at + 9];
        image.colour_count = global_colours;
        at += 10;
        if (packed & 0x80) {
            image.colour_count = 2 << (packed & 7);
            at += size_t(3 * image.colour_count);
        }
        // A local table may have moved at past the end, so it is tested again before the code size
        // byte is read.
        if (at >= gif.size()) return {};
        image.data = at;
        image.min_code_size = gif[at++];
        if (!skip_sub_blocks(gif, at, &image.sub_blocks)) return {};
        image.end = at;
        images.push_back(image);
    }
    // Running out of bytes without a trailer discards the images already found.
    return {};
}

Bytes cut(const Bytes &gif, size_t keep) { return Bytes(gif.begin(), gif.begin() + long(std::min(keep, gif.size()))); }

Bytes with_code(const Bytes &gif, const ImageSpan &image, const Bytes &pixels, size_t code_at, int32_t code) {
    std::vector<uint16_t> codes = codes_of(pixels, image.min_code_size);
    // Entry 0 is the leading clear, hence the 1. Later clears count as codes too. A code_at past
    // the end leaves the sequence unchanged.
    if (1 + code_at < codes.size()) codes[1 + code_at] = uint16_t(code);
    Bytes data = {uint8_t(image.min_code_size)};
    // Widths are worked out again from the altered sequence, and a code too wide for its place is
    // cut to fit, so callers must choose one that fits.
    const Bytes blocks = gif_writer::sub_blocks(gif_writer::pack_codes(codes, image.min_code_size));
    data.insert(data.end(), blocks.begin(), blocks.end());
    Bytes out(gif.begin(), gif.begin() + long(image.data));
    out.insert(out.end(), data.begin(), data.end());
    // image.end lies after the old terminator, and sub_blocks has already written a new one.
    out.insert(out.end(), gif.begin() + long(image.end), gif.end());
    return out;
}

// With a minimum code size of 3, clear is 8: a table of 4 colours gives 4, a full table of 8 gives
// 10. Both fit the 4 bits of a first code.
int32_t bad_first_code(const ImageSpan &image) {
    const int32_t clear = 1 << image.min_code_size;
    return image.colour_count < clear ? image.colour_count : clear + 2;
}

bool beyond_table_code(const ImageSpan &image, const Bytes &pixels, size_t *code_at, int32_t *code) {
    const std::vector<uint16_t> codes = codes_of(pixels, image.min_code_size);
    const int32_t clear = 1 << image.min_code_size;
    // The decoder's table and code width as it reads each code.
    int32_t next = clear + 2, limit = 2 * clear;
    // The first code after a clear adds no table entry, so it must not advance next.
    bool first = true;
    const size_t middle = codes.size() / 2;
    // Starts after the leading clear, whose effect the initial values already hold. That is also
    // why the result is k - 1, the numbering with_code expects.
    for (size_t k = 1; k < codes.size(); ++k) {
        const int32_t c = codes[k];
        if (c == clear) {
            next = clear + 2;
            limit = 2 * clear;
            first = true;
            continue;
        }
        if (c == clear + 1) break;
        // A code of this width can name next + 1.
        if (k >= middle && !first && next + 1 < std::min(limit, 4096)) {
            *code_at = k - 1;
            *code = next + 1;
            return true;
        }
        if (first) {
            first = false;
        } else if (next < 4096) {
            // The width grows once next reaches limit, up to 12 bits. For minimum code size 2,
            // next starts at 6 with limit 8; at 8 the limit becomes 16.
            ++next;
            if (next >= limit && limit < 4096) limit *= 2;
        }
    }
    return false;
}

std::vector<DamagedCopy> damaged_copies(const Bytes &gif, const std::vector<Bytes> &pixels) {
    const std::vector<ImageSpan> images = images_of(gif);
    std::vector<DamagedCopy> copies;
    if (images.empty() || pixels.size() != images.size()) return copies;
    // The first image, and the last of two or more.
    std::vector<size_t> damaged = {0};
    // A single image is not added twice.
    if (images.size() >= 2) damaged.push_back(images.size() - 1);
    for (size_t k : damaged) {
        const ImageSpan &image = images[k];
        const std::string which = k == 0 ? "the first image" : "a later image";
        const int32_t number = int32_t(k + 1);
        if (image.sub_blocks.empty()) continue;
        auto add_cut = [&](const std::string &kind, size_t keep) {
            copies.push_back({"cut " + kind + " of " + which, number, cut(gif, keep)});
        };
        const SubBlock &first = image.sub_blocks.front();
        add_cut("before the minimum code size", image.data);
        add_cut("after the first sub-block's length", first.at + 1);
        // Half the payload, but at least one byte: a length of 255 keeps 127, a length of 1 keeps
        // that one byte.
        add_cut("in the first sub-block", first.at + 1 + std::max<size_t>(1, first.length / 2));
        if (image.sub_blocks.size() >= 2) {
            // The third sub-block, or the second when there are only two.
            const SubBlock &later = image.sub_blocks[std::min<size_t>(2, image.sub_blocks.size() - 1)];
            add_cut("at a later sub-block's start", later.at);
            add_cut("in a later sub-block", later.at + 1 + std::max<size_t>(1, later.length / 2));
        }
        size_t code_at = 0;
        int32_t code = 0;
        if (beyond_table_code(image, pixels[k], &code_at, &code))
            copies.push_back({"code beyond the string table in " + which, number,
                              with_code(gif, image, pixels[k], code_at, code)});
    }
    if (images.size() >= 3) {
        // Three images give index 1, four give index 2.
        const size_t k = images.size() / 2;
        copies.push_back({"bad code at the first pixel of a middle image", int32_t(k + 1),
                          with_code(gif, images[k], pixels[k], 0, bad_first_code(images[k]))});
    }
    return copies;
}

namespace {

struct Placed {
    uint16_t left, top, width, height;
};
const Placed kPlaces[kFixtureImages] = {{0, 0, 40, 20}, {4, 2, 8, 4}, {20, 8, 8, 4}, {30, 14, 8, 4}};

// The animation with image (from 1) written by write instead (its descriptor is written first).
Bytes animation_with(int32_t image, const std::function<void(gif_writer::GifWriter &)> &write) {
    gif_writer::GifWriter gif;
    gif.header().screen(40, 20, gif_writer::grey_map(4)).netscape_loop(0);
    gif_writer::LzwOptions one_a_byte;
    // Four colours would fit in 2 bits; 3 leaves indices 4 to 7 encodable yet past the table.
    // Codes are then 4 bits wide, so a clear and its pixel fill one byte.
    one_a_byte.min_code_size = 3;
    one_a_byte.clear_every = 1;
    for (int32_t k = 1; k <= kFixtureImages; ++k) {
        const Placed &at = kPlaces[k - 1];
        gif.graphic_control(-1, 10, 1);
        gif.descriptor(at.left, at.top, at.width, at.height);
        if (k == image)
            write(gif);
        else
            gif.image_data(fixture_pixels(k), one_a_byte);
    }
    return gif.trailer().bytes();
}

// Image data of pixels coded a pixel a byte, pixel at replaced by value.
std::function<void(gif_writer::GifWriter &)> with_pixel(int32_t image, size_t at, uint8_t value) {
    // Captures by value, because the returned function runs after the parameters are gone.
    return [=](gif_writer::GifWriter &gif) {
        Bytes pixels = fixture_pixels(image);
        pixels[at] = value;
        gif_writer::LzwOptions one_a_byte;
        one_a_byte.min_code_size = 3;
        one_a_byte.clear_every = 1;
        gif.image_data(pixels, one_a_byte);
    };
}

}  // namespace

Bytes fixture_pixels(int32_t image) {
    const Placed &at = kPlaces[image - 1];
    Bytes pixels;
    for (int32_t y = 0; y < at.height; ++y)
        for (int32_t x = 0; x < at.width; ++x) pixels.push_back(uint8_t((image == 1 ? 3 * x + y : x + 2 * y + image) % 4));
    return pixels;
}

Bytes fixture_animation() {
    // No image has number 0, so the empty writer is never called.
    return animation_with(0, [](gif_writer::GifWriter &) {});
}

std::vector<Fixture> damaged_fixtures() {
    const Bytes whole = fixture_animation();
    const std::vector<ImageSpan> images = images_of(whole);
    // The file up to n bytes into the data of image (from 1).
    auto cut_in = [&](int32_t image, size_t n) {
        const ImageSpan &span = images[size_t(image - 1)];
        size_t at = span.data + 1;
        // n counts payload bytes only, so the length bytes are stepped over. For 637 in image 1,
        // two blocks of 255 leave 127 to keep in the third.
        for (const SubBlock &block : span.sub_blocks) {
            if (n <= block.length) return cut(whole, block.at + 1 + n);
            n -= block.length;
            at = block.at + 1 + block.length;
        }
        return cut(whole, at);
    };
    std::vector<Fixture> fixtures;
    fixtures.push_back({"cut in the first sub-block of image 1", cut_in(1, 100), 1, 100, false, true});
    fixtures.push_back({"cut in the middle of image 1's third sub-block", cut_in(1, 2 * 255 + 127), 1, 2 * 255 + 127,
                        false, true});
    fixtures.push_back({"cut in the first sub-block of image 3", cut_in(3, 20), 3, 20, false, true});
    fixtures.push_back({"cut after image 3's descriptor", cut(whole, images[2].data), 3, 0, false, true});
    // Clear, 1, then 11 past entry 10 (the one being made): read as 10, the pixels 1 1; then a clear
    // before each of the other pixels.
    std::vector<uint16_t> beyond = {8, 1, 11};
    const Bytes second = fixture_pixels(2);
    // Starts at 3 because codes 1 and 11 already stand for three pixels; the 29 left bring the
    // image to 32.
    for (size_t k = 3; k < second.size(); ++k) beyond.insert(beyond.end(), {8, second[k]});
    // The end code, one above the clear code 8.
    beyond.push_back(9);
    fixtures.push_back({"a code beyond the string table in image 2",
                        animation_with(2, [&](gif_writer::GifWriter &gif) { gif.image_codes(3, beyond); }), 2, 32,
                        false, false});
    // Index 5 is past the 4-entry table but still below the clear code 8, so it is read as a
    // pixel.
    fixtures.push_back({"a bad index at the first pixel of image 3", animation_with(3, with_pixel(3, 0, 5)), 3, -1,
                        true, false});
    fixtures.push_back({"a bad index in the last image, then the trailer", animation_with(4, with_pixel(4, 10, 5)), 4,
                        10, true, false});
    return fixtures;
}

}  // namespace damaged_gifs

#include "damaged_gifs.h"

#include <algorithm>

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
    if (gif[10] & 0x80) at += size_t(3 * global_colours);
    while (at < gif.size()) {
        const uint8_t introducer = gif[at];
        if (introducer == 0x3B) return images;
        if (introducer == 0x21) {
            at += 2;
            if (!skip_sub_blocks(gif, at)) return {};
            continue;
        }
        if (introducer != 0x2C || at + 10 > gif.size()) return {};
        ImageSpan image;
        image.descriptor = at;
        image.width = gif[at + 5] | gif[at + 6] << 8;
        image.height = gif[at + 7] | gif[at + 8] << 8;
        const uint8_t packed = gif[at + 9];
        image.colour_count = global_colours;
        at += 10;
        if (packed & 0x80) {
            image.colour_count = 2 << (packed & 7);
            at += size_t(3 * image.colour_count);
        }
        if (at >= gif.size()) return {};
        image.data = at;
        image.min_code_size = gif[at++];
        if (!skip_sub_blocks(gif, at, &image.sub_blocks)) return {};
        image.end = at;
        images.push_back(image);
    }
    return {};
}

Bytes cut(const Bytes &gif, size_t keep) { return Bytes(gif.begin(), gif.begin() + long(std::min(keep, gif.size()))); }

Bytes with_code(const Bytes &gif, const ImageSpan &image, const Bytes &pixels, size_t code_at, int32_t code) {
    std::vector<uint16_t> codes = codes_of(pixels, image.min_code_size);
    if (1 + code_at < codes.size()) codes[1 + code_at] = uint16_t(code);
    Bytes data = {uint8_t(image.min_code_size)};
    const Bytes blocks = gif_writer::sub_blocks(gif_writer::pack_codes(codes, image.min_code_size));
    data.insert(data.end(), blocks.begin(), blocks.end());
    Bytes out(gif.begin(), gif.begin() + long(image.data));
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), gif.begin() + long(image.end), gif.end());
    return out;
}

int32_t bad_first_code(const ImageSpan &image) {
    const int32_t clear = 1 << image.min_code_size;
    return image.colour_count < clear ? image.colour_count : clear + 2;
}

bool beyond_table_code(const ImageSpan &image, const Bytes &pixels, size_t *code_at, int32_t *code) {
    const std::vector<uint16_t> codes = codes_of(pixels, image.min_code_size);
    const int32_t clear = 1 << image.min_code_size;
    // The decoder's table and code width as it reads each code.
    int32_t next = clear + 2, limit = 2 * clear;
    bool first = true;
    const size_t middle = codes.size() / 2;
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
        add_cut("in the first sub-block", first.at + 1 + std::max<size_t>(1, first.length / 2));
        if (image.sub_blocks.size() >= 2) {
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
        const size_t k = images.size() / 2;
        copies.push_back({"bad code at the first pixel of a middle image", int32_t(k + 1),
                          with_code(gif, images[k], pixels[k], 0, bad_first_code(images[k]))});
    }
    return copies;
}

}  // namespace damaged_gifs

/*
 * Builds GIF data by appending pieces to one byte vector in the order of the calls; nothing checks
 * that the sequence makes a valid file. Pixels pass through three steps: lzw_codes() turns them
 * into codes, pack_codes() gives each code its bit width, and sub_blocks() adds the length bytes.
 * The first two steps each count table entries on their own, so both must get the same
 * min_code_size. The builder methods return the writer itself, so that calls can be chained.
 */
#include "gif_writer.h"

#include <algorithm>
#include <cassert>

namespace gif_writer {

namespace {

// Size bits of a colour table holding count entries: 2 << bits >= count.
int table_bits(size_t count) {
    // Five entries give 2, as 2 << 2 = 8 is the first size that holds them. The result stops at 7,
    // the largest value of the three-bit field, which stands for 256 entries.
    int bits = 0;
    while ((size_t(2) << bits) < count && bits < 7) ++bits;
    return bits;
}

// Low byte first, as GIF stores its numbers: 300 goes out as 0x2C, 0x01.
void put_u16(std::vector<uint8_t> &out, uint16_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// Writes exactly the given number of entries: a shorter map is filled up with black, a longer one
// is cut.
void put_table(std::vector<uint8_t> &out, const std::vector<Rgb> &map, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        Rgb c = i < map.size() ? map[i] : Rgb{0, 0, 0};
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

// Encoder's string table: (prefix code, pixel) -> code, emptied at each clear by moving to a new
// generation instead of wiping 1M entries.
struct StringTable {
    std::vector<uint16_t> code = std::vector<uint16_t>(4096 * 256);
    std::vector<uint32_t> generation = std::vector<uint32_t>(4096 * 256, 0);
    // Starts above the zeros in generation, so a new table is empty even before the first clear().
    uint32_t current = 1;
    void clear() { ++current; }
    int find(int prefix, int pixel) const {
        // The pixel takes the low 8 bits and the prefix the bits above, so a prefix below 4096
        // stays inside the 4096 * 256 slots.
        size_t key = size_t(prefix) << 8 | size_t(pixel);
        // A slot written before the last clear() has an older generation and counts as absent,
        // whatever code it still holds.
        return generation[key] == current ? code[key] : -1;
    }
    void add(int prefix, int pixel, int value) {
        size_t key = size_t(prefix) << 8 | size_t(pixel);
        generation[key] = current;
        code[key] = uint16_t(value);
    }
};

}  // namespace

std::vector<Rgb> grey_map(int count) {
    std::vector<Rgb> map;
    for (int i = 0; i < count; ++i) {
        // grey_map(4) gives 0, 85, 170 and 255. A count of 1 takes the other branch, since count -
        // 1 would divide by zero.
        auto level = uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
        map.push_back({level, level, level});
    }
    return map;
}

int default_min_code_size(const std::vector<uint8_t> &pixels) {
    int top = pixels.empty() ? 0 : *std::max_element(pixels.begin(), pixels.end());
    // The search starts at 2, the smallest size GIF uses, even for one or two colours. A highest
    // index of 4 gives 3, because 1 << 2 is not above it.
    int size = 2;
    while ((1 << size) <= top) ++size;
    return size;
}

// Extends the current string while the table knows it, and emits its code once the next pixel
// makes it new. With size 2 (clear 4, end 5, first free code 6), pixels 0 0 0 0 give 4, 0, 6, 0,
// 5: the first 0 goes out and "0 0" becomes 6, which then covers the next two pixels, and the last
// 0 is flushed after the loop.
std::vector<uint16_t> lzw_codes(const std::vector<uint8_t> &pixels, int min_code_size, const LzwOptions &options) {
    assert(min_code_size >= 1 && min_code_size <= 11);
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    std::vector<uint16_t> codes;
    if (options.leading_clear) codes.push_back(uint16_t(clear));
    if (!pixels.empty()) {
        // Kept between calls because it is large; each thread has its own. The clear() that
        // follows is what drops the strings of the previous image.
        static thread_local StringTable table;
        table.clear();
        int next = clear + 2;
        int data_codes = 0;
        // Masked so that a pixel cannot collide with the clear or end code: with size 2, index 5
        // becomes 1.
        int string = pixels[0] & (clear - 1);
        for (size_t i = 1; i < pixels.size(); ++i) {
            int pixel = pixels[i] & (clear - 1);
            int found = table.find(string, pixel);
            if (found >= 0) {
                string = found;
                continue;
            }
            codes.push_back(uint16_t(string));
            ++data_codes;
            // At 4096 the 12-bit codes are used up and adding stops. Unless a clear follows, the
            // strings already known go on being used.
            if (next < 4096) table.add(string, pixel, next++);
            // data_codes counts over the whole image and does not restart at a clear.
            if ((options.clear_every > 0 && data_codes % options.clear_every == 0) ||
                (next == 4096 && options.clear_when_full)) {
                codes.push_back(uint16_t(clear));
                table.clear();
                next = clear + 2;
            }
            // The pixel that broke the string has not been emitted yet, so it starts the next one,
            // also after a clear.
            string = pixel;
        }
        codes.push_back(uint16_t(string));
    }
    if (options.end_code) codes.push_back(uint16_t(end));
    return codes;
}

// Follows the table of a decoder, not that of the encoder. Codes 4, 0, 6, 0, 5 with size 2 go out
// in 3, 3, 3, 3 and 4 bits and make the bytes 0x84, 0x51: the second 0 brings next to 8, the
// limit, so the end code is one bit wider.
std::vector<uint8_t> pack_codes(const std::vector<uint16_t> &codes, int min_code_size) {
    // Sizes of 12 and more have no valid stream; their codes are written 12 bits wide.
    const int clear = min_code_size >= 12 ? 4096 : 1 << min_code_size;
    const int end = clear + 1;
    const int start_width = std::min(min_code_size + 1, 12);
    int width = start_width;
    int next = clear + 2;
    int limit = 2 * clear;
    bool first = true;  // the stream starts as if after a clear code
    std::vector<uint8_t> out;
    uint64_t bits = 0;
    int held = 0;
    for (uint16_t code : codes) {
        // The mask keeps a code that is too wide from spilling into its neighbours. At most 7 bits
        // are left over from before, so 12 more fit easily.
        bits |= uint64_t(code & ((1u << width) - 1)) << held;
        held += width;
        while (held >= 8) {
            out.push_back(uint8_t(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
        if (code == clear) {
            width = start_width;
            next = clear + 2;
            limit = 2 * clear;
            first = true;
        } else if (first) {
            // A decoder has no previous string at the first code after a clear, so it adds no
            // entry and next stays put. Counting here would widen the codes one too early.
            first = false;
        } else if (code != end && next < 4096) {
            ++next;
            // The width stops at 12 bits: once limit is 4096 it no longer grows, though next may
            // still reach 4096.
            if (next >= limit && limit < 4096) {
                ++width;
                limit *= 2;
            }
        }
    }
    // The last bits go out in a byte of their own, with zeros above them.
    if (held > 0) out.push_back(uint8_t(bits & 0xFF));
    return out;
}

std::vector<uint8_t> sub_blocks(const std::vector<uint8_t> &data, size_t size, bool terminator) {
    // A size of 0 would never advance the loop, and 256 would wrap the length byte to 0, which
    // readers take as the terminator.
    assert(size >= 1 && size <= 255);
    std::vector<uint8_t> out;
    // 300 bytes become blocks of 255 and 45. Empty data gives no block at all, just the terminator
    // if asked for.
    for (size_t at = 0; at < data.size(); at += size) {
        size_t n = std::min(size, data.size() - at);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    if (terminator) out.push_back(0);
    return out;
}

std::vector<uint8_t> interlace(const std::vector<uint8_t> &display_rows, int width, int height) {
    // Four passes over the rows: a height of 8 gives the order 0, 4, 2, 6, 1, 3, 5, 7. Passes that
    // start below the image add nothing.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    std::vector<uint8_t> out;
    for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < height; row += kStep[pass])
            out.insert(out.end(), display_rows.begin() + long(row) * width,
                       display_rows.begin() + long(row + 1) * width);
    return out;
}

GifWriter &GifWriter::header(const std::string &version) {
    out_.insert(out_.end(), {'G', 'I', 'F'});
    out_.insert(out_.end(), version.begin(), version.end());
    return *this;
}

GifWriter &GifWriter::screen(uint16_t width, uint16_t height, const std::vector<Rgb> &global_map,
                             uint8_t background, uint8_t aspect) {
    if (global_map.empty()) return screen_packed(width, height, 0, background, aspect);
    int bits = table_bits(global_map.size());
    // 0x80 announces the table, 0x70 sets the colour resolution field to its maximum, and the low
    // bits give the table size. Five colours give 0xF2 and a table of 8 entries, so the size
    // passed to put_table() must come from the same bits.
    screen_packed(width, height, uint8_t(0x80 | 0x70 | bits), background, aspect);
    put_table(out_, global_map, size_t(2) << bits);
    return *this;
}

// If packed announces a table, the caller has to append it next, for example with colour_table().
GifWriter &GifWriter::screen_packed(uint16_t width, uint16_t height, uint8_t packed, uint8_t background,
                                    uint8_t aspect) {
    put_u16(out_, width);
    put_u16(out_, height);
    out_.push_back(packed);
    out_.push_back(background);
    out_.push_back(aspect);
    return *this;
}

GifWriter &GifWriter::colour_table(const std::vector<Rgb> &map) {
    put_table(out_, map, map.size());
    return *this;
}

GifWriter &GifWriter::image(uint16_t width, uint16_t height, const std::vector<uint8_t> &pixels,
                            const LzwOptions &lzw) {
    Image frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = pixels;
    frame.lzw = lzw;
    return image(frame);
}

GifWriter &GifWriter::image(const Image &image) {
    // Sets just the flag. The pixels are not rearranged here, so the caller passes them through
    // interlace() first.
    uint8_t packed = image.interlaced ? 0x40 : 0;
    int bits = 0;
    if (!image.local_map.empty()) {
        bits = table_bits(image.local_map.size());
        packed |= uint8_t(0x80 | bits);
    }
    descriptor(image.left, image.top, image.width, image.height, packed);
    if (!image.local_map.empty()) put_table(out_, image.local_map, size_t(2) << bits);
    return image_data(image.pixels, image.lzw);
}

GifWriter &GifWriter::descriptor(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t packed) {
    out_.push_back(0x2C);
    put_u16(out_, left);
    put_u16(out_, top);
    put_u16(out_, width);
    put_u16(out_, height);
    out_.push_back(packed);
    return *this;
}

GifWriter &GifWriter::image_data(const std::vector<uint8_t> &pixels, const LzwOptions &lzw) {
    // Any negative size asks for the default. An explicit one must be 1 to 11, as lzw_codes()
    // requires; image_codes() is the way to write other sizes.
    int size = lzw.min_code_size >= 0 ? lzw.min_code_size : default_min_code_size(pixels);
    out_.push_back(uint8_t(size));
    std::vector<uint8_t> data = pack_codes(lzw_codes(pixels, size, lzw), size);
    // Cut before the split into sub-blocks, so the length bytes still match the data and only the
    // code stream ends early.
    if (lzw.truncate_at >= 0 && size_t(lzw.truncate_at) < data.size()) data.resize(size_t(lzw.truncate_at));
    std::vector<uint8_t> blocks = sub_blocks(data, lzw.sub_block_size, lzw.terminator);
    out_.insert(out_.end(), blocks.begin(), blocks.end());
    return *this;
}

GifWriter &GifWriter::image_codes(int min_code_size, const std::vector<uint16_t> &codes, size_t sub_block_size,
                                  bool terminator) {
    out_.push_back(uint8_t(min_code_size));
    std::vector<uint8_t> blocks = sub_blocks(pack_codes(codes, min_code_size), sub_block_size, terminator);
    out_.insert(out_.end(), blocks.begin(), blocks.end());
    return *this;
}

GifWriter &GifWriter::graphic_control(int transparent, uint16_t delay, int disposal, bool user_input) {
    // The sign of transparent decides the flag, since 0 is a valid index. Disposal 2 with
    // transparent index 1 packs to 2 << 2 | 1 = 9.
    uint8_t packed = uint8_t((disposal & 7) << 2 | (user_input ? 2 : 0) | (transparent >= 0 ? 1 : 0));
    return extension(0xF9, {{packed, uint8_t(delay & 0xFF), uint8_t(delay >> 8),
                             uint8_t(transparent >= 0 ? transparent : 0)}});
}

GifWriter &GifWriter::comment(const std::string &text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    out_.push_back(0x21);
    out_.push_back(0xFE);
    // Goes through sub_blocks() because extension() does not split and accepts at most 255 bytes
    // per block.
    std::vector<uint8_t> blocks = sub_blocks(data);
    out_.insert(out_.end(), blocks.begin(), blocks.end());
    return *this;
}

GifWriter &GifWriter::comment_blocks(const std::vector<std::string> &blocks) {
    std::vector<std::vector<uint8_t>> raw_blocks;
    for (const std::string &b : blocks) raw_blocks.emplace_back(b.begin(), b.end());
    return extension(0xFE, raw_blocks);
}

GifWriter &GifWriter::application(const std::string &id_and_auth, const std::vector<std::vector<uint8_t>> &data) {
    std::vector<std::vector<uint8_t>> blocks{std::vector<uint8_t>(id_and_auth.begin(), id_and_auth.end())};
    blocks.insert(blocks.end(), data.begin(), data.end());
    return extension(0xFF, blocks);
}

GifWriter &GifWriter::netscape_loop(uint16_t count) {
    // The count follows a leading 1, low byte first: 300 gives 1, 44, 1.
    return application("NETSCAPE2.0", {{1, uint8_t(count & 0xFF), uint8_t(count >> 8)}});
}

GifWriter &GifWriter::plain_text(const std::string &text) {
    std::vector<std::vector<uint8_t>> blocks{{0, 0, 0, 0, 64, 0, 16, 0, 8, 16, 1, 0}};
    // The text is split here for the same reason as in comment(); an empty text leaves the header
    // block alone.
    for (size_t at = 0; at < text.size(); at += 255)
        blocks.emplace_back(text.begin() + long(at), text.begin() + long(std::min(text.size(), at + 255)));
    return extension(0x01, blocks);
}

GifWriter &GifWriter::extension(uint8_t label, const std::vector<std::vector<uint8_t>> &blocks, bool terminator) {
    out_.push_back(0x21);
    out_.push_back(label);
    for (const auto &b : blocks) {
        assert(b.size() <= 255);
        // An empty block writes a 0 here, which a reader takes as the end of the extension, so
        // blocks after it are read as something else.
        out_.push_back(uint8_t(b.size()));
        out_.insert(out_.end(), b.begin(), b.end());
    }
    if (terminator) out_.push_back(0);
    return *this;
}

GifWriter &GifWriter::trailer() { return byte(0x3B); }

GifWriter &GifWriter::raw(const std::vector<uint8_t> &bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifWriter &GifWriter::byte(uint8_t value) {
    out_.push_back(value);
    return *this;
}

}  // namespace gif_writer

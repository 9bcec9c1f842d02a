// The LZW image decoder: data sub-blocks, the code reader, the string table and read_image.
//
// Codes are packed least significant bit first and may straddle sub-blocks. The code reader keeps
// the last two bytes of the previous sub-block in front of the next one, so a code of up to 12 bits
// is always read from one contiguous buffer:
//
//   sub-block A: ... [a254][a255]          sub-block B: [b1][b2] ...
//   code_buffer:     [a254][a255][b1][b2] ...   bit_pos moves back by (8 x A's length)
//
// Example, minimum code size 2: the bytes 0x8C 0x55 hold clear (4), 1, 6, 2 and end (5); the end code
// is 4 bits wide because the table has reached 8 entries by then. Read each byte from the right:
//   0x8C = 10 001 100   ->  100 = 4, 001 = 1, then "10", the low bits of 6
//   0x55 = 0101 010 1   ->  "1", the top bit of 6, then 010 = 2, 0101 = 5
// The pixels are 1, 1 1, 2: code 6 is the entry being made (previous string plus its first pixel).
#include "gif.h"
#include "lzw_state.h"

#include <cstring>

namespace {

constexpr int32_t kTableSize = 4096;   // codes are at most 12 bits
constexpr int32_t kStackSize = 8192;   // bounds the expansion of a broken (cyclic) table
constexpr int32_t kMaxCodeWidth = 12;

// Hot paths take the thread_local records by reference once: each access of a thread_local in
// position-independent code is a call otherwise.

int32_t sub_block(LzwDecoder &d, FILE *stream, uint8_t *buffer) {
    int length = getc_unlocked(stream);
    if (length == EOF) return -1;
    d.last_sub_block_empty = length == 0;
    if (length == 0) return 0;
    if (fread_unlocked(buffer, 1, size_t(length), stream) != size_t(length)) return -1;
    return length;
}

void skip_sub_blocks(LzwDecoder &d, FILE *stream) {
    uint8_t scratch[255];
    while (sub_block(d, stream, scratch) > 0) {
    }
}

void start(LzwDecoder &d, int32_t min_code_size) {
    d.min_code_size = min_code_size;
    // Any value of 4096 or more marks a size of 12 or more; next_index refuses it.
    d.clear_code = min_code_size >= 0 && min_code_size < 12 ? int32_t(1) << min_code_size : kTableSize;
    d.end_code = d.clear_code + 1;
    d.code_width = min_code_size + 1;
    d.next_code = d.clear_code + 2;
    d.width_limit = 2 * d.clear_code;
    d.stack_count = 0;
    d.fresh = true;
    d.buffer_bytes = 2;
    d.bit_pos = 0;
    d.bit_end = 0;
    d.data_ended = false;
}

// Brings the next sub-block behind the two carried bytes. 0 ok, -1 the data is exhausted.
inline int32_t refill(LzwDecoder &d, FILE *stream) {
    if (d.data_ended) return -1;
    d.code_buffer[0] = d.code_buffer[d.buffer_bytes - 2];
    d.code_buffer[1] = d.code_buffer[d.buffer_bytes - 1];
    int32_t n = sub_block(d, stream, d.code_buffer + 2);
    if (n == 0) d.data_ended = true;
    if (n < 0) return -1;
    d.bit_pos = d.bit_pos - d.bit_end + 16;
    d.buffer_bytes = 2 + n;
    d.bit_end = 8 * (2 + n);
    return 0;
}

inline int32_t read_code(LzwDecoder &d, FILE *stream, int32_t width) {
    if (d.fresh) {
        d.fresh = false;
        return d.clear_code;
    }
    if (d.bit_pos + width >= d.bit_end) {
        if (refill(d, stream) < 0) return -1;
        // A code can outrun a short sub-block (12 bits after a 1-byte one): read on until it is whole.
        // At most 12 bits are ever pending, so the two carried bytes still hold them all.
        while (d.bit_pos + width > d.bit_end) {
            if (d.data_ended) {  // cut off by the terminator: the incomplete code is dropped, and so is
                d.bit_pos = d.bit_end;  // anything a narrower request could still take from it
                return -1;
            }
            if (refill(d, stream) < 0) return -1;
        }
    }
    const uint8_t *at = d.code_buffer + (d.bit_pos >> 3);
    uint32_t bits = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
    int32_t code = int32_t((bits >> (d.bit_pos & 7)) & ((uint32_t(1) << width) - 1));
    d.bit_pos += width;
    return code;
}

void reset_table(LzwDecoder &d) {
    for (int32_t i = 0; i < d.clear_code; ++i) {
        d.prefix[i] = 0;
        d.suffix[i] = uint16_t(i);
    }
    std::memset(d.prefix + d.clear_code, 0, sizeof(d.prefix[0]) * size_t(kTableSize - d.clear_code));
    std::memset(d.suffix + d.clear_code, 0, sizeof(d.suffix[0]) * size_t(kTableSize - d.clear_code));
}

// Table growth after a data code: the entry for the previous string plus first_index.
inline void add_entry(LzwDecoder &d) {
    if (d.next_code >= kTableSize) return;  // full: nothing changes until a clear code
    d.prefix[d.next_code] = uint16_t(d.old_code);
    d.suffix[d.next_code] = uint16_t(d.first_index);
    ++d.next_code;
    if (d.next_code >= d.width_limit && d.width_limit < kTableSize) {
        ++d.code_width;
        d.width_limit *= 2;
    }
}

// The pixel index that code (just read) starts, with the rest of its string left on the stack
// (which is empty on entry); see lzw_next_index.
int32_t expand(LzwDecoder &d, FILE *stream, int32_t code) {
    if (code < 0) return code;
    if (code == d.clear_code) {
        reset_table(d);
        d.code_width = d.min_code_size + 1;
        d.width_limit = 2 * d.clear_code;
        d.next_code = d.clear_code + 2;
        d.stack_count = 0;
        // Each read consumes bits, so a run of clear codes ends with the data.
        do {
            code = read_code(d, stream, d.code_width);
        } while (code == d.clear_code);
        // The first code after a clear is handed out as it stands, without a table lookup. A negative
        // result is not kept: every later read reports the end of the data as well.
        if (code >= 0) {
            d.first_index = code;
            d.old_code = code;
        }
        return code;
    }
    if (code == d.end_code) {
        if (!d.last_sub_block_empty) skip_sub_blocks(d, stream);
        return -2;
    }
    const int32_t incoming = code;
    uint16_t *stack = d.pixel_stack;
    int32_t count = d.stack_count;
    if (code >= d.next_code) {
        stack[count++] = uint16_t(d.first_index);
        code = d.old_code;
    }
    while (code >= d.clear_code) {
        stack[count++] = d.suffix[code];
        // A self-referencing entry or a cycle among entries (only broken data makes them) would
        // never reach a root code; the stack bound ends the walk.
        if (d.prefix[code] == code || count == kStackSize) {
            d.stack_count = count;
            return code;
        }
        code = d.prefix[code];
    }
    d.first_index = d.suffix[code];
    stack[count++] = uint16_t(d.first_index);
    add_entry(d);
    d.old_code = incoming;
    d.stack_count = count - 1;
    return stack[count - 1];
}

inline int32_t next_index(LzwDecoder &d, FILE *stream) {
    if (d.clear_code >= kTableSize) {  // minimum code size 12 or more: no valid stream
        d.fresh = false;
        return -2;
    }
    return expand(d, stream, read_code(d, stream, d.code_width));
}

// Decodes pixels[0..area) in stored order. true when all are decoded; false when the image breaks at
// pos, bad being the index (negative: the data ended) that broke it.
//
// The result is that of taking every pixel through lzw_next_index, but most strings are not walked
// through the table: a string that read_image has already written is copied from where it stands
// (as in LZ77). That holds for a "copyable" code, whose string is a known range of pixels:
//   - a root code (a single pixel), and an entry that the table makes while the previous string is
//     copyable: that string followed by the first pixel of the current one, which stand side by side;
//   - the code just being made (next_code) while the previous string is copyable.
// Such strings never meet a self-referencing entry or the stack bound. Every other code (clear, end,
// codes beyond next_code, entries made from a first code after a clear that is not a root) goes
// through expand(), the table walk, and makes the previous string uncopyable.
bool decode_pixels(LzwDecoder &d, FILE *stream, uint8_t *pixels, int64_t area, int32_t colour_count, int64_t &pos,
                   int32_t &bad) {
    pos = 0;
    if (area > 0 && d.clear_code >= kTableSize) {
        bad = next_index(d, stream);
        return false;
    }
    const int32_t clear_code = d.clear_code;
    const uint8_t *code_buffer = d.code_buffer;
    uint16_t *prefix = d.prefix;
    uint16_t *suffix = d.suffix;
    uint32_t *copy_from = d.copy_from;
    uint16_t *copy_length = d.copy_length;
    // The hot fields live in locals: every pixel store could alias the record otherwise. They go
    // back to the record around each call that works on it (refill, expand) and at the end.
    int32_t bit_pos = d.bit_pos, bit_end = d.bit_end, width = d.code_width, next_code = d.next_code,
            width_limit = d.width_limit, old_code = d.old_code, first_index = d.first_index;
    auto save = [&] {
        d.bit_pos = bit_pos;
        d.bit_end = bit_end;
        d.code_width = width;
        d.next_code = next_code;
        d.width_limit = width_limit;
        d.old_code = old_code;
        d.first_index = first_index;
    };
    auto load = [&] {
        bit_pos = d.bit_pos;
        bit_end = d.bit_end;
        width = d.code_width;
        next_code = d.next_code;
        width_limit = d.width_limit;
        old_code = d.old_code;
        first_index = d.first_index;
    };
    int64_t previous_at = 0;      // where the previous string starts in pixels
    int32_t previous_length = 0;  // its length; 0 when it is not copyable
    // As add_entry(); the new entry is the previous string and the current string's first pixel,
    // which follows it in pixels.
    auto add_copyable_entry = [&] {
        if (next_code >= kTableSize) return;
        copy_from[next_code] = uint32_t(previous_at);
        copy_length[next_code] = uint16_t(previous_length > 0 ? previous_length + 1 : 0);
        prefix[next_code] = uint16_t(old_code);
        suffix[next_code] = uint16_t(first_index);
        ++next_code;
        if (next_code >= width_limit && width_limit < kTableSize) {
            ++width;
            width_limit *= 2;
        }
    };
    bool complete = true;
    while (pos < area) {
        int32_t code;
        if (bit_pos + width < bit_end) {
            const uint8_t *at = code_buffer + (bit_pos >> 3);
            const uint32_t bits = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
            code = int32_t((bits >> (bit_pos & 7)) & ((uint32_t(1) << width) - 1));
            bit_pos += width;
        } else {
            save();
            code = read_code(d, stream, width);
            load();
        }
        if (code >= 0 && code < clear_code) {
            if (code >= colour_count) {
                bad = code;
                complete = false;
                break;
            }
            pixels[pos] = uint8_t(code);
            first_index = code;
            add_copyable_entry();
            old_code = code;
            previous_at = pos;
            previous_length = 1;
            ++pos;
            continue;
        }
        int64_t from = 0;
        int32_t length = 0;
        if (code > clear_code + 1 && code < next_code && copy_length[code] > 0) {
            from = copy_from[code];
            length = copy_length[code];
        } else if (code == next_code && code < kTableSize && previous_length > 0) {
            from = previous_at;  // previous string and its own first pixel: an overlapping copy
            length = previous_length + 1;
        }
        if (length > 0) {
            uint8_t *out = pixels + pos;
            const uint8_t *source = pixels + from;
            int64_t n = length;
            if (length <= 8 && from + 8 <= pos && pos + 8 <= area) {
                // Short strings dominate; 8 bytes at once. The bytes past the string lie inside the
                // image ahead of pos and are written again before anything reads them.
                std::memcpy(out, source, 8);
            } else {
                if (area - pos < n) n = area - pos;
                if (from + n <= pos)
                    std::memcpy(out, source, size_t(n));
                else
                    for (int64_t i = 0; i < n; ++i) out[i] = source[i];  // overlapping: forwards
            }
            first_index = pixels[from];
            add_copyable_entry();
            old_code = code;
            previous_at = pos;
            previous_length = length;
            pos += n;
            continue;
        }

        // Everything else takes the table walk.
        if (code == clear_code)
            std::memset(copy_length + clear_code, 0, sizeof(copy_length[0]) * size_t(kTableSize - clear_code));
        save();
        const int32_t v = expand(d, stream, code);
        previous_length = 0;
        if (v < 0 || v >= colour_count) {
            load();
            bad = v;
            complete = false;
            break;
        }
        pixels[pos++] = uint8_t(v);
        if (code == clear_code && v < clear_code) {
            previous_at = pos - 1;
            previous_length = 1;
        }
        // The rest of the string, from the stack.
        const int64_t run = area - pos < d.stack_count ? area - pos : d.stack_count;
        const uint16_t *top_entry = d.pixel_stack + d.stack_count;
        uint8_t *out = pixels + pos;
        int64_t i = 0;
        for (; i < run && top_entry[-1 - i] < colour_count; ++i) out[i] = uint8_t(top_entry[-1 - i]);
        pos += i;
        if (i < run) {
            bad = top_entry[-1 - i];
            d.stack_count -= int32_t(i + 1);
            load();
            complete = false;
            break;
        }
        d.stack_count -= int32_t(run);
        load();
    }
    save();
    return complete;
}

// Discards pixel indices until the decoder reports the end of the data.
void drain(LzwDecoder &d, FILE *stream) {
    for (;;) {
        d.stack_count = 0;  // stacked entries are indices (never negative): dropped
        if (next_index(d, stream) < 0) return;
    }
}

// Adds the pixels to histogram. Four partial counts, because runs of one colour would otherwise make
// every increment wait for the one before.
void count_pixels(const uint8_t *pixels, int64_t count, uint32_t *histogram) {
    uint32_t partial[4][256] = {};
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        ++partial[0][pixels[i]];
        ++partial[1][pixels[i + 1]];
        ++partial[2][pixels[i + 2]];
        ++partial[3][pixels[i + 3]];
    }
    for (; i < count; ++i) ++partial[0][pixels[i]];
    for (int k = 0; k < 256; ++k) histogram[k] += partial[0][k] + partial[1][k] + partial[2][k] + partial[3][k];
}

// Fills the rest of a broken image from stored position (row, column), as its kind asks.
void complete_image(uint8_t *pixels, int32_t width, int32_t height, int32_t interlaced, int32_t row,
                    int32_t column) {
    const int64_t w = width;
    if (!interlaced) {
        std::memset(pixels + row * w + column, 0, size_t((int64_t(height) - row) * w - column));
        return;
    }
    if (column > 0) {
        uint8_t *rest = pixels + row * w + column;
        if (display_row_of(height, row) % 8 == 0)
            std::memset(rest, 0, size_t(w - column));
        else
            std::memcpy(rest, nearest_row_above(width, height, row) + column, size_t(w - column));
        ++row;
    }
    for (; row < height && display_row_of(height, row) % 8 == 0; ++row) std::memset(pixels + row * w, 0, size_t(w));
    for (; row < height; ++row) std::memcpy(pixels + row * w, nearest_row_above(width, height, row), size_t(w));
}

}  // namespace

int32_t read_sub_block(FILE *stream, uint8_t *buffer) { return sub_block(lzw_decoder, stream, buffer); }

void lzw_start(int32_t min_code_size) { start(lzw_decoder, min_code_size); }

int32_t lzw_read_code(FILE *stream, int32_t width) {
    if (width < 1 || width > kMaxCodeWidth) return -1;
    return read_code(lzw_decoder, stream, width);
}

int32_t lzw_next_index(FILE *stream) {
    LzwDecoder &d = lzw_decoder;
    // The next pixel comes from the stack while it holds any; read_image follows the same rule.
    if (d.stack_count > 0) return d.pixel_stack[--d.stack_count];
    return next_index(d, stream);
}

int read_image(FILE *stream, int32_t left, int32_t top, int32_t width, int32_t height, int32_t colour_count,
               const GifColourMap colour_map, int32_t interlaced) {
    int min_code_size = getc_unlocked(stream);
    if (min_code_size == EOF) return 1;
    LzwDecoder &d = lzw_decoder;
    GifReaderState &reader = gif_reader;
    const int64_t area = int64_t(width) * int64_t(height);
    // A decompression bomb declares a huge area in a few bytes; refuse it before reserving memory.
    if (reader.pixels_held + area > gif_pixel_budget.load(std::memory_order_relaxed)) {
        skip_sub_blocks(d, stream);
        return 1;
    }
    reader.pixels_held += area;

    start(d, min_code_size);
    GifBlock *const before = current_block;
    new_image_block();
    reserve_block_data(area);
    GifBlock *block = current_block;
    GifImageInfo *info = block->image;
    info->left = left;
    info->top = top;
    info->width = width;
    info->height = height;
    info->transparent = pending_transparent;
    info->interlaced = interlaced;
    std::memcpy(info->colour_map, colour_map, sizeof(GifColourMap));

    // Pixels go straight into the reserved area, in stored order, instead of through a row buffer;
    // length counts only complete rows, as appending each finished row would.
    int64_t pos = 0;
    int32_t v = 0;
    const bool broken = !decode_pixels(d, stream, block->data, area, colour_count, pos, v);
    uint8_t *pixels = block->data;

    // Every pixel in front of pos was decoded from the data (filled-in ones come later).
    count_pixels(pixels, pos, info->histogram);
    if (!broken) {
        block->length = area;
        drain(d, stream);
    } else {
        const int32_t row = int32_t(pos / width);
        const int32_t column = int32_t(pos % width);
        block->length = int64_t(row) * width;
        // The list must never offer pixels that were not stored: a failed image leaves no block, so
        // every image block in the list is complete and the images counted equal the image blocks.
        if (pos == 0 || !recover_damaged.load(std::memory_order_relaxed)) {
            unlink_current_block(before);
            reader.pixels_held -= area;
            return 1;
        }
        complete_image(pixels, width, height, interlaced, row, column);
        block->length = area;
        if (v >= 0) drain(d, stream);
    }
    trim_block_data();
    return 0;
}

int32_t stored_row_of(int32_t height, int32_t display_row) {
    const int32_t p1 = (height + 7) / 8, p2 = (height + 3) / 8, p3 = (height + 1) / 4;
    const int32_t d = display_row;
    if (d % 8 == 0) return d / 8;
    if (d % 8 == 4) return (d - 4) / 8 + p1;
    if (d % 4 == 2) return (d - 2) / 4 + p1 + p2;
    return (d - 1) / 2 + p1 + p2 + p3;
}

int32_t display_row_of(int32_t height, int32_t stored_row) {
    const int32_t p1 = (height + 7) / 8, p2 = (height + 3) / 8, p3 = (height + 1) / 4;
    const int32_t s = stored_row;
    if (int64_t(8) * s < height) return 8 * s;
    const int32_t s1 = s - p1;
    if (int64_t(8) * s1 + 4 < height) return 8 * s1 + 4;
    const int32_t s2 = s1 - p2;
    if (int64_t(4) * s2 + 2 < height) return 4 * s2 + 2;
    return 2 * (s2 - p3) + 1;
}

uint8_t *nearest_row_above(int32_t width, int32_t height, int32_t stored_row) {
    int32_t row = display_row_of(height, stored_row) - 1;
    // Display row 0 is stored first, so the walk ends there at the latest.
    while (row > 0 && stored_row_of(height, row) >= stored_row) --row;
    return block_data_at(current_block, int64_t(stored_row_of(height, row)) * width);
}

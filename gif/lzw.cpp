// The LZW code reader and string table.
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
#include "lzw_codes.h"

#include <cstring>

namespace {

// Brings the next sub-block behind the two carried bytes; the caller asks only while the data has not
// ended. A sub-block that the end of the stream cuts short gives the bytes it holds, and is the last.
void refill(LzwDecoder &d, FILE *stream) {
    d.code_buffer[0] = d.code_buffer[d.buffer_bytes - 2];
    d.code_buffer[1] = d.code_buffer[d.buffer_bytes - 1];
    int32_t cut_length = 0;
    int32_t n = read_sub_block(stream, d.code_buffer + 2, &cut_length);
    if (n == kSubBlockCut) {
        n = cut_length;
        d.data_ended = true;
        d.stream_ended = true;
    }
    if (n == kSubBlockTerminator) d.data_ended = true;
    d.bit_pos = d.bit_pos - d.bit_end + 16;
    d.buffer_bytes = 2 + n;
    d.bit_end = 8 * (2 + n);
}

void reset_table(LzwDecoder &d) {
    for (int32_t i = 0; i < d.clear_code; ++i) {
        d.prefix[i] = 0;
        d.suffix[i] = uint16_t(i);
    }
    std::memset(d.prefix + d.clear_code, 0, sizeof(d.prefix[0]) * size_t(kLzwTableSize - d.clear_code));
    std::memset(d.suffix + d.clear_code, 0, sizeof(d.suffix[0]) * size_t(kLzwTableSize - d.clear_code));
}

// Table growth after a data code: the entry for the previous string plus first_index.
void add_entry(LzwDecoder &d) {
    if (d.next_code >= kLzwTableSize) return;  // full: nothing changes until a clear code
    d.prefix[d.next_code] = uint16_t(d.old_code);
    d.suffix[d.next_code] = uint16_t(d.first_index);
    ++d.next_code;
    if (d.next_code >= d.width_limit && d.width_limit < kLzwTableSize) {
        ++d.code_width;
        d.width_limit *= 2;
    }
}

// A code past the entry being made is not in the data of any encoder: the first one is kept, and
// decoding goes on as if it were that entry.
void note_beyond(LzwDecoder &d, int32_t code) {
    if (d.beyond_code < 0) d.beyond_code = code;
}

}  // namespace

void lzw_start(LzwDecoder &d, int32_t min_code_size) {
    d.min_code_size = min_code_size;
    // Any value of 4096 or more marks a size of 12 or more; lzw_next_code_index refuses it.
    d.clear_code = min_code_size >= 0 && min_code_size < 12 ? int32_t(1) << min_code_size : kLzwTableSize;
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
    d.stream_ended = false;
    d.beyond_code = -1;
}

int32_t lzw_code(LzwDecoder &d, FILE *stream, int32_t width) {
    if (d.fresh) {
        d.fresh = false;
        return d.clear_code;
    }
    // The next sub-block comes in once a code reaches the end of the bytes in hand, also one that ends
    // there exactly; after the last sub-block such a code is whole all the same.
    if (d.bit_pos + width >= d.bit_end && !d.data_ended) refill(d, stream);
    // A code can outrun a short sub-block (12 bits after a 1-byte one): read on until it is whole.
    // At most 12 bits are ever pending, so the two carried bytes still hold them all.
    while (d.bit_pos + width > d.bit_end) {
        if (d.data_ended) {  // cut off by the terminator or the end of the stream: the incomplete code is
            d.bit_pos = d.bit_end;  // dropped, and so is anything a narrower request could still take from it
            return kLzwDataEnded;
        }
        refill(d, stream);
    }
    return lzw_code_at(d.code_buffer, d.bit_pos, width);
}

int32_t lzw_read_code(LzwDecoder &d, FILE *stream, int32_t width) {
    if (width < 1 || width > kLzwMaxCodeWidth) return kLzwDataEnded;
    return lzw_code(d, stream, width);
}

int32_t lzw_expand(LzwDecoder &d, FILE *stream, int32_t code) {
    if (code < 0) return code;
    if (code == d.clear_code) {
        reset_table(d);
        d.code_width = d.min_code_size + 1;
        d.width_limit = 2 * d.clear_code;
        d.next_code = d.clear_code + 2;
        d.stack_count = 0;
        // Each read consumes bits, so a run of clear codes ends with the data.
        do {
            code = lzw_code(d, stream, d.code_width);
        } while (code == d.clear_code);
        // The first code after a clear is handed out as it stands, without a table lookup. A negative
        // result is not kept: every later read reports the end of the data as well.
        if (code >= 0) {
            // Only the root codes (and the clear and end codes) stand in the table after a clear.
            if (code > d.end_code) note_beyond(d, code);
            d.first_index = code;
            d.old_code = code;
        }
        return code;
    }
    if (code == d.end_code) {
        // The rest of the image's data is passed over, up to its terminator.
        if (!d.data_ended) {
            skip_sub_blocks(stream);
            d.data_ended = true;
        }
        return kLzwEndCode;
    }
    const int32_t incoming = code;
    uint16_t *stack = d.pixel_stack;
    int32_t count = d.stack_count;
    if (code >= d.next_code) {
        if (code > d.next_code) note_beyond(d, code);
        stack[count++] = uint16_t(d.first_index);
        code = d.old_code;
    }
    while (code >= d.clear_code) {
        stack[count++] = d.suffix[code];
        // A self-referencing entry or a cycle among entries (only broken data makes them) would
        // never reach a root code; the stack bound ends the walk.
        if (d.prefix[code] == code || count == kLzwStackSize) {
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

int32_t lzw_next_code_index(LzwDecoder &d, FILE *stream) {
    if (d.clear_code >= kLzwTableSize) {  // minimum code size 12 or more: no valid stream
        d.fresh = false;
        return kLzwEndCode;
    }
    return lzw_expand(d, stream, lzw_code(d, stream, d.code_width));
}

int32_t lzw_next_index(LzwDecoder &d, FILE *stream) {
    // The next pixel comes from the stack while it holds any; read_image follows the same rule.
    if (d.stack_count > 0) return d.pixel_stack[--d.stack_count];
    return lzw_next_code_index(d, stream);
}

// The code reader and string table as image assembly uses them (lzw.cpp), beside the entry points of
// gif_internal.h.
#pragma once

#include "gif_internal.h"

constexpr int32_t kLzwTableSize = 4096;  // codes are at most 12 bits
constexpr int32_t kLzwStackSize = 8192;  // bounds the expansion of a broken (cyclic) table
constexpr int32_t kLzwMaxCodeWidth = 12;

// The width-bit code at bit_pos of buffer (which holds 3 bytes from bit_pos / 8 on).
inline int32_t lzw_code_at(const uint8_t *buffer, int32_t &bit_pos, int32_t width) {
    const uint8_t *at = buffer + (bit_pos >> 3);
    const uint32_t bits = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
    const int32_t code = int32_t((bits >> (bit_pos & 7)) & ((uint32_t(1) << width) - 1));
    bit_pos += width;
    return code;
}

// The next code of width bits (the decoder's own, 1..12), reading sub-blocks as needed, or
// kLzwDataEnded. The image's first request gives a clear code without reading.
int32_t lzw_code(LzwDecoder &decoder, FILE *stream, int32_t width);
// The pixel index that code (just read) starts, with the rest of its string left on the stack (which
// is empty on entry); a clear code also reads the code after it. kLzwDataEnded or kLzwEndCode pass
// through; for broken data a code (>= clear code) stands in for the index.
int32_t lzw_expand(LzwDecoder &decoder, FILE *stream, int32_t code);
// lzw_expand of the next code, with the stack empty.
int32_t lzw_next_code_index(LzwDecoder &decoder, FILE *stream);

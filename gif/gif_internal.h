// The engine's inner entry points: the parts of the reader and the decoder that read_gif uses and
// that the tests and the fuzz target drive one by one.
#pragma once

#include "gif.h"

// ---- data sub-blocks (sub_blocks.cpp) ------------------------------------------------------------

// What read_sub_block returns besides a payload length of 1..255.
constexpr int32_t kSubBlockTerminator = 0;  // the zero-length sub-block that ends a sequence
constexpr int32_t kSubBlockCut = -1;        // the stream ended before the length byte or in the payload

// One data sub-block into buffer (>= 255 bytes): its payload length, or one of the two above. When the
// stream ends inside the payload, the bytes that were there are in buffer and their count, 0..254, in
// *cut_length (when given; 0 for every other result).
int32_t read_sub_block(FILE *stream, uint8_t *buffer, int32_t *cut_length = nullptr);
// Reads sub-blocks up to and including the terminator (or the end of the stream). true when the
// terminator was met.
bool skip_sub_blocks(FILE *stream);
// Appends the payload of every remaining sub-block to file's current block. false when memory or the
// budget ran out (the rest is left unread).
bool append_sub_blocks(GifFile &file, FILE *stream);

// ---- the stream reader (reader.cpp) --------------------------------------------------------------

// count (2..256) entries into map, entries count..255 set to 0,0,0. 0 ok, 1 the stream ended early.
int read_colour_map(FILE *stream, int32_t count, GifColourMap map);
// after the introducer and label were read. trailer: go on with the next block; otherwise how the
// reading ends.
ReadEnd read_extension(GifFile &file, FILE *stream, int label);
// the default colour map used when a file has no global colour table.
void default_colour_map(GifColourMap map);
// the comment character table (code page 437 to Latin-1, line-drawing characters as ASCII).
extern const uint8_t comment_char_table[256];

// ---- the LZW code reader and string table (lzw.cpp) ----------------------------------------------

// What the code reader and lzw_next_index return instead of a code or a pixel index (both >= 0).
constexpr int32_t kLzwDataEnded = -1;  // the data ended without an end code, or could not be read
constexpr int32_t kLzwEndCode = -2;    // the end code (and any code for a minimum code size >= 12)

void lzw_start(LzwDecoder &decoder, int32_t min_code_size);  // resets the decoder for one image
// next code of width bits (1..12; others give kLzwDataEnded), or kLzwDataEnded.
int32_t lzw_read_code(LzwDecoder &decoder, FILE *stream, int32_t width);
// The next pixel index (from the decoder's stack while it holds any), or kLzwDataEnded or kLzwEndCode.
int32_t lzw_next_index(LzwDecoder &decoder, FILE *stream);

// ---- image assembly (image.cpp) ------------------------------------------------------------------

// What became of one image.
enum class ImageResult {
    decoded,    // every pixel came from the data (an empty image, 0 pixels, too)
    completed,  // the data broke off and the rest was filled in, or a code beyond the string table was
                // decoded as the entry being made (recovery on)
    failed,     // not counted, and no pixels are kept: the reason is in file.reader (damage, refused_image,
                // out_of_memory, over_budget). An image lost to damage keeps its place as a block without
                // pixels (as an image of 0 pixels does); one refused by the budget or memory keeps none.
};

// Decodes one image into a new image block of file (a failed image: see ImageResult::failed).
ImageResult read_image(GifFile &file, FILE *stream, int32_t left, int32_t top, int32_t width, int32_t height,
                       int32_t colour_count, const GifColourMap colour_map, int32_t interlaced);
// the nearest already-stored row above stored_row in display order, in pixels (rows in stored order)
uint8_t *nearest_row_above(uint8_t *pixels, int32_t width, int32_t height, int32_t stored_row);

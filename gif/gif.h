// The GIF engine: the block list that holds one parsed GIF file, the stream reader that builds it
// and the LZW decoder that fills its image blocks.
//
// A parsed file is an ordered, singly linked list of blocks (one per image and per kept extension,
// in file order) behind `block_head`, plus one `GifScreen`. The driver points `current_block` at
// `block_head`, calls `read_gif`, walks the list and ends its life with `release_blocks`.
//
// Engine state. Everything that lives for one file (the list, the screen, the decoder, the reader's
// counters) is thread_local and defined together in engine_state.cpp: each converting thread has its
// own copy, so several files can be converted at once, one per thread, with the same results as one at
// a time. Within a thread the functions below behave as on a single process-wide instance.
// The switches (`recover_damaged`, `skip_plain_text`, `gif_pixel_budget`) are process-wide: they are
// set by the program's front end and only read here.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- records -------------------------------------------------------------------------------------

constexpr uint8_t kGifImage = 0x2C;           // image separator
constexpr uint8_t kGifGraphicControl = 0xF9;  // graphic control extension label
constexpr uint8_t kGifComment = 0xFE;         // comment extension label
constexpr uint8_t kGifApplication = 0xFF;     // application extension label

using GifColourMap = uint8_t[256][3];  // red, green, blue per palette index

// One per image block, created zero-filled.
struct GifImageInfo {
    GifColourMap colour_map;  // local table, else the screen's; entries past the table's size 0,0,0
    uint32_t histogram[256];  // pixels decoded from the data with each index (filled-in ones not counted)
    int32_t left;             // image left position, 0..65535
    int32_t top;              // image top position, 0..65535
    int32_t width;            // pixels, 0..65535
    int32_t height;           // rows, 0..65535
    int32_t transparent;      // transparent colour index 0..255, or -1
    int32_t interlaced;       // 1 when the descriptor's interlace flag is set, else 0
};

// One per kept GIF block. The payload never holds a label, a sub-block length or a terminator.
// Sizes are 64-bit: an image may hold 65535 x 65535 = 4,294,836,225 bytes.
struct GifBlock {
    GifBlock *next;       // the following block; null in the last
    uint8_t type;         // kGifImage, kGifGraphicControl, kGifComment or kGifApplication (0 in block_head)
    uint8_t *data;        // owned payload; null until the first byte is stored
    int64_t capacity;     // bytes allocated behind data
    int64_t length;       // bytes in use, 0 <= length <= capacity
    GifImageInfo *image;  // owned; image blocks only, null in all others
};

// Logical-screen values of the latest file read on this thread.
struct GifScreen {
    GifColourMap colour_map;  // global table (entries past its size 0,0,0), or the default map
    int32_t colour_count;     // 2 << (packed & 7), 2..256, also without a global table
    int32_t background;       // background index byte with a global table, else -1
    int32_t aspect;           // pixel aspect ratio byte as stored, 0..255
};

// ---- engine state (thread_local: one per converting thread; see engine_state.cpp) ---------------

extern thread_local GifBlock block_head;       // all zero; next is the first real block; never freed
extern thread_local GifBlock *current_block;   // the block being filled (reading) or visited (writing)
extern thread_local GifScreen gif_screen;      // filled by read_gif
extern thread_local int32_t pending_transparent;  // index announced by the latest graphic control, or -1

// ---- switches (process-wide, set by the front end, read by the reader) ---------------------------

// On: damaged block structure ends reading with the image count; broken image data is completed.
extern std::atomic<int32_t> recover_damaged;
// On: plain text extensions are skipped; off: one ends the reading as damage.
extern std::atomic<int32_t> skip_plain_text;

// Pixels that the images of one file may hold together. An image whose area would take the file past
// the budget fails like an image whose data yields no first pixel (not counted, no block), and reading
// goes on. 2^31 pixels refuses one 65535 x 65535 image and admits a 1000-frame 1920x1080 animation.
constexpr int64_t kDefaultPixelBudget = int64_t(1) << 31;
extern std::atomic<int64_t> gif_pixel_budget;

// ---- the allocation rule and the block operations (blocks.cpp) -----------------------------------

// size bytes of uninitialised memory; when none can be had the process ends with exit status 1.
void *checked_alloc(size_t size);
// the same for resizing; keeps the contents.
void *checked_realloc(void *memory, size_t size);

void new_block();                                      // zero-filled block linked behind current_block
void new_image_block();                                // new_block() with type kGifImage and a zero record
void reserve_block_data(int64_t needed);               // capacity of current_block >= needed (growth rule)
void append_block_data(const uint8_t *bytes, int64_t count);  // behind current_block's data
void trim_block_data();                                // current_block's buffer to exactly its length
uint8_t *block_data_at(GifBlock *block, int64_t offset);  // no bounds check
void release_blocks();                                 // frees the whole list; leaves current_block as is
// Removes current_block (the last block) and frees it; current_block becomes before, the block in
// front of it (block_head for the first). The caller names it: a walk from block_head for every failed
// image would make a file of many blocks and many failed images take quadratic time.
void unlink_current_block(GifBlock *before);

// ---- the stream reader (reader.cpp) --------------------------------------------------------------

// Parses one GIF from stream (positioned at its first byte), fills gif_screen and appends blocks behind
// current_block. Result: images decoded (0 or more), or -1 (not a GIF, or damage with recovery off).
int32_t read_gif(FILE *stream);
// count (2..256) entries into map, entries count..255 set to 0,0,0. 0 ok, 1 the stream ended early.
int read_colour_map(FILE *stream, int32_t count, GifColourMap map);
// after the introducer and label were read. 0 go on, non-zero end the reading.
int read_extension(FILE *stream, int label);
// the default colour map used when a file has no global colour table.
void default_colour_map(GifColourMap map);
// the comment character table (code page 437 to Latin-1, line-drawing characters as ASCII).
extern const uint8_t comment_char_table[256];

// ---- the LZW decoder (lzw.cpp) -------------------------------------------------------------------

// One data sub-block into buffer (>= 255 bytes): its length 1..255, 0 for the terminator, -1 when the
// stream ends before the length byte or inside the payload. Sets the decoder's last_sub_block_empty.
int32_t read_sub_block(FILE *stream, uint8_t *buffer);
// Decodes one image into a new image block. 0 decoded or completed, 1 failed (the block is removed).
int read_image(FILE *stream, int32_t left, int32_t top, int32_t width, int32_t height,
               int32_t colour_count, const GifColourMap colour_map, int32_t interlaced);
void lzw_start(int32_t min_code_size);                  // resets the decoder for one image
// next code of width bits (1..12; others give -1), or -1 when the data is exhausted or unreadable
int32_t lzw_read_code(FILE *stream, int32_t width);
// The next pixel index (>= 0; from the decoder's stack while it holds any), -1 when the data ended
// without an end code or could not be read, -2 at the end code (and for a minimum code size >= 12).
int32_t lzw_next_index(FILE *stream);

// ---- interlace row mapping -----------------------------------------------------------------------

int32_t stored_row_of(int32_t height, int32_t display_row);   // display row -> stored position
int32_t display_row_of(int32_t height, int32_t stored_row);   // stored position -> display row
// address, in current_block's data, of the nearest already-stored row above stored_row in display order
uint8_t *nearest_row_above(int32_t width, int32_t height, int32_t stored_row);

// The GIF engine: the block list that holds one parsed GIF file, the stream reader that builds it
// and the LZW decoder that fills its image blocks.
//
// A parsed file is an ordered, singly linked list of blocks (one per image and per kept extension,
// in file order) behind `block_head`, plus one `GifScreen`. Everything that lives for one file sits in
// one GifFile: the list, the screen, the transparency announced by the latest graphic control, the
// decoder and the reader's counters. The driver makes one GifFile per file, calls `read_gif`, walks
// the list and ends its life with `release_blocks` (the destructor calls it as well). Nothing here is
// shared between GifFiles, so several files can be read at once, one GifFile per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lzw_decoder.h"
#include "read_options.h"
#include "read_result.h"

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
    int32_t interlaced;       // 1 when the rows are stored in GIF interlace order, else 0
    // Pixels at the end of the stored order that the reader filled in after the data broke off (0:
    // every pixel came from the data). Frames composed as a browser shows them leave them out.
    int64_t filled;
    // A scaled image (ReadOptions::scale): each pixel read became a square of scale x scale pixels,
    // the rows are in display order (interlaced 0) and left, top, width, height and the histogram
    // are those of the scaled image; filled still counts pixels as read, in the order they were
    // stored, which interlaced_as_read gives. 0: the image as read.
    int32_t scale;
    int32_t interlaced_as_read;
};

// One per kept GIF block. The payload never holds a label, a sub-block length or a terminator.
// Sizes are 64-bit: an image may hold 65535 x 65535 = 4,294,836,225 bytes.
struct GifBlock {
    GifBlock *next;       // the following block; null in the last
    uint8_t type;         // kGifImage, kGifGraphicControl, kGifComment or kGifApplication (0 in block_head)
    uint8_t *data;        // owned payload; null until the first byte is stored
    int64_t capacity;     // bytes allocated behind data
    int64_t length;       // bytes in use, 0 <= length <= capacity
    // owned; image blocks with pixels only. Null in all others, in the block of an image of width or
    // height 0 (it has no pixels, so PNG cannot hold it) and in that of an image lost to damage (at
    // its first pixel, or at any without recovery): such a block only keeps its place. An image that
    // the reading was asked not to decode (ReadOptions::decode_up_to) has its record and no data.
    GifImageInfo *image;
};

// Logical-screen values of the file.
struct GifScreen {
    GifColourMap colour_map;  // global table (entries past its size 0,0,0), or the default map
    int32_t width;            // logical screen width from the descriptor, 0..65535
    int32_t height;           // logical screen height, 0..65535
    int32_t colour_count;     // 2 << (packed & 7), 2..256, also without a global table
    int32_t background;       // background index byte with a global table, else -1
    int32_t aspect;           // pixel aspect ratio byte as stored, 0..255
};

// One conversion's GIF state. Not copyable: current_block may point at block_head.
struct GifFile {
    explicit GifFile(const ReadOptions &read_options = ReadOptions{}) : options(read_options) {}
    ~GifFile();
    GifFile(const GifFile &) = delete;
    GifFile &operator=(const GifFile &) = delete;

    ReadOptions options;                 // the reading switches of this file
    GifBlock block_head{};               // all zero; next is the first real block; never freed
    GifBlock *current_block = &block_head;  // the block being filled (reading) or visited (writing)
    GifScreen screen{};                  // filled by read_gif
    int32_t pending_transparent = -1;    // index announced by the latest graphic control, or -1
    GifReaderState reader{};             // the reader's counters
    MemoryShare *share = nullptr;        // the memory shared with other files, or null: the budget alone
    LzwDecoder decoder{};                // the image decoder
};

// ---- the allocation rule and the block operations (blocks.cpp) -----------------------------------
//
// Running out of memory fails the one file being read, never the process: the helpers return null
// or false, the block operations also set file.reader.out_of_memory, and read_gif then ends with -1.
// The caller releases the list as for any other file.

// size bytes of uninitialised memory, or null when none can be had.
void *checked_alloc(size_t size);
// the same for resizing; keeps the contents. Null when it fails (memory is then left as it was).
void *checked_realloc(void *memory, size_t size);

// The operations below that can fail return false when memory ran out (out_of_memory set) or, for
// the first three, when the block would take the file's held records past the budget (over_budget
// set); the list is then as it was.
bool new_block(GifFile &file);         // zero-filled block linked behind current_block
bool new_image_block(GifFile &file);   // new_block() with type kGifImage and a zero record
bool reserve_block_data(GifFile &file, int64_t needed);  // capacity of current_block >= needed
bool append_block_data(GifFile &file, const uint8_t *bytes, int64_t count);  // behind current_block's data
// Counts bytes of records or extension data against the file's budget. false (over_budget set) when
// they do not fit, or (no_room set) when the memory shared with other files has no room for them now.
bool charge_record_bytes(GifFile &file, int64_t bytes);
void trim_block_data(GifFile &file);   // current_block's buffer to exactly its length
uint8_t *block_data_at(GifBlock *block, int64_t offset);  // no bounds check
void release_blocks(GifFile &file) noexcept;  // frees the whole list; leaves current_block as is
// Removes current_block (the last block) and frees it; current_block becomes before, the block in
// front of it (block_head for the first). The caller names it: a walk from block_head for every failed
// image would make a file of many blocks and many failed images take quadratic time.
void unlink_current_block(GifFile &file, GifBlock *before);

// ---- the stream reader (reader.cpp) --------------------------------------------------------------

// Parses one GIF from stream (positioned at its first byte) with file.options: fills file.screen and
// appends blocks behind file.current_block. Damage (any end other than the trailer) keeps what was read
// before it when file.options.recover_damaged is set; without recovery the file is not usable.
ReadResult read_gif(GifFile &file, FILE *stream);

// ---- interlace row mapping and scaling (image.cpp) -----------------------------------------------

int32_t stored_row_of(int32_t height, int32_t display_row);   // display row -> stored position
int32_t display_row_of(int32_t height, int32_t stored_row);   // stored position -> display row
// The pixels of row (display order) of image that came from the data (the rest were filled in after
// the data broke off), counted from the row's start: width, or fewer in the row where the data broke
// off, or 0 in the rows after it.
int64_t decoded_in_row(const GifImageInfo &image, int32_t row);

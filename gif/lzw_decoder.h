// The records that a GifFile holds for its reader and its LZW decoder. Only gif/ works on them.
#pragma once

#include <cstdint>

#include "read_result.h"

// The decoder; reset for every image by lzw_start.
struct LzwDecoder {
    int32_t min_code_size;     // the image's minimum code size byte, 0..255
    int32_t clear_code;        // 1 << min_code_size (4096 or more when the size is 12 or more)
    int32_t end_code;          // clear_code + 1
    int32_t code_width;        // bits per code now, min_code_size + 1 .. 12
    int32_t next_code;         // next free table entry, clear_code + 2 .. 4096
    int32_t width_limit;       // next_code at which code_width grows, up to 4096
    int32_t old_code;          // code read before the current one
    int32_t first_index;       // first pixel index of the string decoded last
    uint16_t prefix[4096];     // code of the string without its last pixel
    // Indices are 16-bit: with a minimum code size of 9 to 11 a root code (and so a pixel index) can
    // exceed 255, and it must reach read_image's colour-count check unchanged, not cut to a byte.
    uint16_t suffix[4096];     // last pixel index of the string
    uint16_t pixel_stack[8192];  // pixels waiting to be handed out; the top is the next pixel
    int32_t stack_count;       // entries on pixel_stack, 0..8192
    // Where read_image last wrote each code's string in the image, to copy it from there instead of
    // walking the table again; length 0 when the code must be walked (see image.cpp).
    uint32_t copy_from[4096];  // pixel offset in the image
    uint16_t copy_length[4096];  // pixels, 0 or 1..4096
    bool fresh;                // the next code request is the image's first
    bool data_ended;           // no more of the image's data: its terminator was read, or the stream ended
    bool stream_ended;         // the stream ended inside the image's data, before its terminator
    int32_t beyond_code;       // the first code read past the entry being made (decoded as that entry), or -1
    // two carried bytes, then one sub-block payload; the 2 spare bytes let a code be read as 3 bytes
    uint8_t code_buffer[2 + 255 + 2];
    int32_t buffer_bytes;      // valid bytes in code_buffer, 2 + payload length
    int32_t bit_pos;           // next unread bit of code_buffer
    int32_t bit_end;           // valid bits in code_buffer
};

// The reader's per-file counters.
struct GifReaderState {
    int32_t image_count;       // images decoded so far in this file
    int64_t pixels_held;       // width x height summed over the file's image blocks, for the budget
    // Bytes of blocks, image records and extension data the file holds. They count against the
    // pixel budget apart from the pixels, so blocks without pixels (empty images, extensions) cannot
    // take memory without bound.
    int64_t record_bytes_held;
    int32_t images_seen;       // image descriptors met so far, kept or not
    int32_t places_kept;       // images lost to damage whose place a block without pixels keeps
    int32_t refused_image;     // number (1 = the first) of the first image refused by the budget, or 0
    int64_t refused_area;      // its width x height
    int32_t over_budget;       // 1 when the records reached the budget, which ended the reading
    int32_t out_of_memory;     // 1 when memory ran out, which ends the reading
    int32_t no_room;           // 1 when the memory shared with other files had no room, which ends the reading
    ImageDamage damage;        // the first image lost, else the first completed (the budget's refusals aside)
};

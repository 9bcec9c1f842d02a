// The PNG image writer: one GIF image with the extension blocks that belong to it becomes one PNG file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gif.h"

// The four switches the converter reads, each 0 (off) or 1 (on). Process-wide: the front end fills
// them before a batch; the converting threads only read them.
struct ConversionOptions {
    int32_t interlace;        // write Adam7-interlaced PNG files
    int32_t delete_source;    // move the source GIF to the trash after its conversion
    int32_t histogram_chunk;  // write hIST for palette images
    int32_t software_chunk;   // write the "Software" text chunk
};
extern ConversionOptions conversion_options;

// Writes the PNG for image_block into output, with the chunks of the blocks from group_start through
// the image block (and, when last is 1, every block after it). Changes the image's record and pixel
// data in place. 0 written completely and flushed; 1 the PNG library reported an error or the stream
// failed (output holds a partial PNG), or the image has width or height 0 or fewer than width x height
// pixel bytes (PNG cannot hold it; nothing is written).
int write_png_image(GifBlock *group_start, GifBlock *image_block, FILE *output, int last);

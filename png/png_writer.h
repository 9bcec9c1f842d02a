// The PNG image writer: one GIF image with the extension blocks that belong to it becomes one PNG file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gif.h"
#include "png_write_options.h"

// Writes the PNG for image_block into output, with the chunks of the blocks from group_start through
// the image block (and, when last is 1, every block after it), the file's screen values and the
// writing switches of options (interlace, histogram_chunk, software_chunk). Reads nothing else, so
// images of one file may be written on several threads at once. Changes the image's record and pixel
// data in place. 0 written completely and flushed; 1 the PNG library reported an error or the stream
// failed (output holds a partial PNG), or the image has width or height 0 or fewer than width x height
// pixel bytes (PNG cannot hold it; nothing is written). Running out of memory is a failure like any
// other, with errno ENOMEM; everything the call took is released.
int write_png_image(const GifScreen &screen, GifBlock *group_start, GifBlock *image_block,
                    const PngWriteOptions &options, FILE *output, int last);

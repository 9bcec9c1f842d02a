// The PNG image writer: one GIF image with the extension blocks that belong to it becomes one PNG file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gif.h"
#include "png_write_options.h"
#include "png_write_result.h"

// Writes the PNG for image_block into output, with the chunks of the blocks from group_start through
// the image block (and, when last is 1, every block after it), the file's screen values and the
// writing switches of options. Reads nothing else, so images of one file may be written on several
// threads at once. Changes the image's record and pixel data in place. A failure other than no_pixels
// leaves a partial PNG in output. Nothing goes to the standard error stream: the library's messages
// and warnings are taken by the writer.
PngWriteResult write_png_image(const GifScreen &screen, GifBlock *group_start, GifBlock *image_block,
                               const PngWriteOptions &options, FILE *output, int last);

// The still image's PNG in the smallest mode: the picture the default writer would write, with the
// same chunks at the same places meaning the same, in fewer bytes (palette_search.h settles the
// pixels). Chunks are framed here, without libpng.
//
// What stays: every pixel's colour and transparency (a transparent pixel keeps its colour), the
// background colour of bKGD, the counts of hIST (for the entries of the new palette, where the
// output is a palette image and the histogram switch is set), pHYs, oFFs, the "Software" text and
// the chunks of the GIF's blocks (gIFg, gIFx, "Comment" text, as tEXt or zTXt as the default writes
// them) in their order about the image data. Adam7 where the interlace switch asks for it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gif.h"
#include "palette_search.h"
#include "png_write_options.h"
#include "png_writer.h"

// Where the chunks of the image's file come from.
struct StillChunks {
    int32_t aspect = 0;                     // the screen's aspect byte (pHYs)
    int32_t left = 0, top = 0;              // the image's offset (oFFs where both are above 0)
    const GifBlock *group_start = nullptr;  // the blocks from here through image_block belong to the image
    const GifBlock *image_block = nullptr;
    bool last = false;                      // and every block after image_block (the last image)
};

// Writes picture (its interlace and histogram as the options say) with chunks into output. Results:
// written, stream_failed (errno in error), library_error (a coder failed), out_of_memory.
PngWriteResult write_smallest_still(IndexedPicture picture, const StillChunks &chunks, const PngWriteOptions &options,
                                    FILE *output);

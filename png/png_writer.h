// The PNG image writer: one GIF image with the extension blocks that belong to it becomes one PNG file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "gif.h"
#include "png_write_options.h"

// What became of one image's PNG.
enum class PngWriteStatus {
    written,        // complete and flushed
    no_pixels,      // width or height 0, or fewer than width x height pixel bytes: PNG cannot hold it
                    // (nothing was written)
    library_error,  // the PNG library refused to go on (message holds its reason)
    stream_failed,  // a write to the output stream failed (error holds the system's errno)
    out_of_memory,  // everything the call took is released
    over_budget,    // (animated files) the canvases would take the file past its pixel budget
    empty_canvas,   // (animated files) the screen and the first image hold no pixels
};

struct PngWriteResult {
    PngWriteStatus status = PngWriteStatus::written;
    int error = 0;        // the errno value of stream_failed, else 0
    std::string message;  // the library's reason for library_error
};

// Writes the PNG for image_block into output, with the chunks of the blocks from group_start through
// the image block (and, when last is 1, every block after it), the file's screen values and the
// writing switches of options. Reads nothing else, so images of one file may be written on several
// threads at once. Changes the image's record and pixel data in place. A failure other than no_pixels
// leaves a partial PNG in output. Nothing goes to the standard error stream: the library's messages
// and warnings are taken by the writer.
PngWriteResult write_png_image(const GifScreen &screen, GifBlock *group_start, GifBlock *image_block,
                               const PngWriteOptions &options, FILE *output, int last);

// The whole-frame writer: one frame of an animated GIF, composed as a browser shows it at that frame
// (composer.h), written as a PNG file of its own. Everything about the encoding of one frame
// file is behind write_frame_png: the picture and its chunks go in, the PNG comes out.
//
// The pixels, in the smallest format that keeps every colour exact: a palette of the colours the
// frame shows at the smallest depth (a transparent entry only when some pixel is transparent);
// grayscale where every colour is gray and that takes no more bits (a tRNS gray level that no
// opaque pixel has for the transparent ones); else RGB, with a colour the frame does not show as
// the tRNS key where some pixel is transparent; else RGBA. The rows are filtered the way that
// compresses best and compressed with libdeflate (large frames at a faster level than in the
// animated PNG, since each holds the whole canvas).
//
// The chunks, in order: the signature; IHDR; iCCP from an RGB ICC profile of the file (then the frame
// is never grayscale, which an RGB profile cannot describe); PLTE and tRNS, or tRNS alone; hIST
// (palette frames, with the histogram switch); pHYs from the aspect byte; the "Software" text (with
// its switch); then the blocks of the frame's group in file order as the still images have them
// (gIFg from a graphic control, gIFx from an application extension other than the profile, a
// "Comment" text chunk from a comment), the image data, and for the last frame the blocks after its
// image; IEND. No oFFs and no bKGD: the frame is already composed on the canvas. Never interlaced.
#pragma once

#include <cstdint>
#include <cstdio>

#include "chunk_writer.h"
#include "composer.h"
#include "gif.h"
#include "png_write_options.h"
#include "png_writer.h"

// One frame as a viewer shows it: width x height canvas pixels, rows from the top.
struct FramePicture {
    const CanvasPixel *pixels = nullptr;
    int32_t width = 0, height = 0;  // at least 1 each
};

// Writes the PNG of picture into output. Reads nothing else, so frames may be written on several
// threads at once. Results: written, stream_failed (errno in error), library_error (the compressor
// failed), out_of_memory.
PngWriteResult write_frame_png(const FramePicture &picture, const FileChunks &chunks, const PngWriteOptions &options,
                               FILE *output);

// The most bytes write_frame_png holds at once for a picture of width x height, besides the picture.
int64_t frame_png_memory(int32_t width, int32_t height);

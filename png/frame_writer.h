// The whole-frame writer: one frame of an animated GIF, composed as a browser shows it at that frame
// (composer.h), written as a PNG file of its own. Everything about the encoding of one frame
// file is behind write_frame_png: the picture and its chunks go in, the PNG comes out.
//
// The pixels, in the smallest format that keeps every colour exact: a palette of the colours the
// frame shows at the smallest depth (a transparent entry only when some pixel is transparent);
// grayscale where every colour is gray and that takes no more bits (a tRNS gray level that no
// opaque pixel has for the transparent ones); else RGB, with a colour the frame does not show as
// the tRNS key where some pixel is transparent; else RGBA. The rows are filtered and compressed by
// the whole frames' family (encode/compressor.h). In the smallest mode the search's encoding and the
// default's are both made and the file that keep_smaller keeps goes out.
//
// The chunks are write_framed_png's (chunk_writer.h, which says their order): iCCP from an RGB ICC
// profile of the file (then the frame is never grayscale, which an RGB profile cannot describe), and
// no gIFx of it; the blocks of the frame's group as the still images have them; no oFFs and no bKGD,
// since the frame is already composed on the canvas. Never interlaced.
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

// The animated PNG writer: all the images of one GIF become one animated PNG file (acTL, fcTL, fdAT)
// whose frames are exactly what a browser shows for the GIF, frame by frame.
//
// What is written, in order: the signature; IHDR; acTL (every image block is a frame; num_plays from
// the GIF's loop extension: none 1, a count of 0 for ever, a count of N N + 1; or the plays of the
// options); iCCP from an ICC
// profile application extension; PLTE and tRNS, or tRNS with the key colour; hIST (indexed files,
// with the histogram switch); pHYs from the aspect byte; the "Software" text (with its switch); gIFx
// for each other application extension; then each frame (fcTL, and IDAT for the first, fdAT for the
// others) with the "Comment" text chunks of the comments before its image in front of it; the
// comments after the last image; IEND. The interlace switch does not apply: the frames are never
// interlaced (see the README).
//
// The pixels: every frame composed as a browser composes it (composer.h), encoded in one format
// that keeps every colour (pixel_format.h): one palette when the colours fit, else RGB with a tRNS key
// colour, else RGBA. The frames after the first hold only the rectangle that changes what a viewer
// shows, with the dispose and blend operations that make the file smallest (frame_planner.h); a frame
// that changes nothing is one pixel that carries its delay. Delays are d/100 seconds. The frames are
// compressed on the executor's threads (frame_jobs.h) by the animated PNG's compressor family; in the
// smallest mode the search's file is held against the default's and keep_smaller decides.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "frame_pick.h"
#include "gif.h"
#include "image_executor.h"
#include "png_write_options.h"
#include "png_write_result.h"

// Frames written so far and the number of frames, after each frame (on the calling thread).
using ApngProgress = std::function<void(int64_t written, int64_t frames)>;

// The bytes write_apng holds for the blocks from first on with their screen, with helpers threads
// besides the caller: least, the smallest budget it does not refuse from the screen's size alone; sure,
// a budget with which it refuses no pixel format (it holds two frames at once then, or more in a
// narrower format); most, what it holds at most whatever the pixel format (with a budget of at least
// most it holds the same as with any larger one). All 0 when the canvas has no pixels.
struct ApngMemory {
    int64_t least = 0;
    int64_t sure = 0;
    int64_t most = 0;
};
ApngMemory apng_memory(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options,
                       int64_t helpers);

// Writes the animated PNG of the blocks from first on (the list of one GifFile) with its screen into
// output. Reads the blocks and changes nothing in them. budget: the bytes the writer may hold at
// once. Its canvases (4 bytes a pixel) and the frames in hand count against it; it refuses with
// over_budget rather than go past it, from the screen's size before any canvas is made (and, for a
// pixel format wider than the smallest, after its first pass). executor (null: none): threads that
// compress frames while the calling thread composes the next ones; the calling thread can finish
// alone, and tasks that start late find nothing to do. Results: written, stream_failed (errno in
// error), library_error (a compressor failed), out_of_memory, over_budget, empty_canvas (the screen
// and the first frame have no pixels: there is no picture to show).
//
// picked (null: every frame): the frames the file shows, in playing order (frame_pick.h). The others
// are composed but not shown: each frame picked lasts as long as the frames it stands for together
// (its span), and the comments before a frame left out go in front of the next one shown.
PngWriteResult write_apng(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options,
                          int64_t budget, FILE *output, ImageExecutor *executor, const ApngProgress &progress = {},
                          const std::vector<PickedFrame> *picked = nullptr);

// The switches of one conversion, taken as one value per file: the driver's own, the PNG writer's
// and the reader's.
#pragma once

#include <cstdint>

#include "frame_pick.h"
#include "png_write_options.h"
#include "read_options.h"

// How a GIF of two or more images with pixels is written; a GIF of one such image always gives its
// one x.png. The numbers are those the profile stores.
enum class AnimatedGif : int32_t {
    as_stored = 0,     // one PNG per image as the GIF stores it: x.png, x.p01, x.p02, ...
    whole_frames = 1,  // one PNG per frame as a browser shows it: x-001.png, x-002.png, ...
    animated_png = 2,  // one animated PNG, x.png
    first_frame = 3,   // the whole frames, the first alone: x-001.png (the window's; the pick is ignored)
    sprite_sheet = 4,  // the whole frames side by side in one PNG, x-sheet.png, and x-sheet.json
};

struct ConversionOptions {
    int32_t delete_source = 0;  // move the source GIF to the trash after its conversion (0 or 1)
    int32_t no_clobber = 0;     // 1: a file any of whose output names exists is skipped whole
    int32_t dry_run = 0;        // 1: read each file and say what would be written; write nothing
    AnimatedGif animated = AnimatedGif::as_stored;
    FramePick pick;             // the frames written (as stored: the images); every one by default
    int32_t sheet_columns = 0;  // the sprite sheet's columns; 0: as near square as it can be
    int32_t scale = 1;          // every pixel becomes scale x scale pixels (1 to 16), on every way of writing
    int32_t png_names = 0;      // 1: the images as stored are x.png, x.p01.png, x.p02.png, ...
    int32_t keep_times = 0;     // 1: every output gets the source's modification and access times
    PngWriteOptions write;      // interlace, hIST, Software, the smallest files, the animated PNG's plays
    ReadOptions read;           // how the reader treats damage, plain text and large images
};

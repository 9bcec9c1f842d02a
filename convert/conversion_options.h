// The switches of one conversion, taken as one value per file: the driver's own, the PNG writer's
// and the reader's.
#pragma once

#include <cstdint>

#include "png_write_options.h"
#include "read_options.h"

// How a GIF of two or more images with pixels is written; a GIF of one such image always gives its
// one x.png. The numbers are those the profile stores.
enum class AnimatedGif : int32_t {
    as_stored = 0,     // one PNG per image as the GIF stores it: x.png, x.p01, x.p02, ...
    whole_frames = 1,  // one PNG per frame as a browser shows it: x-001.png, x-002.png, ...
    animated_png = 2,  // one animated PNG, x.png
};

struct ConversionOptions {
    int32_t delete_source = 0;  // move the source GIF to the trash after its conversion (0 or 1)
    int32_t no_clobber = 0;     // 1: a file any of whose output names exists is skipped whole
    int32_t dry_run = 0;        // 1: read each file and say what would be written; write nothing
    AnimatedGif animated = AnimatedGif::as_stored;
    PngWriteOptions write;      // interlace, hIST, Software, the smallest files
    ReadOptions read;           // how the reader treats damage, plain text and large images
};

// The switches of one conversion, taken as one value per file: the driver's own, the PNG writer's
// and the reader's.
#pragma once

#include <cstdint>

#include "png_write_options.h"
#include "read_options.h"

struct ConversionOptions {
    int32_t delete_source = 0;  // move the source GIF to the trash after its conversion (0 or 1)
    int32_t animated_png = 0;   // 1: a GIF with two or more images with pixels becomes one animated PNG
    PngWriteOptions write;      // interlace, hIST, Software
    ReadOptions read;           // how the reader treats damage, plain text and large images
};

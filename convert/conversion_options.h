// The switches of one conversion, taken as one value per file: the four writing switches, each
// 0 (off) or 1 (on), and the reader's switches.
#pragma once

#include <cstdint>

#include "read_options.h"

struct ConversionOptions {
    int32_t interlace = 0;        // write Adam7-interlaced PNG files
    int32_t delete_source = 0;    // move the source GIF to the trash after its conversion
    int32_t histogram_chunk = 0;  // write hIST for palette images
    int32_t software_chunk = 0;   // write the "Software" text chunk
    ReadOptions read;             // how the reader treats damage, plain text and large images
};

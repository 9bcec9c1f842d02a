// The PNG writer's switches, one value per file: each 0 (off) or 1 (on).
#pragma once

#include <cstdint>

struct PngWriteOptions {
    int32_t interlace = 0;        // write Adam7-interlaced PNG files
    int32_t histogram_chunk = 0;  // write hIST for palette images
    int32_t software_chunk = 0;   // write the "Software" text chunk
    int32_t smallest = 0;         // search for the smallest file (slower); the same picture and chunks
};

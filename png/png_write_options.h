// The PNG writers' switches, one value per file: each 0 (off) or another value (on; the window may
// hand on 2, the half-set state a profile can give its check box).
#pragma once

#include <cstdint>

#include "compressor.h"

struct PngWriteOptions {
    int32_t interlace = 0;        // write Adam7-interlaced still images (frames are never interlaced)
    int32_t histogram_chunk = 0;  // write hIST for palette images
    int32_t software_chunk = 0;   // write the "Software" text chunk
    int32_t smallest = 0;         // search for the smallest file (slower); the same picture and chunks
    int32_t plays = -1;           // the animated PNG's play count (0 for ever); -1: as the GIF's loop count
};

// The three writers.
enum class PngWriter { still, animation, whole_frames };

// The compressor family that a file's writer is handed, as the switches choose it: the search
// (levels.search) in the smallest mode, which also writes the file the default way and keeps the
// smaller, else the writer's default family (the still image's default is libpng's own).
inline const CompressorLevels &compressor_levels(const PngWriteOptions &options, PngWriter writer) {
    switch (writer) {
    case PngWriter::still:
    case PngWriter::animation: return options.smallest != 0 ? kSearchLevels : kAnimationLevels;
    case PngWriter::whole_frames: return options.smallest != 0 ? kWholeFrameSearchLevels : kWholeFrameLevels;
    }
    return kAnimationLevels;
}

// The default family of writer, that of a file with the same switches without the search.
inline const CompressorLevels &default_levels(PngWriter writer) { return compressor_levels(PngWriteOptions{}, writer); }

// What became of the writing of one PNG file, whichever writer wrote it: the still image, a whole
// frame or the animated PNG.
#pragma once

#include <string>

enum class PngWriteStatus {
    written,        // complete and flushed
    no_pixels,      // (still images) width or height 0, or fewer than width x height pixel bytes: PNG
                    // cannot hold it (nothing was written)
    library_error,  // libpng or a compressor refused to go on (message holds the reason)
    stream_failed,  // a write to the output stream failed (error holds the system's errno)
    out_of_memory,  // everything the call took is released
    over_budget,    // (animated files) the canvases and frames in hand would take the file past its pixel
                    // budget
    empty_canvas,   // (animated files) the screen and the first image hold no pixels: no picture to show
};

struct PngWriteResult {
    PngWriteStatus status = PngWriteStatus::written;
    int error = 0;        // the errno value of stream_failed, else 0
    std::string message;  // the reason of library_error
};

// The reason of library_error when a compressor failed (the converter words it for the user).
constexpr const char kCompressorFailed[] = "the compression library failed";

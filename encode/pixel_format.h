// The pixel format of composed pictures (the animated PNG's one format of every frame, a whole
// frame's own), the census of their colours that settles it, and their rows packed in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "colour_table.h"
#include "composer.h"

// The smallest PNG bit depth (1, 2, 4 or 8) whose values can tell that many palette entries (or gray
// levels) apart: 1 up to 2, 2 up to 4, 4 up to 16, else 8.
int32_t bit_depth_for(size_t entries);

// ---- the pixel format ----------------------------------------------------------------------------

enum class PixelKind { indexed, rgb, rgba };

// The one format of every frame of an animated PNG, or of one whole frame; no colour changes in it.
struct PixelFormat {
    PixelKind kind = PixelKind::indexed;
    int32_t bit_depth = 8;             // indexed: 1, 2, 4 or 8; else 8
    bool has_transparent = false;      // a value that shows nothing: palette entry 0, the key colour, alpha 0
    std::vector<CanvasPixel> palette;  // indexed: the colour of each entry (entry 0 transparent when has_transparent)
    std::vector<uint64_t> usage;       // indexed: pixels shown with each entry, summed over every frame
    CanvasPixel key = 0;               // rgb with has_transparent: the colour (opaque word) that tRNS makes transparent

    int32_t bits_per_pixel() const;
    int32_t filter_step() const;  // bytes between a byte and the one it is filtered against
    int32_t colour_type() const;  // PNG colour type 3, 2 or 6
};

// Looks at every frame as it is shown (pass one) and settles the format: one palette when the colours
// of all frames and, where some frame shows a transparent pixel, a transparent entry fit 256 entries,
// at the smallest depth; else RGB with a colour that no frame shows as the tRNS key; else RGBA. A
// transparent entry (or key) is given even when no frame needs it, where it costs no depth, so that
// frames may leave unchanged pixels transparent.
class ColourCensus {
public:
    ColourCensus(int32_t width, int32_t height);  // std::bad_alloc when memory runs out
    // The census of one still picture of count pixels, with no frames before it (add() is not called).
    ColourCensus(const CanvasPixel *picture, int64_t pixels);
    // The canvas after each frame, with the rectangle where it may have changed since the last call.
    void add(const CanvasPixel *canvas, const CanvasRect &changed);
    // spare_transparent false: a transparent entry or key only where a pixel is transparent (a still
    // picture, which has no frames to blend).
    PixelFormat format(bool spare_transparent = true) const;
    // RGB with a tRNS key colour that no frame shows (RGBA where every colour is shown): for weighing
    // against the indexed format where the census's colours fit a palette. spare_transparent as for
    // format().
    PixelFormat truecolour_format(bool spare_transparent = true) const;

private:
    void count(CanvasPixel colour, int64_t change);
    int32_t slot_of(CanvasPixel colour);  // -1 once there are more than 256 colours
    void overflow();

    int32_t m_width, m_height;
    std::vector<CanvasPixel> m_previous;  // the canvas as the last call left it
    std::vector<CanvasPixel> m_colours;   // the colours seen, in order (while 256 or fewer)
    std::vector<int64_t> m_now;           // pixels of each colour on the canvas now
    std::vector<uint64_t> m_total;        // pixels of each colour summed over the frames
    std::unique_ptr<ColourTable> m_table;  // colour -> slot
    int64_t m_transparent_now;
    uint64_t m_transparent_total = 0;
    bool m_any_transparent = false;
    bool m_counting = true;               // false: more than 256 colours, only m_seen is kept
    CanvasPixel m_cached_colour = kTransparentPixel;  // the colour looked up last, and its slot
    int32_t m_cached_slot = -1;
    std::vector<uint64_t> m_seen;         // one bit per colour (2 MiB), once counting stopped
};

// The bytes of one row of count pixels in format. values: for an indexed format the entry (or gray
// level) in the low byte of each word; otherwise the colours, transparent ones as kTransparentPixel.
void pack_row(const PixelFormat &format, const CanvasPixel *values, int32_t count, uint8_t *out);
size_t row_bytes_of(const PixelFormat &format, int32_t width);

// The frames of an animated PNG planned one after the other: each frame's rectangle, its blend
// operation and the dispose operation of the frame before it, and its filtered rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "colour_table.h"
#include "composer.h"
#include "compressor.h"
#include "filter_choice.h"
#include "pixel_format.h"

constexpr uint8_t kDisposeNone = 0, kDisposeBackground = 1, kDisposePrevious = 2;
constexpr uint8_t kBlendSource = 0, kBlendOver = 1;

// One frame as it goes into the file: its rectangle, blend operation and filtered rows (a filter byte
// and the row's bytes for each row). Its dispose operation is settled by the frame after it.
struct PlannedFrame {
    CanvasRect rect;
    uint8_t blend = kBlendSource;
    std::vector<uint8_t> rows;
};

// Decides each frame's rectangle, blend and the dispose operation of the frame before it, for the
// smallest file: against each picture a viewer may hold before the frame (the previous frame kept,
// its rectangle cleared, or the picture from before it), the rectangle that holds every pixel that
// must change, its pixels written whole (blend SOURCE) or with the unchanged ones transparent (OVER,
// where the format has a transparent value and no pixel must turn transparent). A way that changes
// more pixels in a rectangle no smaller than another's is not tried; the others are weighed by their
// unfiltered rows at the quick trial, and the rows of the lightest are filtered as the compressor's
// family chooses (filter_choice.h). A frame that changes nothing is one pixel. Holds two canvases of
// its own.
class FramePlanner {
public:
    // levels: the family that chooses the rows' filters (the search's weighs every strategy).
    FramePlanner(const PixelFormat &format, int32_t width, int32_t height, const CompressorLevels &levels);  // std::bad_alloc

    // The word that the planner's canvases hold for an opaque colour (GifComposer's word_of): the
    // colour itself, or for a palette 0xFF000000 with the entry in the low byte.
    CanvasPixel word_of(CanvasPixel colour) const;

    // The first frame: the whole canvas.
    PlannedFrame first(const CanvasPixel *canvas);
    // Each following frame; changed: where canvas may differ from the frame before (GifComposer's).
    // *previous_dispose receives the dispose operation of the frame before.
    PlannedFrame next(const CanvasPixel *canvas, const CanvasRect &changed, uint8_t *previous_dispose);

private:
    struct Candidate;
    // What the viewer holds in row y from x0 to x1 when the last frame has the dispose operation.
    void before_row(uint8_t dispose, int32_t y, int32_t x0, int32_t x1, CanvasPixel *out) const;
    void pack(const Candidate &candidate, const CanvasPixel *canvas, std::vector<uint8_t> &raw) const;
    // The weight at the quick trial of the rows of m_raw (the pixels of rect) unfiltered.
    size_t quick_weight(const CanvasRect &rect);
    // The choice among count ways: the chosen one's index, its filtered rows in rows.
    int plan(const Candidate *tries, int count, const CanvasPixel *canvas, std::vector<uint8_t> &rows);

    Compressor m_compressor;  // weighs the ways and the filters
    const PixelFormat &m_format;
    int32_t m_width, m_height;
    std::vector<CanvasPixel> m_shown;  // the last frame as shown
    std::vector<CanvasPixel> m_base;   // what the viewer held before the last frame was drawn on it
    CanvasRect m_last;                 // the last frame's rectangle
    bool m_after_first = false;        // the last frame is the first
    std::unique_ptr<ColourTable> m_index_table;  // indexed: colour -> palette entry
    std::vector<CanvasPixel> m_before;   // one row of what the viewer holds
    std::vector<uint8_t> m_raw, m_best_raw, m_rows;  // candidates' rows, the best's, rows weighed
};

// The pixel format of composed pictures (the animated PNG's one format of every frame, a whole
// frame's own), the census of their colours that settles it, and their rows packed in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "colour_table.h"
#include "composer.h"
#include "filter_choice.h"

// ---- the pixel format ----------------------------------------------------------------------------

enum class PixelKind { indexed, rgb, rgba };

// The one format of every frame; no colour of any frame changes in it.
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

// The smallest mode's order of an indexed format's palette (the transparent entry stays first): as
// the census found the colours, by luminance, or (several entries to a byte) by pixels shown, as the
// first frame's picture (width x height colours) weighs least in it. Other formats stay as they are.
void order_palette(PixelFormat &format, const CanvasPixel *first_picture, int32_t width, int32_t height,
                   SmallestDeflater &deflater);

// How the rows of a frame are filtered before compression.
enum class RowFilters { none, adaptive };

// The deflate compressor of one thread (libdeflate), at a level. Not shared between threads.
class Deflater {
public:
    explicit Deflater(int level);  // std::bad_alloc when the library cannot have its memory
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
    // One zlib stream of data into out. false when the library failed.
    bool compress(const uint8_t *data, size_t size, std::vector<uint8_t> &out);
    // The size of the zlib stream of data, without keeping it (0 when the library failed).
    size_t compressed_size(const uint8_t *data, size_t size);

private:
    struct libdeflate_compressor *m_compressor;
    std::vector<uint8_t> m_scratch;
};

// libdeflate's compression levels for the frames' image data. Small frames get its strongest level
// (near-optimal parsing), which costs them little time; larger ones its strongest lazy level: on
// large frames the near-optimal levels take two to four times as long for about 10 % fewer bytes.
// The fast level weighs the candidates.
constexpr int kFrameLevel = 9;
constexpr int kSmallFrameLevel = 12;
constexpr size_t kSmallFrameBytes = size_t(64) << 10;  // filtered rows
constexpr int kTrialLevel = 1;
// Frames of more than kSampleFrom bytes of rows are weighed by a sample: the first kSampleBand rows of
// every kSamplePeriod rows of the canvas.
constexpr size_t kSampleFrom = size_t(64) << 10;
constexpr int32_t kSampleBand = 16;
constexpr int32_t kSamplePeriod = 64;

// Filters rows y0 to y1 of raw (rows of row_bytes) and appends them to rows, a filter byte before
// each row. step: the bytes of a pixel (at least 1).
void filter_rows(const uint8_t *raw, size_t row_bytes, int32_t y0, int32_t y1, int32_t step, RowFilters filters,
                 std::vector<uint8_t> &rows);

// The bytes of one row of count pixels in format. values: for an indexed format the entry (or gray
// level) in the low byte of each word; otherwise the colours, transparent ones as kTransparentPixel.
void pack_row(const PixelFormat &format, const CanvasPixel *values, int32_t count, uint8_t *out);
size_t row_bytes_of(const PixelFormat &format, int32_t width);

// The rows of a picture on their way to compression: raw holds height rows of row_bytes, the top one
// being row top of the canvas (the sample bands follow the canvas's rows).
struct RawRows {
    const uint8_t *raw;
    size_t row_bytes;
    int32_t top, height;
    int32_t step;  // PixelFormat::filter_step()
};
// The size of rows filtered with filters at the fast level (trial), scratch holding the filtered
// rows: rows of more than kSampleFrom bytes are weighed by the sample bands and their size scaled.
size_t weighed_size(Deflater &trial, const RawRows &rows, RowFilters filters, std::vector<uint8_t> &scratch);
// Filters rows into out, with the adaptive filters when they weigh less than plain_size (the weighed
// size of the unfiltered rows), else none.
void filter_for_size(Deflater &trial, const RawRows &rows, size_t plain_size, std::vector<uint8_t> &scratch,
                     std::vector<uint8_t> &out);

// The pixel format, the colour census and the packed rows.
#include "pixel_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "colour_table.h"

namespace {

// Colours are tallied frame by frame until the census can name the narrowest pixel format that
// holds them all, and rows are then packed in that format. While at most 256 colours have
// appeared, each has a slot with its pixel counts; one more switches the census for good to a
// bitmap of colours seen, which serves only to find an unused key colour. Frames must be added in
// display order, since each is counted as a difference from the one before.
constexpr size_t kColourCount = size_t(1) << 24;

}  // namespace

// Any count above 16 gives 8, even one above 256, so callers must check that limit themselves.
int32_t bit_depth_for(size_t entries) {
    if (entries <= 2) return 1;
    if (entries <= 4) return 2;
    if (entries <= 16) return 4;
    return 8;
}

// ---- the pixel format ----------------------------------------------------------------------------

int32_t PixelFormat::bits_per_pixel() const {
    switch (kind) {
    case PixelKind::indexed: return bit_depth;
    case PixelKind::rgb: return 24;
    case PixelKind::rgba: return 32;
    }
    return 8;
}

// Packed depths divide to zero (4 / 8) and are raised to 1; rgb gives 3 and rgba 4.
int32_t PixelFormat::filter_step() const { return std::max(1, bits_per_pixel() / 8); }

int32_t PixelFormat::colour_type() const {
    switch (kind) {
    case PixelKind::indexed: return 3;
    case PixelKind::rgb: return 2;
    case PixelKind::rgba: return 6;
    }
    return 3;
}

// The canvas starts wholly transparent, so every pixel is counted as such: a 10 x 10 canvas starts
// at 100, and a first frame with 30 opaque pixels leaves 70.
ColourCensus::ColourCensus(int32_t width, int32_t height)
    : m_width(width),
      m_height(height),
      m_previous(size_t(width) * size_t(height), kTransparentPixel),
      m_table(std::make_unique<ColourTable>()),
      m_transparent_now(int64_t(width) * height) {}

// One picture counted as a single frame, so totals equal the current counts. No previous canvas is
// kept, so add() must not follow.
ColourCensus::ColourCensus(const CanvasPixel *picture, int64_t pixels)
    : m_width(0), m_height(0), m_table(std::make_unique<ColourTable>()), m_transparent_now(0) {
    for (int64_t at = 0; at < pixels; ++at) count(picture[at], 1);
    m_any_transparent = m_transparent_now > 0;
    if (!m_counting) return;
    m_transparent_total = uint64_t(m_transparent_now);
    for (size_t k = 0; k < m_colours.size(); ++k) m_total[k] = uint64_t(m_now[k]);
}

// A slot indexes m_colours, m_now and m_total alike, so the three grow together. The last colour
// found is cached because neighbouring pixels often repeat it.
int32_t ColourCensus::slot_of(CanvasPixel colour) {
    if (!m_counting) return -1;
    if (colour == m_cached_colour) return m_cached_slot;
    const int32_t slot = m_table->find(colour);
    if (slot >= 0) {
        m_cached_colour = colour;
        m_cached_slot = slot;
        return slot;
    }
    // The 257th colour gets no slot; count() marks it in the bitmap that overflow() has just made.
    if (m_colours.size() == 256) {
        overflow();
        return -1;
    }
    m_colours.push_back(colour);
    m_now.push_back(0);
    m_total.push_back(0);
    m_table->add(colour, int32_t(m_colours.size()) - 1);
    return int32_t(m_colours.size()) - 1;
}

void ColourCensus::overflow() {
    m_counting = false;
    // One bit per 24-bit colour, 2 MiB in all. Colours already found are copied in, or a key could
    // match one from an earlier frame.
    m_seen.assign(kColourCount / 64, 0);
    for (CanvasPixel colour : m_colours) {
        const uint32_t c = colour & 0xFFFFFFu;
        m_seen[c >> 6] |= uint64_t(1) << (c & 63);
    }
}

// A colour whose count falls to zero keeps its slot, as earlier frames still need it. After the
// overflow, removals are ignored for the same reason.
void ColourCensus::count(CanvasPixel colour, int64_t change) {
    if (colour == kTransparentPixel) {
        m_transparent_now += change;
        return;
    }
    const int32_t slot = slot_of(colour);
    if (slot >= 0) {
        m_now[size_t(slot)] += change;
    } else if (change > 0) {
        const uint32_t c = colour & 0xFFFFFFu;
        m_seen[c >> 6] |= uint64_t(1) << (c & 63);
    }
}

// Pixels outside the half-open rectangle are taken as unchanged, so it must cover every difference
// from the previous frame.
void ColourCensus::add(const CanvasPixel *canvas, const CanvasRect &changed) {
    for (int32_t y = changed.y0; y < changed.y1; ++y) {
        const size_t row = size_t(y) * size_t(m_width);
        for (int32_t x = changed.x0; x < changed.x1; ++x) {
            const size_t at = row + size_t(x);
            const CanvasPixel now = canvas[at];
            const CanvasPixel before = m_previous[at];
            if (now == before) continue;
            count(before, -1);
            count(now, 1);
            m_previous[at] = now;
        }
    }
    // Tested only after the whole frame is counted, so the initial transparent canvas does not
    // itself count as transparency.
    if (m_transparent_now > 0) m_any_transparent = true;
    if (!m_counting) return;
    m_transparent_total += uint64_t(m_transparent_now);
    // Every slot is added, not just changed ones: 30 red pixels standing through two frames total
    // 60.
    for (size_t k = 0; k < m_colours.size(); ++k) m_total[k] += uint64_t(m_now[k]);
}

PixelFormat ColourCensus::format(bool spare_transparent) const {
    PixelFormat format;
    const size_t colours = m_colours.size();
    if (m_counting && colours + (m_any_transparent ? 1 : 0) <= 256) {
        // With a spare entry wanted, 3 colours get one (4 entries still take 2 bits), but 4
        // colours do not (5 would take 4 bits).
        format.kind = PixelKind::indexed;
        // A transparent entry where a frame needs one, or where it costs no depth.
        format.has_transparent = m_any_transparent || (spare_transparent && colours < 256 &&
                                                       bit_depth_for(colours + 1) == bit_depth_for(colours));
        // The transparent entry takes index 0, shifting the colour of slot k to entry k + 1.
        if (format.has_transparent) {
            format.palette.push_back(kTransparentPixel);
            format.usage.push_back(m_transparent_total);
        }
        format.palette.insert(format.palette.end(), m_colours.begin(), m_colours.end());
        format.usage.insert(format.usage.end(), m_total.begin(), m_total.end());
        format.bit_depth = bit_depth_for(format.palette.size());
        return format;
    }
    return truecolour_format(spare_transparent);
}

PixelFormat ColourCensus::truecolour_format(bool spare_transparent) const {
    PixelFormat format;
    // A key colour that no frame shows; with 256 colours or fewer, one of the first 257 will do.
    format.kind = PixelKind::rgb;
    format.bit_depth = 8;
    if (!m_any_transparent && !spare_transparent) return format;
    for (uint32_t c = 0; c < kColourCount; ++c) {
        bool seen;
        if (m_counting) {
            seen = std::find(m_colours.begin(), m_colours.end(), CanvasPixel(c) | 0xFF000000u) != m_colours.end();
        } else {
            if (m_seen[c >> 6] == ~uint64_t(0)) {
                // The loop's own increment then lands on the next word: 0 becomes 63, then 64.
                c |= 63;  // the whole word is taken
                continue;
            }
            seen = (m_seen[c >> 6] >> (c & 63)) & 1;
        }
        if (!seen) {
            format.has_transparent = true;
            format.key = CanvasPixel(c) | 0xFF000000u;
            return format;
        }
    }
    // Every colour is shown somewhere: only an alpha channel can tell transparency apart.
    format.kind = PixelKind::rgba;
    format.has_transparent = true;
    return format;
}

// For an indexed format values holds palette indexes, otherwise canvas colours; out needs
// row_bytes_of() bytes.
void pack_row(const PixelFormat &format, const CanvasPixel *values, int32_t count, uint8_t *out) {
    switch (format.kind) {
    case PixelKind::indexed: {
        const int32_t depth = format.bit_depth;
        if (depth == 8) {
            for (int32_t x = 0; x < count; ++x) out[x] = uint8_t(values[x]);
            return;
        }
        const int32_t per_byte = 8 / depth;
        const size_t bytes = (size_t(count) * size_t(depth) + 7) / 8;
        // Pixels are ORed in below, so old bits must go; this also zeroes the padding of the last
        // byte.
        std::memset(out, 0, bytes);
        for (int32_t x = 0; x < count; ++x) {
            // The leftmost pixel takes the highest bits: at depth 2 the shifts run 6, 4, 2, 0. An
            // index too large for the depth would spill into its neighbour.
            const int32_t shift = 8 - depth * (x % per_byte + 1);
            out[x / per_byte] = uint8_t(out[x / per_byte] | (values[x] & 0xFF) << shift);
        }
        return;
    }
    case PixelKind::rgb:
        for (int32_t x = 0; x < count; ++x) {
            const CanvasPixel p = values[x] == kTransparentPixel ? format.key : values[x];
            out[3 * x] = red_of(p);
            out[3 * x + 1] = green_of(p);
            out[3 * x + 2] = blue_of(p);
        }
        return;
    case PixelKind::rgba:
        for (int32_t x = 0; x < count; ++x) {
            const CanvasPixel p = values[x];
            out[4 * x] = red_of(p);
            out[4 * x + 1] = green_of(p);
            out[4 * x + 2] = blue_of(p);
            out[4 * x + 3] = uint8_t(p >> 24);
        }
        return;
    }
}

// Rounded up to whole bytes, without the filter byte: 5 pixels at 2 bits take 2 bytes.
size_t row_bytes_of(const PixelFormat &format, int32_t width) {
    return (size_t(width) * size_t(format.bits_per_pixel()) + 7) / 8;
}

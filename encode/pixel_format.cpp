// From composed frames to animated PNG image data: the pixel format, each frame's rectangle and
// operations, row filters and compression (libdeflate).
#include "pixel_format.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "filter_choice.h"
#include "colour_table.h"
#include "palette_search.h"
#include "row_filter.h"

namespace {

constexpr size_t kColourCount = size_t(1) << 24;

// Red, green and blue of an opaque word.
uint8_t red_of(CanvasPixel p) { return uint8_t(p); }
uint8_t green_of(CanvasPixel p) { return uint8_t(p >> 8); }
uint8_t blue_of(CanvasPixel p) { return uint8_t(p >> 16); }

int32_t depth_for(size_t entries) {
    if (entries <= 2) return 1;
    if (entries <= 4) return 2;
    if (entries <= 16) return 4;
    return 8;
}

}  // namespace

// ---- the pixel format ----------------------------------------------------------------------------

int32_t PixelFormat::bits_per_pixel() const {
    switch (kind) {
    case PixelKind::indexed: return bit_depth;
    case PixelKind::rgb: return 24;
    case PixelKind::rgba: return 32;
    }
    return 8;
}

int32_t PixelFormat::filter_step() const { return std::max(1, bits_per_pixel() / 8); }

int32_t PixelFormat::colour_type() const {
    switch (kind) {
    case PixelKind::indexed: return 3;
    case PixelKind::rgb: return 2;
    case PixelKind::rgba: return 6;
    }
    return 3;
}

ColourCensus::ColourCensus(int32_t width, int32_t height)
    : m_width(width),
      m_height(height),
      m_previous(size_t(width) * size_t(height), kTransparentPixel),
      m_table(std::make_unique<ColourTable>()),
      m_transparent_now(int64_t(width) * height) {}

ColourCensus::ColourCensus(const CanvasPixel *picture, int64_t pixels)
    : m_width(0), m_height(0), m_table(std::make_unique<ColourTable>()), m_transparent_now(0) {
    for (int64_t at = 0; at < pixels; ++at) count(picture[at], 1);
    m_any_transparent = m_transparent_now > 0;
    if (!m_counting) return;
    m_transparent_total = uint64_t(m_transparent_now);
    for (size_t k = 0; k < m_colours.size(); ++k) m_total[k] = uint64_t(m_now[k]);
}

int32_t ColourCensus::slot_of(CanvasPixel colour) {
    if (!m_counting) return -1;
    if (colour == m_cached_colour) return m_cached_slot;
    const int32_t slot = m_table->find(colour);
    if (slot >= 0) {
        m_cached_colour = colour;
        m_cached_slot = slot;
        return slot;
    }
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
    m_seen.assign(kColourCount / 64, 0);
    for (CanvasPixel colour : m_colours) {
        const uint32_t c = colour & 0xFFFFFFu;
        m_seen[c >> 6] |= uint64_t(1) << (c & 63);
    }
}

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
    if (m_transparent_now > 0) m_any_transparent = true;
    if (!m_counting) return;
    m_transparent_total += uint64_t(m_transparent_now);
    for (size_t k = 0; k < m_colours.size(); ++k) m_total[k] += uint64_t(m_now[k]);
}

PixelFormat ColourCensus::format(bool spare_transparent) const {
    PixelFormat format;
    const size_t colours = m_colours.size();
    if (m_counting && colours + (m_any_transparent ? 1 : 0) <= 256) {
        format.kind = PixelKind::indexed;
        // A transparent entry where a frame needs one, or where it costs no depth.
        format.has_transparent = m_any_transparent || (spare_transparent && colours < 256 &&
                                                       depth_for(colours + 1) == depth_for(colours));
        if (format.has_transparent) {
            format.palette.push_back(kTransparentPixel);
            format.usage.push_back(m_transparent_total);
        }
        format.palette.insert(format.palette.end(), m_colours.begin(), m_colours.end());
        format.usage.insert(format.usage.end(), m_total.begin(), m_total.end());
        format.bit_depth = depth_for(format.palette.size());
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

void order_palette(PixelFormat &format, const CanvasPixel *first_picture, int32_t width, int32_t height,
                   SmallestDeflater &deflater) {
    const size_t first = format.has_transparent ? 1 : 0;
    if (format.kind != PixelKind::indexed || format.palette.size() < first + 3) return;
    std::vector<size_t> given(format.palette.size() - first);
    for (size_t k = 0; k < given.size(); ++k) given[k] = k + first;
    std::vector<std::vector<size_t>> orders{given};
    auto luminance = [&](size_t k) {
        const CanvasPixel c = format.palette[k];
        return 299u * red_of(c) + 587u * green_of(c) + 114u * blue_of(c);
    };
    std::vector<size_t> order = given;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return luminance(a) < luminance(b); });
    orders.push_back(order);
    if (format.bit_depth < 8) {
        order = given;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return format.usage[a] > format.usage[b]; });
        orders.push_back(order);
    }

    // Each order weighed by the first frame's rows with the strategies that win most often.
    auto table = std::make_unique<ColourTable>();  // colour -> entry as the census found them
    for (size_t k = first; k < format.palette.size(); ++k) table->add(format.palette[k], int32_t(k));
    auto entry_of = [&](CanvasPixel colour) -> size_t {
        return colour == kTransparentPixel ? 0 : size_t(table->find(colour));
    };
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> entries(pixels), values(pixels);
    for (size_t at = 0; at < pixels; ++at) entries[at] = uint8_t(entry_of(first_picture[at]));
    size_t best = 0, best_weight = SIZE_MAX;
    for (size_t o = 0; o < orders.size(); ++o) {
        uint8_t position[256] = {};
        for (size_t k = 0; k < orders[o].size(); ++k) position[orders[o][k]] = uint8_t(k + first);
        for (size_t at = 0; at < pixels; ++at) values[at] = position[entries[at]];
        PackedPicture packed;
        pack_values(values.data(), width, height, format.bit_depth, false, packed);
        for (const WeighedFilter &w : weigh_strategies(deflater, packed.passes, 1,
                                                       {FilterStrategy::none, FilterStrategy::min_sum,
                                                        FilterStrategy::entropy})) {
            if (w.weight < best_weight) {
                best_weight = w.weight;
                best = o;
            }
        }
    }
    std::vector<CanvasPixel> palette(format.palette.begin(), format.palette.begin() + int64_t(first));
    std::vector<uint64_t> usage(format.usage.begin(), format.usage.begin() + int64_t(first));
    for (size_t k : orders[best]) {
        palette.push_back(format.palette[k]);
        usage.push_back(format.usage[k]);
    }
    format.palette.swap(palette);
    format.usage.swap(usage);
}

// ---- compression ---------------------------------------------------------------------------------

Deflater::Deflater(int level) : m_compressor(libdeflate_alloc_compressor(level)) {
    if (m_compressor == nullptr) throw std::bad_alloc();
}

Deflater::~Deflater() { libdeflate_free_compressor(m_compressor); }

bool Deflater::compress(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    return deflate_short_aware(m_compressor, data, size, out);
}

size_t Deflater::compressed_size(const uint8_t *data, size_t size) {
    const size_t bound = libdeflate_zlib_compress_bound(m_compressor, size);
    if (m_scratch.size() < bound) m_scratch.resize(bound);
    return libdeflate_zlib_compress(m_compressor, data, size, m_scratch.data(), bound);
}

// ---- row filters ---------------------------------------------------------------------------------

namespace {

uint64_t sum_of_magnitudes(const uint8_t *bytes, size_t n) {
    uint64_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += uint64_t(std::abs(int(int8_t(bytes[i]))));
    return sum;
}

}  // namespace

void filter_rows(const uint8_t *raw, size_t row_bytes, int32_t y0, int32_t y1, int32_t step, RowFilters filters,
                 std::vector<uint8_t> &rows) {
    const size_t at = rows.size();
    rows.resize(at + size_t(y1 - y0) * (row_bytes + 1));
    std::vector<uint8_t> trial(filters == RowFilters::adaptive ? row_bytes : 0);
    const std::vector<uint8_t> zeros(filters == RowFilters::adaptive ? row_bytes : 0, 0);
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t *row = raw + size_t(y) * row_bytes;
        const uint8_t *above = y > 0 ? row - row_bytes : zeros.data();
        uint8_t *out = &rows[at + size_t(y - y0) * (row_bytes + 1)];
        if (filters == RowFilters::none) {
            out[0] = 0;
            std::memcpy(out + 1, row, row_bytes);
            continue;
        }
        // The filter whose bytes, read as signed values, lie nearest zero.
        uint64_t best = UINT64_MAX;
        for (int t = 0; t < 5; ++t) {
            filter_row(t, row, above, row_bytes, size_t(step), trial.data());
            const uint64_t sum = sum_of_magnitudes(trial.data(), row_bytes);
            if (sum < best) {
                best = sum;
                out[0] = uint8_t(t);
                std::memcpy(out + 1, trial.data(), row_bytes);
            }
        }
    }
}

// ---- frames --------------------------------------------------------------------------------------

// One way to write a frame: the picture the viewer holds before it, the rectangle, the blend.
struct FramePlanner::Candidate {
    uint8_t dispose = kDisposeNone;  // of the frame before: what the viewer holds
    uint8_t blend = kBlendSource;
    CanvasRect rect;
    int64_t changing = 0;            // pixels inside rect that must change
    bool turns_transparent = false;  // some pixel must become transparent: no OVER
};

FramePlanner::FramePlanner(const PixelFormat &format, int32_t width, int32_t height, bool smallest)
    : m_strong(smallest ? std::make_unique<SmallestDeflater>() : nullptr),
      m_format(format),
      m_width(width),
      m_height(height),
      m_shown(size_t(width) * size_t(height), kTransparentPixel),
      m_base(size_t(width) * size_t(height), kTransparentPixel),
      m_before(size_t(width)) {
    if (format.kind == PixelKind::indexed) {
        m_index_table = std::make_unique<ColourTable>();
        for (size_t k = 0; k < format.palette.size(); ++k)
            if (format.palette[k] != kTransparentPixel) m_index_table->add(format.palette[k], int32_t(k));
    }
}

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
        std::memset(out, 0, bytes);
        for (int32_t x = 0; x < count; ++x) {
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

size_t row_bytes_of(const PixelFormat &format, int32_t width) {
    return (size_t(width) * size_t(format.bits_per_pixel()) + 7) / 8;
}

size_t weighed_size(Deflater &trial, const RawRows &rows, RowFilters filters, std::vector<uint8_t> &scratch) {
    const int32_t height = rows.height;
    scratch.clear();
    if (rows.row_bytes * size_t(height) <= kSampleFrom) {
        filter_rows(rows.raw, rows.row_bytes, 0, height, rows.step, filters, scratch);
        return trial.compressed_size(scratch.data(), scratch.size());
    }
    // A large picture is weighed by bands of its rows (the first kSampleBand of every kSamplePeriod
    // rows of the canvas), its size scaled from theirs.
    int32_t sampled = 0;
    for (int32_t y = 0; y < height;) {
        const int32_t phase = (rows.top + y) % kSamplePeriod;
        const int32_t end = std::min(height, y + kSamplePeriod - phase);
        if (phase < kSampleBand) {
            const int32_t band_end = std::min(end, y + kSampleBand - phase);
            filter_rows(rows.raw, rows.row_bytes, y, band_end, rows.step, filters, scratch);
            sampled += band_end - y;
        }
        y = end;
    }
    if (sampled == 0) {  // a short picture between the bands: all of it
        filter_rows(rows.raw, rows.row_bytes, 0, height, rows.step, filters, scratch);
        sampled = height;
    }
    return trial.compressed_size(scratch.data(), scratch.size()) * size_t(height) / size_t(sampled);
}

void filter_for_size(Deflater &trial, const RawRows &rows, size_t plain_size, std::vector<uint8_t> &scratch,
                     std::vector<uint8_t> &out) {
    const RowFilters filters =
        weighed_size(trial, rows, RowFilters::adaptive, scratch) < plain_size ? RowFilters::adaptive : RowFilters::none;
    out.clear();
    filter_rows(rows.raw, rows.row_bytes, 0, rows.height, rows.step, filters, out);
}

CanvasPixel FramePlanner::word_of(CanvasPixel colour) const {
    if (m_format.kind != PixelKind::indexed) return colour;
    const int32_t entry = m_index_table->find(colour);
    return entry < 0 ? 0xFF000000u : 0xFF000000u | CanvasPixel(entry);  // (a colour no frame shows)
}

void FramePlanner::before_row(uint8_t dispose, int32_t y, int32_t x0, int32_t x1, CanvasPixel *out) const {
    const size_t row = size_t(y) * size_t(m_width);
    const std::vector<CanvasPixel> &held = dispose == kDisposePrevious ? m_base : m_shown;
    std::copy(held.begin() + int64_t(row) + x0, held.begin() + int64_t(row) + x1, out);
    if (dispose != kDisposeBackground || y < m_last.y0 || y >= m_last.y1) return;
    const int32_t from = std::max(x0, m_last.x0), to = std::min(x1, m_last.x1);
    if (from < to) std::fill(out + (from - x0), out + (to - x0), kTransparentPixel);
}

void FramePlanner::pack(const Candidate &candidate, const CanvasPixel *canvas, std::vector<uint8_t> &raw) const {
    const CanvasRect &r = candidate.rect;
    const int32_t count = r.x1 - r.x0;
    const size_t row_bytes = row_bytes_of(m_format, count);
    raw.resize(row_bytes * size_t(r.y1 - r.y0));
    std::vector<CanvasPixel> values(static_cast<size_t>(count));
    for (int32_t y = r.y0; y < r.y1; ++y) {
        const size_t row = size_t(y) * size_t(m_width);
        const CanvasPixel *shown = canvas + row + r.x0;
        if (candidate.blend == kBlendOver) {
            before_row(candidate.dispose, y, r.x0, r.x1, values.data());
            for (int32_t x = 0; x < count; ++x)
                values[size_t(x)] = shown[x] == values[size_t(x)] ? kTransparentPixel : shown[x];
            pack_row(m_format, values.data(), count, &raw[size_t(y - r.y0) * row_bytes]);
        } else {
            pack_row(m_format, shown, count, &raw[size_t(y - r.y0) * row_bytes]);
        }
    }
}

size_t FramePlanner::trial_size(RowFilters filters, const CanvasRect &rect) {
    const RawRows rows{m_raw.data(), row_bytes_of(m_format, rect.x1 - rect.x0), rect.y0, rect.y1 - rect.y0,
                       m_format.filter_step()};
    return weighed_size(m_trial, rows, filters, m_rows);
}

void FramePlanner::finish_rows(const CanvasRect &rect, size_t plain_size, std::vector<uint8_t> &rows) {
    const RawRows raw{m_raw.data(), row_bytes_of(m_format, rect.x1 - rect.x0), rect.y0, rect.y1 - rect.y0,
                      m_format.filter_step()};
    filter_for_size(m_trial, raw, plain_size, m_rows, rows);
}

int FramePlanner::plan_smallest(const Candidate *tries, int count, const CanvasPixel *canvas,
                                std::vector<uint8_t> &rows) {
    // The ways weighed at the fast level with their rows as they are (as without the smallest mode:
    // weighing each way with each filter strategy at a stronger level took 11 % more time for 0.07 %
    // fewer bytes), then the best filter strategy for the chosen way (filter_choice.h).
    int chosen = 0;
    if (count > 1) {
        size_t best = SIZE_MAX;
        for (int k = 0; k < count; ++k) {
            pack(tries[k], canvas, m_raw);
            const size_t size = trial_size(RowFilters::none, tries[k].rect);
            if (size < best) {
                best = size;
                chosen = k;
            }
        }
    }
    const Candidate &way = tries[chosen];
    pack(way, canvas, m_raw);
    const FilterInput raw{m_raw.data(), row_bytes_of(m_format, way.rect.x1 - way.rect.x0), way.rect.y1 - way.rect.y0};
    const int32_t step = m_format.filter_step();
    FilterStrategy strategy = FilterStrategy::none;
    // The coder failed: only its memory can fail it.
    if (!best_strategy(*m_strong, {raw}, step, &strategy)) throw std::bad_alloc();
    rows.clear();
    filter_with(strategy, raw, step, rows);
    return chosen;
}

PlannedFrame FramePlanner::first(const CanvasPixel *canvas) {
    Candidate whole;
    whole.rect = {0, 0, m_width, m_height};
    PlannedFrame frame;
    frame.rect = whole.rect;
    if (m_strong) {
        plan_smallest(&whole, 1, canvas, frame.rows);
    } else {
        pack(whole, canvas, m_raw);
        finish_rows(whole.rect, trial_size(RowFilters::none, whole.rect), frame.rows);
    }
    std::copy(canvas, canvas + m_shown.size(), m_shown.begin());
    m_last = whole.rect;  // m_base stays transparent: what a viewer holds before the first frame
    m_after_first = true;
    return frame;
}

PlannedFrame FramePlanner::next(const CanvasPixel *canvas, const CanvasRect &changed, uint8_t *previous_dispose) {
    // Whatever the viewer holds, it differs from this frame only where the canvas changed or where
    // the last frame was drawn.
    const CanvasRect region = rect_union(changed, m_last);
    Candidate bases[3];
    int base_count = 0;
    // The dispose operation PREVIOUS of the first frame means BACKGROUND; it is not tried there.
    const bool first_before = m_after_first;
    m_after_first = false;
    for (uint8_t dispose : {kDisposeNone, kDisposeBackground, kDisposePrevious}) {
        if (dispose == kDisposePrevious && first_before) continue;
        Candidate c;
        c.dispose = dispose;
        CanvasRect box{m_width, m_height, 0, 0};
        const int32_t count = region.x1 - region.x0;
        for (int32_t y = region.y0; y < region.y1; ++y) {
            const CanvasPixel *now = canvas + size_t(y) * size_t(m_width) + region.x0;
            before_row(dispose, y, region.x0, region.x1, m_before.data());
            if (std::memcmp(now, m_before.data(), size_t(count) * sizeof(CanvasPixel)) == 0) continue;
            int32_t first = -1, last = -1;
            for (int32_t x = 0; x < count; ++x) {
                if (now[x] == m_before[size_t(x)]) continue;
                ++c.changing;
                c.turns_transparent |= now[x] == kTransparentPixel;
                if (first < 0) first = x;
                last = x;
            }
            box.x0 = std::min(box.x0, region.x0 + first);
            box.x1 = std::max(box.x1, region.x0 + last + 1);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y + 1);
        }
        if (c.changing == 0) box = {0, 0, 1, 1};  // nothing changes: one pixel written unchanged
        c.rect = box;
        // A way that changes more pixels in a rectangle no smaller than another's is not tried.
        bool dominated = false;
        for (int k = 0; k < base_count; ++k)
            dominated |= bases[k].rect.area() <= c.rect.area() && bases[k].changing <= c.changing;
        if (!dominated) bases[base_count++] = c;
    }

    Candidate tries[6];
    int try_count = 0;
    for (int k = 0; k < base_count; ++k) {
        Candidate c = bases[k];
        const bool over_possible = m_format.has_transparent && !c.turns_transparent;
        if (c.changing == 0) {
            c.blend = over_possible ? kBlendOver : kBlendSource;
            tries[try_count++] = c;
            continue;
        }
        tries[try_count++] = c;
        if (over_possible && c.changing < c.rect.area()) {
            c.blend = kBlendOver;
            tries[try_count++] = c;
        }
    }

    PlannedFrame frame;
    int best = 0;
    if (m_strong) {
        best = plan_smallest(tries, try_count, canvas, frame.rows);
    } else {
        // Each way weighed at the fast level with its rows as they are, then the row filters of the best.
        size_t best_size = SIZE_MAX;
        for (int k = 0; k < try_count; ++k) {
            pack(tries[k], canvas, m_raw);
            const size_t size = try_count > 1 ? trial_size(RowFilters::none, tries[k].rect) : 0;
            if (k == 0 || size < best_size) {
                best_size = size;
                best = k;
                m_best_raw.swap(m_raw);
            }
        }
        m_raw.swap(m_best_raw);
        if (try_count == 1) best_size = trial_size(RowFilters::none, tries[best].rect);
        finish_rows(tries[best].rect, best_size, frame.rows);
    }
    const Candidate &chosen = tries[best];

    // What the viewer holds before this frame, now that the frame before has its dispose operation.
    if (chosen.dispose != kDisposePrevious) {
        for (int32_t y = m_last.y0; y < m_last.y1; ++y) {
            const size_t row = size_t(y) * size_t(m_width);
            for (int32_t x = m_last.x0; x < m_last.x1; ++x)
                m_base[row + size_t(x)] = chosen.dispose == kDisposeNone ? m_shown[row + size_t(x)] : kTransparentPixel;
        }
    }
    for (int32_t y = changed.y0; y < changed.y1; ++y) {
        const size_t row = size_t(y) * size_t(m_width);
        std::copy(canvas + row + changed.x0, canvas + row + changed.x1, m_shown.begin() + int64_t(row) + changed.x0);
    }
    m_last = chosen.rect;
    *previous_dispose = chosen.dispose;

    frame.rect = chosen.rect;
    frame.blend = chosen.blend;
    return frame;
}

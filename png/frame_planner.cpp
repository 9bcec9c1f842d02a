// The frames of an animated PNG planned: each frame's rectangle and operations against what a
// viewer may hold before it, and its rows.
#include "frame_planner.h"

#include <algorithm>
#include <cstring>
#include <new>

// One way to write a frame: the picture the viewer holds before it, the rectangle, the blend.
struct FramePlanner::Candidate {
    uint8_t dispose = kDisposeNone;  // of the frame before: what the viewer holds
    uint8_t blend = kBlendSource;
    CanvasRect rect;
    int64_t changing = 0;            // pixels inside rect that must change
    bool turns_transparent = false;  // some pixel must become transparent: no OVER
};

FramePlanner::FramePlanner(const PixelFormat &format, int32_t width, int32_t height, const CompressorLevels &levels)
    : m_compressor(levels),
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

size_t FramePlanner::quick_weight(const CanvasRect &rect) {
    const FilterInput raw{m_raw.data(), row_bytes_of(m_format, rect.x1 - rect.x0), rect.y1 - rect.y0};
    return weigh(m_compressor, kQuickTrial, {raw}, m_format.filter_step(), FilterStrategy::none, rect.y0, &m_rows);
}

int FramePlanner::plan(const Candidate *tries, int count, const CanvasPixel *canvas, std::vector<uint8_t> &rows) {
    // Each way weighed at the quick trial with its rows as they are (weighing each with every filter
    // strategy costs more time than it saves bytes, see bench/README.md), then the rows of the
    // lightest filtered as the compressor's family chooses.
    int best = 0;
    size_t best_weight = kUnweighed;
    if (count > 1) {
        for (int k = 0; k < count; ++k) {
            pack(tries[k], canvas, m_raw);
            const size_t weight = quick_weight(tries[k].rect);
            if (k == 0 || weight < best_weight) {
                best_weight = weight;
                best = k;
                m_best_raw.swap(m_raw);
            }
        }
        m_raw.swap(m_best_raw);
    } else {
        pack(tries[0], canvas, m_raw);
    }
    const CanvasRect &rect = tries[best].rect;
    const FilterInput raw{m_raw.data(), row_bytes_of(m_format, rect.x1 - rect.x0), rect.y1 - rect.y0};
    const int32_t step = m_format.filter_step();
    FilterStrategy strategy = FilterStrategy::none;
    // The coders failed: only their memory can fail them.
    if (!choose_strategy(m_compressor, {raw}, step, rect.y0, &strategy, best_weight, &m_rows)) throw std::bad_alloc();
    rows.clear();
    filter_with(strategy, raw, step, rows);
    return best;
}

PlannedFrame FramePlanner::first(const CanvasPixel *canvas) {
    Candidate whole;
    whole.rect = {0, 0, m_width, m_height};
    PlannedFrame frame;
    frame.rect = whole.rect;
    plan(&whole, 1, canvas, frame.rows);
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
    const int best = plan(tries, try_count, canvas, frame.rows);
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

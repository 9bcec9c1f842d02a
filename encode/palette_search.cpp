// Palette orders and grayscale weighed against each other, then the chosen one compressed for good.
#include "palette_search.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "colour_table.h"
#include "filter_choice.h"

namespace {

// A colour with its alpha, as one word: red, green, blue, alpha from the low byte up.
uint32_t word_of(const IndexedColour &c) {
    return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
}

// The picture's colours as the search sees them: one entry per colour shown, with its pixels.
struct Colours {
    std::vector<IndexedColour> colours;  // what each distinct entry shows; count: the hIST count
    std::vector<uint64_t> pixels;        // pixels showing it
    std::vector<int64_t> first_pixel;    // where it is first shown
    uint8_t entry_of_value[256] = {};    // picture value -> colour
};

Colours gather(const IndexedPicture &picture) {
    Colours c;
    uint64_t shown[256] = {};
    int64_t first[256];
    std::fill(first, first + 256, int64_t(-1));
    const int64_t count = int64_t(picture.width) * picture.height;
    for (int64_t at = 0; at < count; ++at) {
        const uint8_t v = picture.values[at];
        if (shown[v]++ == 0) first[v] = at;
    }
    for (int v = 0; v < 256; ++v) {
        if (shown[v] == 0 || size_t(v) >= picture.table.size()) continue;
        const IndexedColour &colour = picture.table[size_t(v)];
        size_t k = 0;
        while (k < c.colours.size() && word_of(c.colours[k]) != word_of(colour)) ++k;
        if (k == c.colours.size()) {
            c.colours.push_back(colour);
            c.colours.back().count = 0;
            c.pixels.push_back(0);
            c.first_pixel.push_back(first[v]);
        }
        c.colours[k].count += colour.count;
        c.pixels[k] += shown[v];
        c.first_pixel[k] = std::min(c.first_pixel[k], first[v]);
        c.entry_of_value[v] = uint8_t(k);
    }
    return c;
}

// One way to write the picture: a palette in some order, or grayscale.
struct Candidate {
    bool gray = false;
    int32_t depth = 8;
    uint8_t value_of_colour[256] = {};  // colour -> the byte written for it
    std::vector<size_t> order;          // palette: colour of each entry (SIZE_MAX: the background's own)
    int32_t background_value = -1;      // the bKGD index or gray level
    int32_t transparent_level = -1;     // gray: the tRNS level
    size_t chunk_bytes = 0;             // PLTE, tRNS, bKGD and hIST with their framing
    size_t weight = 0;                  // chunk_bytes and the image data weighed
};

size_t luminance(const IndexedColour &c) { return 299u * c.red + 587u * c.green + 114u * c.blue; }

bool same_rgb(const IndexedColour &c, const std::array<uint8_t, 3> &rgb) {
    return c.red == rgb[0] && c.green == rgb[1] && c.blue == rgb[2];
}

// A palette candidate in the order given (translucent entries are moved first, keeping their order).
Candidate palette_candidate(const IndexedPicture &picture, const Colours &c, std::vector<size_t> order) {
    std::stable_partition(order.begin(), order.end(), [&](size_t k) { return c.colours[k].alpha < 255; });
    Candidate candidate;
    if (picture.background) {
        size_t at = 0;
        while (at < order.size() && !same_rgb(c.colours[order[at]], *picture.background)) ++at;
        if (at == order.size()) order.push_back(SIZE_MAX);  // an entry of its own, shown by no pixel
        candidate.background_value = int32_t(at);
    }
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] != SIZE_MAX) candidate.value_of_colour[order[k]] = uint8_t(k);
    size_t translucent = 0;
    while (translucent < order.size() && order[translucent] != SIZE_MAX && c.colours[order[translucent]].alpha < 255)
        ++translucent;
    candidate.depth = bit_depth_for(order.size());
    candidate.chunk_bytes = kChunkFrameBytes + 3 * order.size();
    if (translucent > 0) candidate.chunk_bytes += kChunkFrameBytes + translucent;
    if (picture.background) candidate.chunk_bytes += kChunkFrameBytes + 1;
    if (picture.histogram) candidate.chunk_bytes += kChunkFrameBytes + 2 * order.size();
    candidate.order = std::move(order);
    return candidate;
}

// Grayscale, where every colour is gray, at most one is transparent (fully, at a level no opaque
// colour has: its own, or any free one where its colour means nothing) and the levels, with the
// background's, fit a depth: the smallest such depth.
std::optional<Candidate> gray_candidate(const IndexedPicture &picture, const Colours &c) {
    if (!picture.gray_allowed) return std::nullopt;
    bool opaque_level[256] = {};
    int32_t transparent = -1;
    bool any_transparent = false;
    for (const IndexedColour &colour : c.colours) {
        if (colour.alpha == 255) {
            if (colour.red != colour.green || colour.green != colour.blue) return std::nullopt;
            opaque_level[colour.red] = true;
        } else if (colour.alpha == 0 && !any_transparent) {
            any_transparent = true;
            if (picture.transparent_colour_free) continue;
            if (colour.red != colour.green || colour.green != colour.blue) return std::nullopt;
            transparent = colour.red;
        } else {
            return std::nullopt;
        }
    }
    if (transparent >= 0 && opaque_level[transparent]) return std::nullopt;
    if (picture.background) {
        const auto &rgb = *picture.background;
        if (rgb[0] != rgb[1] || rgb[1] != rgb[2]) return std::nullopt;
    }
    for (int32_t depth : {1, 2, 4, 8}) {
        const int32_t step = 255 / ((1 << depth) - 1);
        auto exact = [step](int32_t level) { return level % step == 0; };
        bool fits = transparent < 0 || exact(transparent);
        for (int level = 0; level < 256 && fits; ++level) fits = !opaque_level[level] || exact(level);
        if (picture.background) fits = fits && exact((*picture.background)[0]);
        if (fits && any_transparent && transparent < 0) {
            // A free level at this depth for the transparent pixels.
            for (int level = 0; level < 256 && transparent < 0; level += step)
                if (!opaque_level[level]) transparent = level;
            fits = transparent >= 0;
        }
        if (!fits) continue;
        Candidate candidate;
        candidate.gray = true;
        candidate.depth = depth;
        for (size_t k = 0; k < c.colours.size(); ++k)
            candidate.value_of_colour[k] = uint8_t((c.colours[k].alpha == 255 ? c.colours[k].red : transparent) / step);
        if (transparent >= 0) {
            candidate.transparent_level = transparent / step;
            candidate.chunk_bytes += kChunkFrameBytes + 2;
        }
        if (picture.background) {
            candidate.background_value = (*picture.background)[0] / step;
            candidate.chunk_bytes += kChunkFrameBytes + 2;
        }
        return candidate;
    }
    return std::nullopt;
}

// The palette orders worth weighing: as given, by luminance (near values for near colours, which the
// row filters turn into small differences) and, where entries are packed several to a byte, by pixels
// shown and by first appearance. At 8 bits an order changes nothing but what the filters see.
std::vector<std::vector<size_t>> palette_orders(const Colours &c, bool packed) {
    std::vector<size_t> given(c.colours.size());
    std::iota(given.begin(), given.end(), size_t(0));
    std::vector<std::vector<size_t>> orders{given};
    if (c.colours.size() <= 2) return orders;  // two entries: one order and its mirror
    std::vector<size_t> order = given;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return luminance(c.colours[a]) < luminance(c.colours[b]); });
    orders.push_back(order);
    if (!packed) return orders;
    order = given;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return c.pixels[a] > c.pixels[b]; });
    orders.push_back(order);
    order = given;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return c.first_pixel[a] < c.first_pixel[b]; });
    orders.push_back(order);
    return orders;
}

// The bytes written for each pixel of the candidate.
void candidate_values(const IndexedPicture &picture, const Colours &c, const Candidate &candidate,
                      std::vector<uint8_t> &values) {
    uint8_t map[256];
    for (int v = 0; v < 256; ++v) map[v] = candidate.value_of_colour[c.entry_of_value[v]];
    const size_t count = size_t(picture.width) * size_t(picture.height);
    values.resize(count);
    for (size_t at = 0; at < count; ++at) values[at] = map[picture.values[at]];
}

void fill_chunks(const IndexedPicture &picture, const Colours &c, const Candidate &candidate,
                 PictureEncoding &encoding) {
    encoding.bit_depth = candidate.depth;
    encoding.colour_type = candidate.gray ? 0 : 3;
    encoding.plte.clear();
    encoding.trns.clear();
    encoding.bkgd.clear();
    encoding.hist.clear();
    if (candidate.gray) {
        if (candidate.transparent_level >= 0) put_u16(encoding.trns, uint32_t(candidate.transparent_level));
        if (candidate.background_value >= 0) put_u16(encoding.bkgd, uint32_t(candidate.background_value));
        return;
    }
    std::vector<uint64_t> usage;
    for (size_t k : candidate.order) {
        IndexedColour colour;
        if (k != SIZE_MAX) {
            colour = c.colours[k];
        } else {
            colour.red = (*picture.background)[0];
            colour.green = (*picture.background)[1];
            colour.blue = (*picture.background)[2];
            colour.count = 0;
        }
        encoding.plte.insert(encoding.plte.end(), {colour.red, colour.green, colour.blue});
        if (colour.alpha < 255) encoding.trns.push_back(colour.alpha);
        usage.push_back(colour.count);
    }
    if (candidate.background_value >= 0) encoding.bkgd.push_back(uint8_t(candidate.background_value));
    if (picture.histogram) encoding.hist = histogram_chunk(usage);
}

}  // namespace

void pack_values(const uint8_t *values, int32_t width, int32_t height, int32_t depth, bool interlace,
                 PackedPicture &packed) {
    struct Pass {
        int32_t x0, y0, dx, dy;
    };
    static const Pass kWhole[] = {{0, 0, 1, 1}};
    static const Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass *passes = interlace ? kAdam7 : kWhole;
    const int count = interlace ? 7 : 1;
    const int32_t per_byte = 8 / depth;
    size_t total = 0;
    for (int p = 0; p < count; ++p) {
        const Pass &pass = passes[p];
        const int32_t w = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const int32_t h = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        if (w > 0 && h > 0) total += size_t(h) * ((size_t(w) * size_t(depth) + 7) / 8);
    }
    packed.raw.assign(total, 0);
    packed.passes.clear();
    size_t at = 0;
    for (int p = 0; p < count; ++p) {
        const Pass &pass = passes[p];
        const int32_t w = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const int32_t h = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        if (w <= 0 || h <= 0) continue;
        const size_t row_bytes = (size_t(w) * size_t(depth) + 7) / 8;
        packed.passes.push_back({packed.raw.data() + at, row_bytes, h});
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t *source = values + size_t(pass.y0 + y * pass.dy) * size_t(width);
            uint8_t *row = packed.raw.data() + at + size_t(y) * row_bytes;
            if (depth == 8) {
                for (int32_t x = 0; x < w; ++x) row[x] = source[pass.x0 + x * pass.dx];
                continue;
            }
            for (int32_t x = 0; x < w; ++x) {
                const int32_t shift = 8 - depth * (x % per_byte + 1);
                row[x / per_byte] = uint8_t(row[x / per_byte] | source[pass.x0 + x * pass.dx] << shift);
            }
        }
        at += size_t(h) * row_bytes;
    }
}

bool encode_indexed(Compressor &compressor, const IndexedPicture &picture, PictureEncoding &encoding) {
    const Colours c = gather(picture);
    std::vector<Candidate> candidates;
    // (The background's own entry, where it needs one, may take the palette to the next depth.)
    const bool packed = bit_depth_for(c.colours.size() + (picture.background ? 1 : 0)) < 8;
    for (std::vector<size_t> &order : palette_orders(c, packed))
        candidates.push_back(palette_candidate(picture, c, order));
    if (std::optional<Candidate> gray = gray_candidate(picture, c)) candidates.push_back(*gray);

    // Each candidate weighed with the strategies that win on palettes and gray levels (unfiltered 8-bit
    // rows weigh the same in any order of the palette: they are weighed once), the lightest with the
    // others too; the ways of dense data close to the lightest are weighed again at a strong level.
    struct Way {
        size_t candidate;
        FilterStrategy strategy;
        size_t weight;
    };
    std::vector<Way> ways;
    std::vector<uint8_t> values;
    PackedPicture pack;
    auto pack_candidate = [&](size_t k) {
        candidate_values(picture, c, candidates[k], values);
        pack_values(values.data(), picture.width, picture.height, candidates[k].depth, picture.interlace, pack);
    };
    auto add_ways = [&](size_t k, std::initializer_list<FilterStrategy> strategies) {
        for (const WeighedFilter &w : weigh_strategies(compressor, pack.passes, 1, strategies))
            ways.push_back({k, w.strategy, candidates[k].chunk_bytes + w.weight});
    };
    size_t lightest = 0;
    for (size_t k = 0; k < candidates.size(); ++k) {
        pack_candidate(k);
        if (k > 0 && !candidates[k].gray && candidates[k].depth == 8)
            add_ways(k, {FilterStrategy::min_sum, FilterStrategy::entropy});
        else
            add_ways(k, {FilterStrategy::none, FilterStrategy::min_sum, FilterStrategy::entropy});
    }
    if (ways.empty()) return false;
    for (size_t w = 0; w < ways.size(); ++w)
        if (ways[w].weight < ways[lightest].weight) lightest = w;
    const size_t best_candidate = ways[lightest].candidate;
    pack_candidate(best_candidate);
    add_ways(best_candidate, {FilterStrategy::sub, FilterStrategy::up, FilterStrategy::average, FilterStrategy::paeth,
                              FilterStrategy::brute});

    std::vector<size_t> weights;
    for (const Way &way : ways) weights.push_back(way.weight);
    const std::vector<size_t> close = shortlist(weights);
    size_t chosen = close[0];
    pack_candidate(ways[chosen].candidate);
    // The close ways of dense data (a photo) weighed again (filter_choice.h).
    if (close.size() > 1 && is_dense(pack.passes, ways[chosen].weight)) {
        size_t best = SIZE_MAX;
        for (size_t w : close) {
            pack_candidate(ways[w].candidate);
            const size_t strong = weigh(compressor, kDenseTrial, pack.passes, 1, ways[w].strategy);
            if (strong != 0 && candidates[ways[w].candidate].chunk_bytes + strong < best) {
                best = candidates[ways[w].candidate].chunk_bytes + strong;
                chosen = w;
            }
        }
        pack_candidate(ways[chosen].candidate);
    }
    std::vector<uint8_t>().swap(values);
    std::vector<uint8_t> stream;
    if (!compress_image_data(compressor, pack.passes, 1, ways[chosen].strategy, stream)) return false;
    fill_chunks(picture, c, candidates[ways[chosen].candidate], encoding);
    encoding.image_data.swap(stream);
    return true;
}

void order_palette(PixelFormat &format, const CanvasPixel *first_picture, int32_t width, int32_t height,
                   Compressor &compressor) {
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
        for (const WeighedFilter &w : weigh_strategies(compressor, packed.passes, 1,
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

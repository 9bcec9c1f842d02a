// Filter strategies weighed by trials, the one sampler, and the image data.
#include "filter_choice.h"

#include <algorithm>
#include <cstdint>

namespace {

// Per-row brute force only for pictures up to this size (on larger ones it rarely wins, and its
// time grows with the rows).
constexpr size_t kBruteBytes = size_t(16) << 10;
// Data of more than this whose weight is more than a kDenseShare-th of it is dense (a photo).
constexpr size_t kDenseFrom = size_t(64) << 10;
constexpr size_t kDenseShare = 3;
// The ways within this share of the best one's weight, at most kShortlist of them, are weighed
// again at the dense trial (see bench/README.md).
constexpr double kCloseShare = 0.06;
constexpr size_t kShortlist = 3;

size_t filtered_bytes(const std::vector<FilterInput> &passes) {
    size_t bytes = 0;
    for (const FilterInput &pass : passes) bytes += size_t(pass.height) * (pass.row_bytes + 1);
    return bytes;
}

size_t raw_bytes(const std::vector<FilterInput> &passes) {
    size_t bytes = 0;
    for (const FilterInput &pass : passes) bytes += size_t(pass.height) * pass.row_bytes;
    return bytes;
}

bool strategy_applies(FilterStrategy strategy, size_t bytes) {
    return strategy != FilterStrategy::brute || bytes <= kBruteBytes;
}

// Rows y0 to y1 of pass filtered into out as a picture of their own (a per-row strategy chooses the
// type of row y0 as a first row's), then row y0 again with its type against the row above it.
void filter_band_alone(FilterStrategy strategy, const FilterInput &pass, int32_t step, int32_t y0, int32_t y1,
                       std::vector<uint8_t> &out) {
    const size_t at = out.size();
    const FilterInput band{pass.raw + size_t(y0) * pass.row_bytes, pass.row_bytes, y1 - y0};
    filter_with(strategy, band, step, out);
    if (y0 == 0 || strategy == FilterStrategy::none || strategy == FilterStrategy::sub) return;
    const uint8_t *row = band.raw;
    filter_row(out[at], row, row - pass.row_bytes, pass.row_bytes, size_t(step), &out[at + 1]);
}

// The bands of a pass whose first row is canvas row top: the first kSampleBand rows of every
// kSamplePeriod rows of the canvas, filtered into out. false when no row of it falls in a band (a
// short picture between two bands).
bool filter_bands(const Trial &trial, FilterStrategy strategy, const FilterInput &pass, int32_t step, int32_t top,
                  std::vector<uint8_t> &out) {
    bool any = false;
    for (int32_t y = 0; y < pass.height;) {
        const int32_t phase = (top + y) % kSamplePeriod;
        const int32_t end = std::min(pass.height, y + kSamplePeriod - phase);
        if (phase < kSampleBand) {
            const int32_t band_end = std::min(end, y + kSampleBand - phase);
            if (trial.band_alone)
                filter_band_alone(strategy, pass, step, y, band_end, out);
            else
                filter_rows(strategy, pass, step, y, band_end, out);
            any = true;
        }
        y = end;
    }
    return any;
}

}  // namespace

size_t weigh(Compressor &compressor, const Trial &trial, const std::vector<FilterInput> &passes, int32_t step,
             FilterStrategy strategy, int32_t top, std::vector<uint8_t> *scratch) {
    const size_t bytes = filtered_bytes(passes);
    const bool sample = (trial.filter_bytes ? bytes : raw_bytes(passes)) > trial.sample_from;
    std::vector<uint8_t> own;
    std::vector<uint8_t> &filtered = scratch != nullptr ? *scratch : own;
    filtered.clear();
    for (const FilterInput &pass : passes)
        if (!sample || !filter_bands(trial, strategy, pass, step, top, filtered)) filter_with(strategy, pass, step, filtered);
    const size_t size = compressor.trial_size(trial.level, filtered.data(), filtered.size());
    if (size == 0 || filtered.size() == bytes) return size;
    return size_t(double(size) * double(bytes) / double(filtered.size()));
}

std::vector<WeighedFilter> weigh_strategies(Compressor &compressor, const std::vector<FilterInput> &passes,
                                            int32_t step, std::initializer_list<FilterStrategy> strategies) {
    const size_t bytes = filtered_bytes(passes);
    std::vector<WeighedFilter> weighed;
    std::vector<uint8_t> scratch;
    for (FilterStrategy strategy : strategies) {
        if (!strategy_applies(strategy, bytes)) continue;
        const size_t weight = weigh(compressor, kSearchTrial, passes, step, strategy, 0, &scratch);
        if (weight != 0) weighed.push_back({strategy, weight});
    }
    return weighed;
}

bool is_dense(const std::vector<FilterInput> &passes, size_t weight) {
    const size_t bytes = filtered_bytes(passes);
    return bytes > kDenseFrom && weight * kDenseShare > bytes;
}

std::vector<size_t> shortlist(const std::vector<size_t> &weights) {
    std::vector<size_t> order;
    for (size_t k = 0; k < weights.size(); ++k)
        if (weights[k] != SIZE_MAX) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return weights[a] < weights[b]; });
    size_t keep = 0;
    while (keep < order.size() && keep < kShortlist &&
           (keep == 0 || double(weights[order[keep]]) <= double(weights[order[0]]) * (1 + kCloseShare)))
        ++keep;
    order.resize(keep);
    return order;
}

namespace {

// The search: every strategy at its trial, the close ones of dense data again at the dense trial.
bool best_strategy(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step,
                   FilterStrategy *best) {
    const std::vector<WeighedFilter> weighed =
        weigh_strategies(compressor, passes, step,
                         {FilterStrategy::none, FilterStrategy::sub, FilterStrategy::up, FilterStrategy::average,
                          FilterStrategy::paeth, FilterStrategy::min_sum, FilterStrategy::entropy, FilterStrategy::brute});
    if (weighed.empty()) return false;
    std::vector<size_t> weights;
    for (const WeighedFilter &w : weighed) weights.push_back(w.weight);
    const std::vector<size_t> close = shortlist(weights);
    size_t chosen = close[0];
    if (close.size() > 1 && is_dense(passes, weights[close[0]])) {
        size_t lightest = SIZE_MAX;
        for (size_t k : close) {
            size_t weight = weigh(compressor, kDenseTrial, passes, step, weighed[k].strategy);
            if (weight == 0) weight = SIZE_MAX;
            if (weight < lightest) {
                lightest = weight;
                chosen = k;
            }
        }
    }
    *best = weighed[chosen].strategy;
    return true;
}

}  // namespace

bool choose_strategy(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step, int32_t top,
                     FilterStrategy *chosen, size_t none_weight, std::vector<uint8_t> *scratch) {
    if (compressor.levels().search) return best_strategy(compressor, passes, step, chosen);
    std::vector<uint8_t> own;
    if (scratch == nullptr) scratch = &own;
    if (none_weight == kUnweighed)
        none_weight = weigh(compressor, kQuickTrial, passes, step, FilterStrategy::none, top, scratch);
    const size_t min_sum = weigh(compressor, kQuickTrial, passes, step, FilterStrategy::min_sum, top, scratch);
    *chosen = min_sum < none_weight ? FilterStrategy::min_sum : FilterStrategy::none;
    return true;
}

bool compress_image_data(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step,
                         FilterStrategy strategy, std::vector<uint8_t> &stream) {
    std::vector<uint8_t> filtered;
    for (const FilterInput &pass : passes) filter_with(strategy, pass, step, filtered);
    return compressor.image_data(filtered.data(), filtered.size(), stream);
}

bool image_data_of(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step, int32_t top,
                   std::vector<uint8_t> &stream) {
    // One buffer for the rows weighed and then the rows compressed.
    std::vector<uint8_t> rows;
    FilterStrategy strategy = FilterStrategy::none;
    if (!choose_strategy(compressor, passes, step, top, &strategy, kUnweighed, &rows)) return false;
    rows.clear();
    for (const FilterInput &pass : passes) filter_with(strategy, pass, step, rows);
    return compressor.image_data(rows.data(), rows.size(), stream);
}

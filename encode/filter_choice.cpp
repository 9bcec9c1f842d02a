// Row filters chosen by trials and deflate streams from libdeflate, zlib and zopfli.
#include "filter_choice.h"

#include <libdeflate.h>
#include <zlib.h>
#include <zopfli/zopfli.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "row_filter.h"

namespace {

// libdeflate's strongest level (near-optimal parsing), and the quick level that weighs candidates.
// Data of more than kDenseFrom bytes that does not shrink to a third at the quick level is dense (a
// photo): the quick level misjudges its filters, so its shortlist is weighed again at the first
// near-optimal level, which ranks the ways as the strongest does in two thirds of the time.
constexpr int kStrongLevel = 12;
constexpr int kDenseLevel = 10;
constexpr size_t kDenseFrom = size_t(64) << 10;
constexpr size_t kDenseShare = 3;
constexpr int kTrialLevel = 6;
// Data up to this size also gets zlib's stream: libdeflate stores what it cannot shorten, in a
// block whose header zlib's fixed codes may undercut.
constexpr size_t kShortBytes = size_t(4) << 10;
// zopfli beats libdeflate's strongest level by one to three per cent, at twenty to a hundred times
// its time. It takes the most bytes for its time from data that shrinks little (photos and photo-like
// frames), where it runs up to this size at these iterations: on the benchmark's photo animations
// that takes 0.09 % off their bytes in twice the time without it (one iteration takes nothing off; two
// on frames of up to 256 KiB as much as three here, in 1.7 times the time). On the corpus of test
// GIFs, running it on all small data as well would take 0.5 % more off the still images in twice the
// time.
constexpr size_t kDenseZopfliBytes = size_t(128) << 10;
constexpr int kDenseIterations = 3;
// Pictures of more rows than this are weighed by bands of their rows: the first kSampleBand of every
// kSamplePeriod.
constexpr size_t kSampleFrom = size_t(256) << 10;
constexpr int32_t kSampleBand = 16;
constexpr int32_t kSamplePeriod = 64;
// Per-row brute force only for pictures up to this size, each row weighed after this much of the
// rows before it, at libdeflate's fastest level (on larger pictures it rarely wins, and its time grows
// with the rows).
constexpr size_t kBruteBytes = size_t(16) << 10;
constexpr size_t kBruteContext = size_t(4) << 10;
constexpr int kBruteLevel = 1;
// The quick level misjudges some choices on dense data (near-optimal parsing takes more off the
// unfiltered rows of a photo than off filtered ones): the ways within this share of the best one's
// weight, at most kShortlist of them, are weighed again at a strong level (large pictures by their
// sample). On drawings it judges well enough: weighing them again took half the time of the corpus of
// test GIFs for 0.2 % of its bytes.
constexpr double kCloseShare = 0.06;
constexpr size_t kShortlist = 3;

size_t libdeflate_size(libdeflate_compressor *compressor, const uint8_t *data, size_t size,
                       std::vector<uint8_t> &scratch) {
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    if (scratch.size() < bound) scratch.resize(bound);
    return libdeflate_zlib_compress(compressor, data, size, scratch.data(), bound);
}

// out, a stream of data, replaced by zlib's at its strongest level where data is short and zlib's
// stream is shorter (zlib failing changes nothing).
void keep_zlib_if_shorter(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    if (size > kShortBytes) return;
    uLongf length = compressBound(uLong(size));
    std::vector<uint8_t> zlib(length);
    if (compress2(zlib.data(), &length, data, uLong(size), Z_BEST_COMPRESSION) != Z_OK || length >= out.size()) return;
    zlib.resize(length);
    out.swap(zlib);
}

// zopfli's stream of data, or empty. zopfli takes its memory without checking it, so memory for a
// few times its working set is asked for first: where that is refused, zopfli does not run.
std::vector<uint8_t> zopfli_stream(const uint8_t *data, size_t size, int iterations) {
    void *room = std::malloc(64 * size + (size_t(4) << 20));
    if (room == nullptr) return {};
    std::free(room);
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = iterations;
    unsigned char *out = nullptr;
    size_t length = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, data, size, &out, &length);
    std::vector<uint8_t> stream;
    try {
        if (out != nullptr) stream.assign(out, out + length);
    } catch (const std::bad_alloc &) {
        stream.clear();
    }
    std::free(out);
    return stream;
}

double row_entropy(const uint8_t *bytes, size_t n) {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < n; ++i) ++counts[bytes[i]];
    double bits = 0;
    for (uint32_t count : counts)
        if (count != 0) bits -= double(count) * std::log2(double(count) / double(n));
    return bits;
}

uint64_t row_magnitude(const uint8_t *bytes, size_t n) {
    uint64_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += uint64_t(std::abs(int(int8_t(bytes[i]))));
    return sum;
}

// The filtered rows of a sample of rows (or of all of them), for weighing.
void filter_sample(FilterStrategy strategy, const FilterInput &rows, int32_t step, bool sample,
                   std::vector<uint8_t> &out) {
    if (!sample) {
        filter_with(strategy, rows, step, out);
        return;
    }
    for (int32_t y = 0; y < rows.height; y += kSamplePeriod) {
        // A band is filtered as the picture's own rows (its first row against the row above it).
        const int32_t end = std::min(rows.height, y + kSampleBand);
        const size_t at = out.size();
        FilterInput band{rows.raw + size_t(y) * rows.row_bytes, rows.row_bytes, end - y};
        filter_with(strategy, band, step, out);
        if (y > 0 && strategy != FilterStrategy::none && strategy != FilterStrategy::sub) {
            // Filter the band's first row against its true neighbour above, for up, average and paeth.
            const uint8_t *row = rows.raw + size_t(y) * rows.row_bytes;
            const int type = out[at];
            filter_row(type, row, row - rows.row_bytes, rows.row_bytes, size_t(step), &out[at + 1]);
        }
    }
}

}  // namespace

// ---- filters -------------------------------------------------------------------------------------

void filter_with(FilterStrategy strategy, const FilterInput &rows, int32_t step, std::vector<uint8_t> &out) {
    const size_t n = rows.row_bytes;
    const size_t at = out.size();
    out.resize(at + size_t(rows.height) * (n + 1));
    std::vector<uint8_t> zeros(n, 0), trial(strategy >= FilterStrategy::min_sum ? n : 0);
    std::vector<uint8_t> context, scratch;
    libdeflate_compressor *brute = nullptr;
    if (strategy == FilterStrategy::brute) {
        brute = libdeflate_alloc_compressor(kBruteLevel);
        if (brute == nullptr) throw std::bad_alloc();
    }
    for (int32_t y = 0; y < rows.height; ++y) {
        const uint8_t *row = rows.raw + size_t(y) * n;
        const uint8_t *above = y > 0 ? row - n : zeros.data();
        uint8_t *line = &out[at + size_t(y) * (n + 1)];
        if (strategy < FilterStrategy::min_sum) {
            line[0] = uint8_t(strategy);
            filter_row(int(strategy), row, above, n, size_t(step), line + 1);
            continue;
        }
        double best = HUGE_VAL;
        for (int type = 0; type < 5; ++type) {
            filter_row(type, row, above, n, size_t(step), trial.data());
            double weight = 0;
            if (strategy == FilterStrategy::min_sum) {
                weight = double(row_magnitude(trial.data(), n));
            } else if (strategy == FilterStrategy::entropy) {
                weight = row_entropy(trial.data(), n);
            } else {
                // What the row adds to a deflate of the rows before it (the same context for each type).
                const size_t done = size_t(y) * (n + 1);
                const size_t keep = std::min(done, kBruteContext);
                context.assign(out.begin() + int64_t(at + done - keep), out.begin() + int64_t(at + done));
                context.push_back(uint8_t(type));
                context.insert(context.end(), trial.begin(), trial.end());
                weight = double(libdeflate_size(brute, context.data(), context.size(), scratch));
            }
            if (weight < best) {
                best = weight;
                line[0] = uint8_t(type);
                std::memcpy(line + 1, trial.data(), n);
            }
        }
    }
    if (brute != nullptr) libdeflate_free_compressor(brute);
}

// ---- the coders ----------------------------------------------------------------------------------

SmallestDeflater::SmallestDeflater(bool zopfli)
    : m_zopfli(zopfli),
      m_strong(libdeflate_alloc_compressor(kStrongLevel)),
      m_dense(libdeflate_alloc_compressor(kDenseLevel)),
      m_trial(libdeflate_alloc_compressor(kTrialLevel)) {
    if (m_strong == nullptr || m_dense == nullptr || m_trial == nullptr) {
        libdeflate_free_compressor(m_strong);
        libdeflate_free_compressor(m_dense);
        libdeflate_free_compressor(m_trial);
        throw std::bad_alloc();
    }
}

SmallestDeflater::~SmallestDeflater() {
    libdeflate_free_compressor(m_strong);
    libdeflate_free_compressor(m_dense);
    libdeflate_free_compressor(m_trial);
}

bool SmallestDeflater::compress(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    return strong_stream(data, size, out, false) && improve(data, size, out);
}

bool SmallestDeflater::strong_stream(const uint8_t *data, size_t size, std::vector<uint8_t> &out, bool dense) {
    libdeflate_compressor *compressor = dense ? m_dense : m_strong;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    out.resize(bound);
    out.resize(libdeflate_zlib_compress(compressor, data, size, out.data(), bound));
    return !out.empty();
}

bool SmallestDeflater::improve(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
    keep_zlib_if_shorter(data, size, out);
    if (!m_zopfli || out.size() * kDenseShare <= size || size > kDenseZopfliBytes) return true;
    std::vector<uint8_t> stream = zopfli_stream(data, size, kDenseIterations);
    if (!stream.empty() && stream.size() < out.size()) out.swap(stream);
    return true;
}

size_t SmallestDeflater::trial_size(const uint8_t *data, size_t size) {
    return libdeflate_size(m_trial, data, size, m_scratch);
}

bool deflate_short_aware(libdeflate_compressor *compressor, const uint8_t *data, size_t size,
                         std::vector<uint8_t> &out) {
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    out.resize(bound);
    const size_t written = libdeflate_zlib_compress(compressor, data, size, out.data(), bound);
    out.resize(written);
    if (written == 0) return false;
    keep_zlib_if_shorter(data, size, out);
    return true;
}

// ---- image data ----------------------------------------------------------------------------------

namespace {

size_t raw_bytes(const std::vector<FilterInput> &passes) {
    size_t bytes = 0;
    for (const FilterInput &pass : passes) bytes += size_t(pass.height) * (pass.row_bytes + 1);
    return bytes;
}

bool strategy_applies(FilterStrategy strategy, size_t bytes) {
    return strategy != FilterStrategy::brute || bytes <= kBruteBytes;
}

void filter_passes(FilterStrategy strategy, const std::vector<FilterInput> &passes, int32_t step, bool sample,
                   std::vector<uint8_t> &out) {
    out.clear();
    for (const FilterInput &pass : passes) filter_sample(strategy, pass, step, sample, out);
}

// A sample's size scaled to the whole.
size_t scaled(size_t size, size_t sample_bytes, size_t bytes) {
    return sample_bytes == 0 || sample_bytes == bytes ? size : size_t(double(size) * double(bytes) / double(sample_bytes));
}

}  // namespace

std::vector<WeighedFilter> weigh_strategies(SmallestDeflater &deflater, const std::vector<FilterInput> &passes,
                                            int32_t step, std::initializer_list<FilterStrategy> strategies) {
    const size_t bytes = raw_bytes(passes);
    std::vector<uint8_t> filtered;
    std::vector<WeighedFilter> weighed;
    for (FilterStrategy strategy : strategies) {
        if (!strategy_applies(strategy, bytes)) continue;
        filter_passes(strategy, passes, step, bytes > kSampleFrom, filtered);
        const size_t size = deflater.trial_size(filtered.data(), filtered.size());
        if (size != 0) weighed.push_back({strategy, scaled(size, filtered.size(), bytes)});
    }
    return weighed;
}

bool is_dense(const std::vector<FilterInput> &passes, size_t weight) {
    const size_t bytes = raw_bytes(passes);
    return bytes > kDenseFrom && weight * kDenseShare > bytes;
}

size_t weigh_dense(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                   FilterStrategy strategy) {
    const size_t bytes = raw_bytes(passes);
    std::vector<uint8_t> filtered, stream;
    filter_passes(strategy, passes, step, bytes > kSampleFrom, filtered);
    if (!deflater.strong_stream(filtered.data(), filtered.size(), stream, true)) return SIZE_MAX;
    return scaled(stream.size(), filtered.size(), bytes);
}

bool compress_image_data(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                         FilterStrategy strategy, std::vector<uint8_t> &stream) {
    std::vector<uint8_t> filtered;
    filter_passes(strategy, passes, step, false, filtered);
    return deflater.strong_stream(filtered.data(), filtered.size(), stream, false) &&
           deflater.improve(filtered.data(), filtered.size(), stream);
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

bool best_strategy(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                   FilterStrategy *best) {
    const std::vector<WeighedFilter> weighed =
        weigh_strategies(deflater, passes, step,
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
            const size_t weight = weigh_dense(deflater, passes, step, weighed[k].strategy);
            if (weight < lightest) {
                lightest = weight;
                chosen = k;
            }
        }
    }
    *best = weighed[chosen].strategy;
    return true;
}

bool smallest_image_data(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                         std::vector<uint8_t> &stream) {
    FilterStrategy strategy = FilterStrategy::none;
    return best_strategy(deflater, passes, step, &strategy) &&
           compress_image_data(deflater, passes, step, strategy, stream);
}

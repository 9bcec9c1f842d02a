// The image data of a PNG at its smallest, for the writers' smallest mode: the row filters chosen by
// trials, and the deflate stream from the strongest coder that pays for its time. Also the one rule
// that holds in every mode: data so short that libdeflate would store it is given zlib's stream when
// that is shorter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The rows of one picture, or of one Adam7 pass, before filtering: height rows of row_bytes.
struct FilterInput {
    const uint8_t *raw = nullptr;
    size_t row_bytes = 0;
    int32_t height = 0;
};

// How the filter type of each row is chosen.
enum class FilterStrategy : uint8_t {
    none,     // type 0 everywhere
    sub,      // one type everywhere
    up,
    average,
    paeth,
    min_sum,  // per row, the type whose bytes read as signed values lie nearest zero
    entropy,  // per row, the type whose bytes have the smallest Shannon entropy
    brute,    // per row, the type that adds the fewest bytes to a deflate of the rows before it
};

// Appends rows filtered with strategy to out, a filter byte before each row. step: the bytes of one
// pixel (1 for depths below 8).
void filter_with(FilterStrategy strategy, const FilterInput &rows, int32_t step, std::vector<uint8_t> &out);

// Picks, for each member, the shortest zlib stream among the coders it has. Not shared between
// threads. std::bad_alloc when a coder cannot have its memory.
class SmallestDeflater {
public:
    // zopfli: whether the slowest coder may run (the whole frames, many large pictures, go without it:
    // on the benchmark's photo animations it took 0.12 % off them in three times the time).
    explicit SmallestDeflater(bool zopfli = true);
    ~SmallestDeflater();
    SmallestDeflater(const SmallestDeflater &) = delete;
    SmallestDeflater &operator=(const SmallestDeflater &) = delete;

    // The shortest stream of data that libdeflate at its strongest level, zlib for short data, and
    // zopfli for data that shrinks little (where its time pays best) give. false when a coder failed.
    bool compress(const uint8_t *data, size_t size, std::vector<uint8_t> &out);
    // libdeflate's stream at its strongest level into out (dense: for weighing data that shrinks
    // little, at a faster strong level).
    bool strong_stream(const uint8_t *data, size_t size, std::vector<uint8_t> &out, bool dense);
    // out, a stream of data, replaced by zlib's (short data) or zopfli's where shorter.
    bool improve(const uint8_t *data, size_t size, std::vector<uint8_t> &out);
    // The size at a quick level, for weighing candidates against each other.
    size_t trial_size(const uint8_t *data, size_t size);

private:
    bool m_zopfli;
    struct libdeflate_compressor *m_strong;  // the strongest level
    struct libdeflate_compressor *m_dense;   // the strong level that weighs dense data
    struct libdeflate_compressor *m_trial;
    std::vector<uint8_t> m_scratch;
};

// The zlib stream of data: libdeflate's into out, replaced by zlib's where data is short enough that
// zlib's fixed codes beat libdeflate's stored block. Used by every writer that does not go through
// libpng, in every mode. false when the compressor failed.
bool deflate_short_aware(struct libdeflate_compressor *compressor, const uint8_t *data, size_t size,
                         std::vector<uint8_t> &out);

// A way of filtering a picture, weighed: the bytes of its stream at the quick level (for a large
// picture, those of a sample of its rows, scaled to the whole).
struct WeighedFilter {
    FilterStrategy strategy = FilterStrategy::none;
    size_t weight = 0;
};
// The passes (one, or the non-empty ones of Adam7) filtered with each of strategies that applies
// (brute force only to small pictures), each weighed. step as for filter_with.
std::vector<WeighedFilter> weigh_strategies(SmallestDeflater &deflater, const std::vector<FilterInput> &passes,
                                            int32_t step, std::initializer_list<FilterStrategy> strategies);
// The ways worth weighing again at a strong level (dense data): the indexes of weights (SIZE_MAX:
// none) within a few per cent of the lightest, lightest first; at least the lightest.
std::vector<size_t> shortlist(const std::vector<size_t> &weights);
// A picture of more than 64 KiB whose weight shows it shrinks little (a photo): the quick level
// misjudges its ways, which are weighed again at a strong level.
bool is_dense(const std::vector<FilterInput> &passes, size_t weight);
// The weight of one strategy of dense data at the strong level that weighs it (a sample of a large
// picture; SIZE_MAX when the coder failed).
size_t weigh_dense(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                   FilterStrategy strategy);
// The image data of the passes filtered with strategy: one zlib stream at its smallest. false when a
// coder failed.
bool compress_image_data(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                         FilterStrategy strategy, std::vector<uint8_t> &stream);

// The strategy whose rows weigh least: every strategy at the quick level, the close ones of dense
// data again at a strong level. false when a coder failed; std::bad_alloc when memory runs out.
bool best_strategy(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                   FilterStrategy *best);
// Image data at its smallest: the best strategy's rows compressed for good into stream.
bool smallest_image_data(SmallestDeflater &deflater, const std::vector<FilterInput> &passes, int32_t step,
                         std::vector<uint8_t> &stream);

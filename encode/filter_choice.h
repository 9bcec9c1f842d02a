// The filter strategy of a picture's rows, as the compressor's family chooses it by trial
// compressions, and the picture's image data: its rows filtered so and compressed.
//
// The default family weighs none against min_sum at the quick level; the search weighs every
// strategy that applies at its own level, and the close ones of dense data (a photo) again at a
// strong one. A large picture is weighed by a sample of its rows (the one sampler, weigh()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "compressor.h"
#include "row_filter.h"

// How one trial weighs a picture: at a libdeflate level, and a picture of more than sample_from
// bytes (its rows, with their filter bytes where filter_bytes) by the bands of its rows, the first
// kSampleBand rows of every kSamplePeriod. A per-row strategy chooses the type of a band's first row
// against the row above it, or, where band_alone, as if the band began the picture (the type is
// then applied against the row above it).
struct Trial {
    int level;
    size_t sample_from;
    bool filter_bytes;
    bool band_alone;
};
constexpr int32_t kSampleBand = 16;
constexpr int32_t kSamplePeriod = 64;
// The quick trial samples frames of more than 64 KiB of rows; the search's pictures of more than
// 256 KiB.
constexpr Trial kQuickTrial{kQuickTrialLevel, size_t(64) << 10, false, false};
constexpr Trial kSearchTrial{kSearchTrialLevel, size_t(256) << 10, true, true};
constexpr Trial kDenseTrial{kDenseTrialLevel, size_t(256) << 10, true, true};

// The weight of passes (one, or the non-empty ones of Adam7) filtered with strategy: the size of
// their stream at the trial's level, for a large picture that of its sample scaled to the whole. top:
// the canvas row of the first row, so that the frames of an animation are sampled in the same canvas
// rows (0 for a picture of its own). step: the bytes of one pixel (1 for depths below 8). 0 when the
// coder failed. scratch (null: one of its own) holds the filtered rows weighed.
size_t weigh(Compressor &compressor, const Trial &trial, const std::vector<FilterInput> &passes, int32_t step,
             FilterStrategy strategy, int32_t top = 0, std::vector<uint8_t> *scratch = nullptr);

// A way of filtering a picture, weighed.
struct WeighedFilter {
    FilterStrategy strategy = FilterStrategy::none;
    size_t weight = 0;
};
// Each of strategies that applies (brute force only to small pictures) weighed at the search's
// trial; those whose coder failed are left out.
std::vector<WeighedFilter> weigh_strategies(Compressor &compressor, const std::vector<FilterInput> &passes,
                                            int32_t step, std::initializer_list<FilterStrategy> strategies);
// The ways worth weighing again at a strong level (dense data): the indexes of weights (SIZE_MAX:
// none) within a few per cent of the lightest, lightest first; at least the lightest.
std::vector<size_t> shortlist(const std::vector<size_t> &weights);
// A picture of more than 64 KiB whose weight shows it shrinks little (a photo): the search's trial
// misjudges its ways, which are weighed again at the dense trial.
bool is_dense(const std::vector<FilterInput> &passes, size_t weight);

// No weight known yet.
constexpr size_t kUnweighed = SIZE_MAX;
// The strategy of passes in the compressor's family into *chosen: the default's min_sum where it
// weighs less than none at the quick trial (none_weight: that weight, where it is known), else none;
// the search's the lightest of every strategy. false when every coder failed; std::bad_alloc when
// memory runs out. scratch as for weigh().
bool choose_strategy(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step, int32_t top,
                     FilterStrategy *chosen, size_t none_weight = kUnweighed, std::vector<uint8_t> *scratch = nullptr);

// The image data of passes filtered with strategy: one zlib stream from the family's coders. false
// when a coder failed.
bool compress_image_data(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step,
                         FilterStrategy strategy, std::vector<uint8_t> &stream);
// The image data of passes with the strategy the family chooses.
bool image_data_of(Compressor &compressor, const std::vector<FilterInput> &passes, int32_t step, int32_t top,
                   std::vector<uint8_t> &stream);

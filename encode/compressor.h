// The deflate coders of a file's image data, texts and profile, in the family that the writing
// switches choose once per file (CompressorLevels): the default family compresses image data with
// libdeflate at a level by the data's size and chooses each picture's filters quickly; the search
// (the smallest mode) weighs every filter strategy and palette, and compresses everything with
// libdeflate's strongest level and, where the family has it, zopfli on data that shrinks little. In
// every family data so short that libdeflate would store it gets zlib's stream where that is shorter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Image data of up to this many bytes (filtered rows) is compressed at small_level, more at
// large_level.
constexpr size_t kSmallDataBytes = size_t(64) << 10;

// One family's levels; every field is a libdeflate compression level (1 to 12) unless it says
// otherwise.
struct CompressorLevels {
    bool search = false;   // the smallest mode: every filter strategy and palette weighed
    int small_level = 12;  // image data of up to kSmallDataBytes
    int large_level = 9;   // larger image data
    int comment_level = 0;  // zTXt comments; 0: zlib's default settings, as libpng's writer has them
    int profile_level = 9;  // the iCCP profile
    bool zopfli = false;    // zopfli where data shrinks little (up to a size where its time pays)
};

// The families (bench/README.md says what chose their levels). The animated PNG: large frames at
// libdeflate's strongest lazy level, small ones at its strongest.
constexpr CompressorLevels kAnimationLevels{false, 12, 9, 0, 9, false};
// The whole frames, which each hold the whole canvas: large ones at libdeflate's default level.
constexpr CompressorLevels kWholeFrameLevels{false, 12, 6, 0, 9, false};
// The smallest mode: libdeflate's strongest level everywhere, and zopfli.
constexpr CompressorLevels kSearchLevels{true, 12, 12, 12, 12, true};
// The smallest mode's whole frames, many large pictures: without zopfli.
constexpr CompressorLevels kWholeFrameSearchLevels{true, 12, 12, 12, 12, false};

// The libdeflate levels that weigh candidates against each other: the quick one (the frames'
// rectangles, the default family's filters), the search's, and the strong one that weighs the
// close candidates of dense data (a photo) again.
constexpr int kQuickTrialLevel = 1;
constexpr int kSearchTrialLevel = 6;
constexpr int kDenseTrialLevel = 10;

struct libdeflate_compressor;

// The coders of one thread in one family: the search's three strong ones are made at once, every
// other the first time it is needed (std::bad_alloc when one cannot have its memory). Not shared
// between threads.
class Compressor {
public:
    explicit Compressor(const CompressorLevels &levels);
    ~Compressor();
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    const CompressorLevels &levels() const { return m_levels; }

    // The zlib stream of filtered image data into out, at the family's level for its size. false
    // when a coder failed.
    bool image_data(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
        return deflate(size <= kSmallDataBytes ? m_levels.small_level : m_levels.large_level, data, size, out);
    }
    // The zlib stream of a comment's text (a zTXt chunk's), and of an ICC profile (iCCP's).
    bool comment(const uint8_t *data, size_t size, std::vector<uint8_t> &out);
    bool profile(const uint8_t *data, size_t size, std::vector<uint8_t> &out) {
        return deflate(m_levels.profile_level, data, size, out);
    }
    // The size of data's stream at a trial level, without keeping it (0 when the coder failed).
    size_t trial_size(int level, const uint8_t *data, size_t size);

private:
    libdeflate_compressor *coder(int level);
    // libdeflate's stream at level, replaced by zlib's (short data) or zopfli's (in a family with
    // zopfli) where shorter.
    bool deflate(int level, const uint8_t *data, size_t size, std::vector<uint8_t> &out);

    CompressorLevels m_levels;
    libdeflate_compressor *m_coders[13] = {};  // by level
    std::vector<uint8_t> m_scratch;
};

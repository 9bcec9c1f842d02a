// The encoders on their own: filtered rows that decode back, bands that come out as in the whole
// picture and follow the canvas's rows, streams that inflate back in every compressor family, the
// colour table, the census's formats and the chunk data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chunk_data.h"
#include "colour_table.h"
#include "compressor.h"
#include "filter_choice.h"
#include "pixel_format.h"
#include "row_filter.h"

namespace {

std::vector<uint8_t> noise(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t &b : bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

// Rows that look like a picture: runs with some noise.
std::vector<uint8_t> picture_rows(size_t row_bytes, int32_t height, uint32_t seed) {
    std::vector<uint8_t> rows = noise(row_bytes * size_t(height), seed);
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k] % 4 != 0) rows[k] = uint8_t((k % row_bytes) / 7 + (k / row_bytes) * 3);
    return rows;
}

// PNG's reconstruction of filtered rows (a filter byte before each), written from the standard.
std::vector<uint8_t> unfilter(const std::vector<uint8_t> &filtered, size_t row_bytes, size_t step) {
    std::vector<uint8_t> raw;
    std::vector<uint8_t> above(row_bytes, 0);
    for (size_t at = 0; at < filtered.size(); at += row_bytes + 1) {
        const int type = filtered[at];
        std::vector<uint8_t> row(row_bytes);
        for (size_t i = 0; i < row_bytes; ++i) {
            const int x = filtered[at + 1 + i];
            const int a = i >= step ? row[i - step] : 0, b = above[i], c = i >= step ? above[i - step] : 0;
            int predicted = 0;
            if (type == 1) predicted = a;
            if (type == 2) predicted = b;
            if (type == 3) predicted = (a + b) / 2;
            if (type == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            row[i] = uint8_t(x + predicted);
        }
        raw.insert(raw.end(), row.begin(), row.end());
        above = row;
    }
    return raw;
}

std::vector<uint8_t> inflated(const std::vector<uint8_t> &stream, size_t size) {
    std::vector<uint8_t> out(size + 1);
    uLongf length = uLongf(out.size());
    if (uncompress(out.data(), &length, stream.data(), uLong(stream.size())) != Z_OK) return {};
    out.resize(length);
    return out;
}

const FilterStrategy kStrategies[] = {FilterStrategy::none,    FilterStrategy::sub,     FilterStrategy::up,
                                      FilterStrategy::average, FilterStrategy::paeth,   FilterStrategy::min_sum,
                                      FilterStrategy::entropy, FilterStrategy::brute};

// Every strategy at one, three and four bytes a pixel: the rows decode back as PNG decodes them, and
// a band of rows comes out as it does in the whole picture (brute force weighs a row by the rows
// before it in the same call, so only its decoding is held).
TEST(RowFilter, RowsDecodeBackAndABandComesOutAsInTheWholePicture) {
    for (const int32_t step : {1, 3, 4}) {
        const size_t row_bytes = size_t(step) * 23;
        const int32_t height = 9;
        const std::vector<uint8_t> raw = picture_rows(row_bytes, height, uint32_t(step));
        const FilterInput rows{raw.data(), row_bytes, height};
        for (const FilterStrategy strategy : kStrategies) {
            SCOPED_TRACE("step " + std::to_string(step) + ", strategy " + std::to_string(int(strategy)));
            std::vector<uint8_t> whole;
            filter_with(strategy, rows, step, whole);
            ASSERT_EQ(whole.size(), size_t(height) * (row_bytes + 1));
            EXPECT_EQ(unfilter(whole, row_bytes, size_t(step)), raw);
            if (strategy == FilterStrategy::brute) continue;
            std::vector<uint8_t> band;
            filter_rows(strategy, rows, step, 3, 7, band);
            EXPECT_EQ(band, std::vector<uint8_t>(whole.begin() + 3 * long(row_bytes + 1),
                                                 whole.begin() + 7 * long(row_bytes + 1)));
        }
    }
}

// A frame of more than 64 KiB of rows is weighed by the bands of the canvas's rows: rows of zeros
// where the canvas's bands fall and noise elsewhere weigh little, the same rows a band's height
// lower on the canvas weigh much. A small picture is weighed whole.
TEST(Sampler, BandsFollowTheCanvasRows) {
    const size_t row_bytes = 512;
    const int32_t height = 256, top = 40;
    std::vector<uint8_t> raw = noise(row_bytes * size_t(height), 7);
    for (int32_t y = 0; y < height; ++y)
        if ((top + y) % kSamplePeriod < kSampleBand) std::fill_n(raw.begin() + long(size_t(y) * row_bytes), row_bytes, 0);
    Compressor compressor(kAnimationLevels);
    const std::vector<FilterInput> passes{{raw.data(), row_bytes, height}};
    const size_t in_bands = weigh(compressor, kQuickTrial, passes, 1, FilterStrategy::none, top);
    const size_t off_bands = weigh(compressor, kQuickTrial, passes, 1, FilterStrategy::none, top + kSampleBand);
    EXPECT_LT(in_bands * 20, raw.size());
    EXPECT_GT(off_bands, raw.size() / 2);

    const std::vector<uint8_t> small = picture_rows(100, 50, 3);
    std::vector<uint8_t> filtered;
    filter_with(FilterStrategy::min_sum, {small.data(), 100, 50}, 1, filtered);
    EXPECT_EQ(weigh(compressor, kQuickTrial, {{small.data(), 100, 50}}, 1, FilterStrategy::min_sum, top),
              compressor.trial_size(kQuickTrialLevel, filtered.data(), filtered.size()));
}

// Each family's streams inflate back to their data; short data gets zlib's stream where libdeflate
// would store it (4 bytes: 12 bytes of stream instead of 15); the default family's comments are zlib's
// default stream, as libpng's writer has them.
TEST(Compressor, EveryFamilysStreamsInflateBack) {
    const std::vector<uint8_t> photo = noise(30000, 1), drawing = picture_rows(300, 300, 2), four = noise(4, 3);
    for (const CompressorLevels *levels : {&kAnimationLevels, &kWholeFrameLevels, &kSearchLevels, &kWholeFrameSearchLevels}) {
        SCOPED_TRACE(std::to_string(levels->large_level) + (levels->search ? " search" : "") +
                     (levels->zopfli ? " zopfli" : ""));
        Compressor compressor(*levels);
        for (const std::vector<uint8_t> *data : {&photo, &drawing, &four}) {
            std::vector<uint8_t> stream;
            ASSERT_TRUE(compressor.image_data(data->data(), data->size(), stream));
            EXPECT_EQ(inflated(stream, data->size()), *data);
            ASSERT_TRUE(compressor.profile(data->data(), data->size(), stream));
            EXPECT_EQ(inflated(stream, data->size()), *data);
            ASSERT_TRUE(compressor.comment(data->data(), data->size(), stream));
            EXPECT_EQ(inflated(stream, data->size()), *data);
        }
        std::vector<uint8_t> stream;
        ASSERT_TRUE(compressor.image_data(four.data(), four.size(), stream));
        EXPECT_EQ(stream.size(), 12u);
    }
    Compressor plain(kAnimationLevels);
    std::vector<uint8_t> comment;
    ASSERT_TRUE(plain.comment(drawing.data(), drawing.size(), comment));
    uLongf length = compressBound(uLong(drawing.size()));
    std::vector<uint8_t> zlib(length);
    ASSERT_EQ(compress2(zlib.data(), &length, drawing.data(), uLong(drawing.size()), Z_DEFAULT_COMPRESSION), Z_OK);
    zlib.resize(length);
    EXPECT_EQ(comment, zlib);
}

TEST(ColourTable, FindsWhatWasAddedAndNothingElse) {
    ColourTable table;
    std::vector<CanvasPixel> colours{kTransparentPixel};
    for (uint32_t k = 0; k < 256; ++k) colours.push_back(0xFF000000u | (k * 0x010203u) | (k << 20));
    for (size_t k = 0; k < colours.size(); ++k) table.add(colours[k], int32_t(k));
    for (size_t k = 0; k < colours.size(); ++k) EXPECT_EQ(table.find(colours[k]), int32_t(k)) << k;
    EXPECT_EQ(table.find(0xFF123456u), -1);
    EXPECT_EQ(ColourTable().find(kTransparentPixel), -1);
}

CanvasPixel rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r | g << 8 | b << 16; }

TEST(PixelFormat, DepthRuleAndTheCensussFormats) {
    const std::pair<size_t, int32_t> depths[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
    for (const auto &[entries, depth] : depths) EXPECT_EQ(bit_depth_for(entries), depth) << entries;

    struct Case {
        const char *name;
        std::vector<CanvasPixel> pixels;
        bool spare;  // a transparent entry where it costs no depth
        PixelKind kind;
        int32_t depth;
        bool transparent;
    };
    std::vector<CanvasPixel> many;
    for (uint32_t k = 0; k < 257; ++k) many.push_back(rgb(k & 255, k >> 8, 9));
    const Case cases[] = {
        {"two colours: a spare entry would take a second bit", {rgb(1, 2, 3), rgb(4, 5, 6)}, true, PixelKind::indexed, 1, false},
        {"three colours and a spare entry", {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)}, true, PixelKind::indexed, 2, true},
        {"three colours, no spare entry", {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)}, false, PixelKind::indexed, 2, false},
        {"a transparent pixel", {rgb(1, 2, 3), kTransparentPixel}, false, PixelKind::indexed, 1, true},
        {"257 colours", many, false, PixelKind::rgb, 8, false},
        {"257 colours and a transparent pixel", {}, false, PixelKind::rgb, 8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CanvasPixel> pixels = c.pixels;
        if (pixels.empty()) {
            pixels = many;
            pixels.push_back(kTransparentPixel);
        }
        const PixelFormat format = ColourCensus(pixels.data(), int64_t(pixels.size())).format(c.spare);
        EXPECT_EQ(format.kind, c.kind);
        EXPECT_EQ(format.bit_depth, c.depth);
        EXPECT_EQ(format.has_transparent, c.transparent);
        if (format.kind == PixelKind::rgb && format.has_transparent) {
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), format.key), 0) << "the key is no colour shown";
        }
    }
}

struct Sized {
    size_t bytes;
};
size_t file_bytes(const Sized &s) { return s.bytes; }

TEST(ChunkData, HistogramAndTheSmallerOfTwo) {
    EXPECT_EQ(histogram_chunk({5, 0, 65535}), (std::vector<uint8_t>{0, 5, 0, 0, 0xFF, 0xFF}));
    // Above 65535 the largest becomes 65535 and a used colour never falls to 0.
    EXPECT_EQ(histogram_chunk({70000, 1, 0}), (std::vector<uint8_t>{0xFF, 0xFF, 0, 1, 0, 0}));
    const Sized searched{10}, same{10}, smaller{9};
    EXPECT_EQ(&keep_smaller(searched, same), &searched) << "a tie keeps the searched one";
    EXPECT_EQ(&keep_smaller(searched, smaller), &smaller);
    PictureEncoding encoding;
    encoding.plte = {1, 2, 3};
    encoding.image_data.assign(20, 0);
    EXPECT_EQ(file_bytes(encoding), 3u + 12 + 20 + 12);
}

}  // namespace

// The encoders on their own: filtered rows that decode back, bands that come out as in the whole
// picture and follow the canvas's rows, streams that inflate back in every compressor family, the
// colour table, the census's formats and the chunk data.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>
#include <zopfli/zopfli.h>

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

std::vector<uint8_t> zlib_stream(const std::vector<uint8_t> &data) {
    uLongf length = compressBound(uLong(data.size()));
    std::vector<uint8_t> stream(length);
    if (compress2(stream.data(), &length, data.data(), uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    stream.resize(length);
    return stream;
}

size_t zopfli_size(const std::vector<uint8_t> &data, int iterations) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = iterations;
    unsigned char *out = nullptr;
    size_t length = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, data.data(), data.size(), &out, &length);
    std::free(out);
    return length;
}


// Bytes of a seeded generator: step(state) gives the next byte.
template <class Step>
std::vector<uint8_t> generated(size_t size, Step step) {
    std::vector<uint8_t> data;
    uint32_t state = 7;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        data.push_back(step(state, i));
    }
    return data;
}

// libdeflate's stream of data at level, alone.
std::vector<uint8_t> libdeflate_stream(int level, const std::vector<uint8_t> &data) {
    libdeflate_compressor *compressor = libdeflate_alloc_compressor(level);
    if (compressor == nullptr) return {};
    std::vector<uint8_t> stream(libdeflate_zlib_compress_bound(compressor, data.size()));
    stream.resize(libdeflate_zlib_compress(compressor, data.data(), data.size(), stream.data(), stream.size()));
    libdeflate_free_compressor(compressor);
    return stream;
}

// The smallest mode keeps the shortest stream of the coders that apply: libdeflate at its strongest
// level always, zlib for short data, zopfli for data that shrinks little (to more than a third); and
// every mode gives short data zlib's stream where that is shorter. Each input is one where the coder
// named wins.
TEST(SmallestCoders, KeepTheShortestStream) {
    enum class Winner { zlib, libdeflate, zopfli };
    struct Case {
        const char *name;
        std::vector<uint8_t> data;
        Winner winner;
    };
    // Rows of a 4-colour drawing with every other pixel noise; words of a 1,000-word dictionary (long
    // matches, costly to code); small signed differences, as a filtered photo has them.
    const std::vector<uint8_t> drawing = generated(1000, [](uint32_t s, size_t i) {
        return uint8_t((s >> 16) % 2 == 0 ? (s >> 8) % 4 : (i / 5 + i / 768) % 4);
    });
    std::vector<uint8_t> words;
    {
        const std::vector<uint8_t> letters = generated(6000, [](uint32_t s, size_t) { return uint8_t(s >> 24); });
        const std::vector<uint8_t> picks = generated(20000, [](uint32_t s, size_t) { return uint8_t(s >> 16); });
        for (size_t k = 0; words.size() < 65536; ++k) {
            const size_t word = (size_t(picks[k % picks.size()]) * 4 + k / picks.size()) % 1000;
            words.insert(words.end(), letters.begin() + long(word * 6), letters.begin() + long(word * 6 + 2 + word % 5));
        }
        words.resize(65536);
    }
    const std::vector<uint8_t> faint = generated(65536, [](uint32_t s, size_t) {
        const int value = int((s >> 16) % 4);
        return uint8_t((s >> 8) & 1 ? value : -value);
    });
    const Case cases[] = {
        {"4 bytes: zlib's fixed codes beat libdeflate's stored block", {1, 2, 3, 4}, Winner::zlib},
        {"1,000 bytes of a dithered drawing: libdeflate beats zlib", drawing, Winner::libdeflate},
        {"64 KiB of words that shrink little: zopfli beats libdeflate", words, Winner::zopfli},
        {"64 KiB of faint noise: libdeflate beats zopfli", faint, Winner::libdeflate},
    };
    Compressor search(kSearchLevels);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool is_short = c.data.size() <= 4096;
        std::vector<uint8_t> smallest, strong;
        ASSERT_TRUE(search.image_data(c.data.data(), c.data.size(), smallest));
        strong = libdeflate_stream(12, c.data);
        ASSERT_FALSE(strong.empty());
        EXPECT_EQ(inflated(smallest, c.data.size()), c.data);
        const size_t zlib = zlib_stream(c.data).size();
        // The case is what it says.
        if (is_short) {
            EXPECT_EQ(zlib < strong.size(), c.winner == Winner::zlib) << zlib << " against " << strong.size();
        } else {
            EXPECT_GT(strong.size() * 3, c.data.size()) << "it shrinks little";
            const size_t zopfli = zopfli_size(c.data, 3);
            EXPECT_EQ(zopfli < strong.size(), c.winner == Winner::zopfli) << zopfli << " against " << strong.size();
        }
        EXPECT_LE(smallest.size(), strong.size());
        if (is_short) {
            EXPECT_LE(smallest.size(), zlib);
        }
        if (c.winner == Winner::zopfli) {
            EXPECT_LT(smallest.size(), strong.size());
        }
        if (!is_short) continue;
        // Every family: the default's coder of the writers that frame their own files (the profile's,
        // libdeflate's level 9).
        const std::vector<uint8_t> plain = libdeflate_stream(9, c.data);
        std::vector<uint8_t> aware;
        EXPECT_TRUE(Compressor(kAnimationLevels).profile(c.data.data(), c.data.size(), aware));
        EXPECT_EQ(inflated(aware, c.data.size()), c.data);
        EXPECT_EQ(aware.size(), std::min(plain.size(), zlib));
    }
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

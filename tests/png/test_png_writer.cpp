// The PNG image writer: colour analysis, header chunks, rows, interlacing and failures, checked
// through libpng's reader, a raw chunk walk and pngcheck.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "png_fixture.h"

namespace png_test {
namespace {

using Palette = std::vector<std::array<uint8_t, 3>>;

// Pixels are indexes into colours, in display order, and transparent is such an index, with -1 for
// none. The other fields keep Frame's defaults, so a case that needs counts, left, top or
// interlaced sets them on the returned frame.
Frame frame_of(int32_t width, int32_t height, std::vector<uint8_t> pixels, std::vector<Rgb> colours,
               int32_t transparent = -1) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = std::move(pixels);
    frame.colours = std::move(colours);
    frame.transparent = transparent;
    return frame;
}

// Each value becomes one gray entry with three equal components. It is narrowed to uint8_t, so
// values have to stay within 0 to 255.
std::vector<Rgb> levels(std::initializer_list<int> values) {
    std::vector<Rgb> map;
    for (int v : values) map.push_back(Rgb{uint8_t(v), uint8_t(v), uint8_t(v)});
    return map;
}

// kJunk fills map entries that no pixel uses. It appears in no expected palette, so an unused
// entry that is copied into PLTE fails the comparison.
const Rgb kRed{200, 0, 0}, kGreen{0, 200, 0}, kBlue{0, 0, 200}, kJunk{1, 2, 3};

// ---- colour analysis: grayscale or palette, depth, compaction, tRNS --------------------------

struct AnalysisCase {
    const char *name;
    Frame frame;
    int colour_type;
    int bit_depth;
    Palette palette;               // PLTE as written; empty for grayscale
    std::vector<uint8_t> samples;  // stored pixel values, display order
    // Indexed by the written palette entry, not by the frame's index. The list may be shorter than
    // the palette, and PNG treats the entries past its end as opaque.
    std::vector<uint8_t> trns_alpha;  // palette tRNS; empty: none
    // Given in units of the image's bit depth, so white in a 1-bit image is 1 and not 255.
    int trns_gray = -1;               // grayscale tRNS level; -1: none
};

// The cases pin down one choice: gray wins when its depth is no greater than the depth palette
// indexes would need. Gray takes 1 bit for levels 0 and 255, 2 bits for multiples of 85, 4 bits
// for multiples of 17 and 8 bits otherwise. Indexes take 1, 2, 4 or 8 bits for up to 2, 4, 16 or
// 256 entries.
std::vector<AnalysisCase> analysis_cases() {
    std::vector<AnalysisCase> cases;
    cases.push_back({"black and white: 1-bit gray", frame_of(2, 2, {0, 1, 1, 0}, levels({0, 255})),
                     PNG_COLOR_TYPE_GRAY, 1, {}, {0, 1, 1, 0}, {}, -1});
    // 128 lies between 119 and 136, the nearest multiples of 17, so gray would need 8 bits while
    // two palette entries need only 1.
    cases.push_back({"levels 0 and 128: gray depth 8 exceeds index depth 1, so palette",
                     frame_of(2, 2, {0, 1, 1, 0}, levels({0, 128})), PNG_COLOR_TYPE_PALETTE, 1,
                     {{0, 0, 0}, {128, 128, 128}}, {0, 1, 1, 0}, {}, -1});
    // A 2-bit sample is the level divided by 85, so index 3 with level 255 is stored as 3. The
    // samples therefore equal the indexes here.
    cases.push_back({"levels 0, 85, 170, 255: 2-bit gray", frame_of(4, 1, {3, 2, 1, 0}, levels({0, 85, 170, 255})),
                     PNG_COLOR_TYPE_GRAY, 2, {}, {3, 2, 1, 0}, {}, -1});
    {
        Frame f = frame_of(16, 1, {}, {});
        std::vector<uint8_t> samples;
        // The ramp runs downwards so that index and sample differ: index 0 has level 255 and
        // sample 255 / 17 = 15, while index 15 has level 0 and sample 0. A writer that stored the
        // raw index would fail.
        for (int i = 0; i < 16; ++i) {
            f.pixels.push_back(uint8_t(i));
            f.colours.push_back(levels({255 - 17 * i})[0]);
            samples.push_back(uint8_t(15 - i));
        }
        cases.push_back({"sixteen multiples of 17: 4-bit gray", f, PNG_COLOR_TYPE_GRAY, 4, {}, samples, {}, -1});
    }
    {
        Frame f = frame_of(16, 2, {}, {});
        std::vector<uint8_t> samples;
        // The levels run from 1 to 94. A few, such as 34 and 85, are multiples of 17, but one
        // level off the grid is enough to need 8 bits. More than 16 entries also need 8-bit
        // indexes, which makes the tie. At 8 bits the sample is the level itself.
        for (int i = 0; i < 32; ++i) {
            f.pixels.push_back(uint8_t(i));
            f.colours.push_back(levels({3 * i + 1})[0]);
            samples.push_back(uint8_t(3 * i + 1));
        }
        cases.push_back({"32 levels off the 17 grid: 8-bit gray (a tie goes to gray)", f, PNG_COLOR_TYPE_GRAY, 8, {},
                         samples, {}, -1});
    }
    cases.push_back({"four levels off the 17 grid: 2-bit palette", frame_of(4, 1, {0, 1, 2, 3}, levels({10, 20, 30, 40})),
                     PNG_COLOR_TYPE_PALETTE, 2, {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {40, 40, 40}}, {0, 1, 2, 3},
                     {}, -1});
    // A gray tRNS names a level, not an entry. Entries 0 and 2 are both black, so marking level 0
    // would also hide the opaque pixel of entry 2. Only a palette keeps them apart, and its three
    // entries need 2 bits.
    cases.push_back({"transparent level also at another used entry: palette",
                     frame_of(4, 1, {0, 1, 2, 1}, levels({0, 255, 0}), 0), PNG_COLOR_TYPE_PALETTE, 2,
                     {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}, {0, 1, 2, 1}, {0}, -1});
    cases.push_back({"transparent black beside unused (black) entries: palette",
                     frame_of(4, 1, {0, 1, 1, 0}, levels({0, 255}), 0), PNG_COLOR_TYPE_PALETTE, 1,
                     {{0, 0, 0}, {255, 255, 255}}, {0, 1, 1, 0}, {0}, -1});
    // The same map as the case before, with the other entry transparent. White can be named by its
    // level without touching another entry, so the image stays gray and the palette form is not
    // needed.
    cases.push_back({"transparent white: gray with a tRNS level", frame_of(4, 1, {0, 1, 1, 0}, levels({0, 255}), 1),
                     PNG_COLOR_TYPE_GRAY, 1, {}, {0, 1, 1, 0}, {}, 1});
    {
        // Used indexes move down in order: 0, 5, 7 become 0, 1, 2. The palette still has 8
        // entries, the highest used index plus one, so the depth is 4 and the tail is black
        // instead of kJunk. Transparent index 5 becomes entry 1, and tRNS stops there as 255, 0.
        std::vector<Rgb> colours(8, kJunk);
        colours[0] = kRed;
        colours[5] = kGreen;
        colours[7] = kBlue;
        cases.push_back({"indexes 0, 5, 7: compacted, palette length 8, depth 4, tRNS 255 0",
                         frame_of(3, 2, {0, 5, 7, 5, 0, 7}, colours, 5), PNG_COLOR_TYPE_PALETTE, 4,
                         {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                         {0, 1, 2, 1, 0, 2}, {255, 0}, -1});
    }
    // Index 2 is in the map, but the highest used index is 1, so kBlue is dropped along with its
    // transparency and two entries fit in 1 bit.
    cases.push_back({"transparent index that no pixel uses: no tRNS",
                     frame_of(2, 1, {0, 1}, {kRed, kGreen, kBlue}, 2), PNG_COLOR_TYPE_PALETTE, 1,
                     {{200, 0, 0}, {0, 200, 0}}, {0, 1}, {}, -1});
    {
        Frame f = frame_of(4, 1, {0, 1, 2, 2}, {kRed, kGreen, kBlue});
        // Overrides the count of index 2 with 0 although two pixels store it. The analysis goes by
        // the counts, so kBlue gets no entry, and its pixels must be redirected to entry 0 to stay
        // inside the two-entry palette.
        f.counts = {{2, 0}};
        cases.push_back({"filled-in pixels of an uncounted index: palette entry 0", f, PNG_COLOR_TYPE_PALETTE, 1,
                         {{200, 0, 0}, {0, 200, 0}}, {0, 1, 0, 0}, {}, -1});
    }
    {
        Frame f = frame_of(4, 1, {1, 0, 2, 2}, levels({0, 255, 128}));
        // Level 128 would force 8-bit gray if index 2 counted as used. With its count at 0 only
        // levels 0 and 255 matter, so 1 bit is enough and the two uncounted pixels become sample
        // 0.
        f.counts = {{2, 0}};
        cases.push_back({"filled-in pixels of an uncounted index: gray level 0", f, PNG_COLOR_TYPE_GRAY, 1, {},
                         {1, 0, 0, 0}, {}, -1});
    }
    {
        Frame f = frame_of(2, 1, {0, 0}, {kRed});
        // With no used colour left there is nothing to rule out gray, so kRed does not lead to a
        // palette and both pixels become sample 0.
        f.counts = {{0, 0}};
        cases.push_back({"no pixel counted at all: 1-bit gray, all 0", f, PNG_COLOR_TYPE_GRAY, 1, {}, {0, 0}, {}, -1});
    }
    {
        // With no gaps among the used indexes, compaction has to leave them as they are, so the
        // stored samples are the frame's own pixels. The red component equals i, which keeps the
        // 256 colours distinct.
        Frame f = frame_of(16, 16, {}, {});
        Palette palette;
        for (int i = 0; i < 256; ++i) {
            f.pixels.push_back(uint8_t(i));
            f.colours.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
            palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
        }
        cases.push_back({"all 256 colours used: 8-bit palette as stored", f, PNG_COLOR_TYPE_PALETTE, 8, palette,
                         f.pixels, {}, -1});
    }
    return cases;
}

class ColourAnalysis : public PngTest {};

TEST_F(ColourAnalysis, ChoosesTypeDepthPaletteAndTransparency) {
    // SCOPED_TRACE puts the case name into each failure message. A failing ASSERT leaves the whole
    // test, so the cases after it do not run, while a failing EXPECT lets the loop go on.
    for (const AnalysisCase &c : analysis_cases()) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, so the loop calls it again to give each case the
        // fixture's starting state.
        SetUp();
        GifBlock *image = add_image(c.frame);
        const Written out = write_only_image(image);
        ASSERT_EQ(out.result, PngWriteStatus::written);
        const png_reader::PngImage png = png_reader::read_png(out.bytes);
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_TRUE(png.warnings.empty());
        EXPECT_EQ(png.colour_type, c.colour_type);
        EXPECT_EQ(png.bit_depth, c.bit_depth);
        EXPECT_EQ(png.palette, c.palette);
        // Compares the stored samples, one per byte, which shows how indexes were renumbered. The
        // picture comparison at the end cannot tell a compacted index from an uncompacted one when
        // both show the same colour.
        EXPECT_EQ(png.pixels, c.samples);
        EXPECT_EQ(png.has_trns, !c.trns_alpha.empty() || c.trns_gray >= 0);
        EXPECT_EQ(png.trns_alpha, c.trns_alpha);
        // The level has meaning only when a gray tRNS is expected; the has_trns check already
        // covers its absence.
        if (c.trns_gray >= 0) {
            EXPECT_EQ(png.trns_gray, c.trns_gray);
        }
        expect_same_picture(png, c.frame);
    }
}

// ---- bKGD -------------------------------------------------------------------------------------

struct BackgroundCase {
    const char *name;
    Frame frame;
    int32_t background;  // screen background index, -1 none
    Rgb screen_colour;   // the screen's colour at that index
    int want;            // bKGD palette index or gray level; -1: no bKGD
    // Number of PLTE entries including padding and an entry added for the background; 0 for a gray
    // image, which has no PLTE.
    size_t palette_length;
    int bit_depth;
};

TEST_F(PngTest, BackgroundFromTheScreenColour) {
    const Frame colour = frame_of(3, 1, {0, 1, 2}, {kRed, kGreen, kBlue});
    // Indexes 0 and 5 compact to 0 and 1, yet the palette keeps 6 entries and therefore needs 4
    // bits.
    const Frame sparse = frame_of(2, 1, {0, 5}, {kRed, kJunk, kJunk, kJunk, kJunk, kGreen});
    const Frame two = frame_of(2, 1, {0, 1}, {kRed, kGreen});
    const Frame gray = frame_of(2, 1, {0, 1}, levels({0, 255}));
    // For palette images the background is matched by colour, so screen index 9 can find kGreen at
    // entry 1 although the image has no index 9. Black without a used entry takes the first place
    // after the used ones: two entries become three, want is 2, and the depth rises from 1 to 2.
    // Gray images go by the index instead: index 1 gives its level, while unused index 7 gives 0
    // even though the screen colour is 90.
    const BackgroundCase cases[] = {
        {"index 0 writes none even when it matches", colour, 0, kRed, -1, 3, 2},
        {"no global table (-1): none", colour, -1, kRed, -1, 3, 2},
        {"a used colour: its compacted entry", colour, 9, kGreen, 1, 3, 2},
        {"compacted place of index 5", sparse, 3, kGreen, 1, 6, 4},
        {"a colour in no entry: none", two, 3, Rgb{9, 9, 9}, -1, 2, 1},
        {"unused black: lengthens the palette and the depth", two, 4, Rgb{0, 0, 0}, 2, 3, 2},
        {"used black wins over the black padding", frame_of(2, 1, {0, 1}, {kRed, Rgb{0, 0, 0}}), 1, Rgb{0, 0, 0}, 1, 2,
         1},
        {"gray image, gray screen colour: the image's level", gray, 1, Rgb{255, 255, 255}, 1, 0, 1},
        {"gray image, index the image does not use: level 0", gray, 7, Rgb{90, 90, 90}, 0, 0, 1},
        {"gray image, coloured screen colour: none", gray, 1, kRed, -1, 0, 1},
    };
    for (const BackgroundCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        file.screen.background = c.background;
        // A background of -1 means there is no index to fill in, and using it as a subscript would
        // reach outside the colour map.
        if (c.background >= 0) {
            file.screen.colour_map[c.background][0] = c.screen_colour.r;
            file.screen.colour_map[c.background][1] = c.screen_colour.g;
            file.screen.colour_map[c.background][2] = c.screen_colour.b;
        }
        const Written out = write_only_image(add_image(c.frame));
        ASSERT_EQ(out.result, PngWriteStatus::written);
        const png_reader::PngImage png = png_reader::read_png(out.bytes);
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_TRUE(png.warnings.empty());
        EXPECT_EQ(png.has_bkgd, c.want >= 0);
        if (c.want >= 0) {
            // libpng reports the background as an index for palette images and as a level for gray
            // ones, so the colour type picks the field to compare.
            EXPECT_EQ(png.colour_type == PNG_COLOR_TYPE_PALETTE ? png.bkgd_index : png.bkgd_gray, c.want);
        }
        EXPECT_EQ(png.palette.size(), c.palette_length);
        // The index alone would not prove that the entry holds the right colour, above all when it
        // was appended. at() throws if the palette is too short for the index.
        if (c.want >= 0 && png.colour_type == PNG_COLOR_TYPE_PALETTE) {
            EXPECT_EQ(png.palette.at(size_t(c.want)),
                      (std::array<uint8_t, 3>{c.screen_colour.r, c.screen_colour.g, c.screen_colour.b}));
        }
        EXPECT_EQ(png.bit_depth, c.bit_depth);
        expect_same_picture(png, c.frame);
    }
}

// ---- pHYs and oFFs ----------------------------------------------------------------------------

TEST_F(PngTest, AspectAndOffsetChunks) {
    struct Case {
        const char *name;
        int32_t aspect, left, top;
        bool phys;
        uint32_t phys_x;
        bool offs;
    };
    // GIF defines the pixel aspect ratio as (aspect + 15) / 64, so 17 gives 32 / 64, 255 gives 270
    // / 64, and 49 gives 64 / 64, which needs no pHYs. Aspect 0 means that no ratio is given. An
    // oFFs chunk is expected only when left and top are both nonzero.
    const Case cases[] = {
        {"aspect 0: no ratio given", 0, 0, 0, false, 0, false},
        {"aspect 49: square pixels", 49, 0, 0, false, 0, false},
        {"aspect 17: 32 by 64", 17, 0, 0, true, 32, false},
        {"aspect 255", 255, 0, 0, true, 270, false},
        {"left 10, top 0: no oFFs", 0, 10, 0, false, 0, false},
        {"left 0, top 5: no oFFs", 0, 0, 5, false, 0, false},
        {"left 10, top 5", 0, 10, 5, false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        file.screen.aspect = c.aspect;
        Frame frame = frame_of(1, 1, {0}, {kRed});
        frame.left = c.left;
        frame.top = c.top;
        const Written out = write_only_image(add_image(frame));
        ASSERT_EQ(out.result, PngWriteStatus::written);
        const png_reader::PngImage png = png_reader::read_png(out.bytes);
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.has_phys, c.phys);
        if (c.phys) {
            EXPECT_EQ(png.phys_x, c.phys_x);
            // 64 is the fixed denominator of the GIF formula. With the unit unknown, pHYs states
            // only the ratio of the two numbers and no physical size.
            EXPECT_EQ(png.phys_y, 64u);
            EXPECT_EQ(png.phys_unit, PNG_RESOLUTION_UNKNOWN);
        }
        EXPECT_EQ(png.has_offs, c.offs);
        if (c.offs) {
            EXPECT_EQ(png.offs_x, c.left);
            EXPECT_EQ(png.offs_y, c.top);
            EXPECT_EQ(png.offs_unit, PNG_OFFSET_PIXEL);
        }
    }
}

// ---- hIST -------------------------------------------------------------------------------------

TEST_F(PngTest, HistogramChunk) {
    struct Case {
        const char *name;
        bool on;
        Frame frame;
        int32_t black_background;  // screen index with a black colour, or -1
        std::vector<uint16_t> want;  // empty: no hIST
    };
    // Takes the frame by value, so the shared frame stays unchanged while each case gets counts
    // that need not agree with its pixels.
    auto counted = [](Frame f, std::vector<std::pair<int, uint32_t>> counts) {
        f.counts = std::move(counts);
        return f;
    };
    const Frame three = frame_of(3, 1, {0, 1, 2}, {kRed, kGreen, kBlue});
    // Counts above 65535 are scaled by 65535 / largest and truncated: 35000 * 65535 / 70000 is
    // 32767.5 and gives 32767. A count of 1 would fall to 0, but hIST reserves 0 for unused
    // entries, so it stays 1. 70000 * 65535 already exceeds 32 bits, so the product needs a wider
    // type. Padding and the entry added for the background have no pixels and get 0.
    const Case cases[] = {
        {"counts up to 65535 as they are", true, counted(three, {{0, 5}, {1, 1}, {2, 65535}}), -1, {5, 1, 65535}},
        {"largest 70000: scaled, a single use stays 1", true, counted(three, {{0, 70000}, {1, 1}, {2, 35000}}), -1,
         {65535, 1, 32767}},
        {"largest 2^32 - 1", true, counted(three, {{0, 0xFFFFFFFFu}, {1, 1}, {2, 0x80000000u}}), -1,
         {65535, 1, 32767}},
        {"follows compaction; padding entries 0",
         true, counted(frame_of(2, 1, {0, 5}, {kRed, kJunk, kJunk, kJunk, kJunk, kGreen}), {{0, 3}, {5, 4}}), -1,
         {3, 4, 0, 0, 0, 0}},
        {"entry added for the background: 0", true, frame_of(2, 1, {0, 1}, {kRed, kGreen}), 3, {1, 1, 0}},
        {"switch off", false, three, -1, {}},
        {"grayscale image: never", true, frame_of(2, 1, {0, 1}, levels({0, 255})), -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        options.histogram_chunk = c.on ? 1 : 0;
        // Screen index 3 is black in the case that uses it. Neither image entry is black, so the
        // background adds a third palette entry, which needs a histogram value as well.
        file.screen.background = c.black_background;
        const Written out = write_only_image(add_image(c.frame));
        ASSERT_EQ(out.result, PngWriteStatus::written);
        const png_reader::PngImage png = png_reader::read_png(out.bytes);
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.hist, c.want);
        // The reader returns an empty list both for an empty chunk and for none, so the raw walk
        // confirms whether hIST is there.
        EXPECT_EQ(png_reader::walk_chunks(out.bytes).count("hIST"), c.want.empty() ? 0u : 1u);
    }
}

// ---- rows and interlacing -----------------------------------------------------------------------

// Odd sizes so Adam7 passes come out empty or ragged; every used index is odd, so each row must be
// translated exactly once.
Frame patterned(int32_t width, int32_t height, bool interlaced) {
    Frame frame = frame_of(width, height, {}, {});
    // The red component i * 4 reaches at most 252 and never wraps, so the 64 colours stay distinct
    // even though i * 7 passes 255.
    for (int i = 0; i < 64; ++i) frame.colours.push_back(Rgb{uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 7)});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) frame.pixels.push_back(uint8_t(2 * ((x * 7 + y * 13) % 23) + 1));
    // The pixels above are in display order whatever this flag says; it only marks the frame as
    // interlaced. Pixel (1, 0) has index 2 * 7 + 1 = 15, which becomes entry 7 once all 23 odd
    // indexes are used; translating it a second time would give 3 and a different colour.
    frame.interlaced = interlaced;
    return frame;
}

TEST_F(PngTest, RowsComeOutInDisplayOrderWithAndWithoutAdam7) {
    // At 1x1 only the first Adam7 pass has a pixel. At 1x9 the passes that start at column 4, 2 or
    // 1 are empty, so the writer has to cope with passes that contain no column at all.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {3, 2}, {9, 11}, {17, 20}, {1, 9}};
    for (const auto &[width, height] : sizes) {
        for (const bool gif_interlaced : {false, true}) {
            for (const bool png_interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " GIF interlaced " << gif_interlaced
                                                << ", PNG interlaced " << png_interlaced);
                SetUp();
                options.interlace = png_interlaced ? 1 : 0;
                const Frame frame = patterned(width, height, gif_interlaced);
                const Written out = write_only_image(add_image(frame));
                ASSERT_EQ(out.result, PngWriteStatus::written);
                const png_reader::PngImage png = png_reader::read_png(out.bytes);
                ASSERT_TRUE(png.ok) << png.error;
                EXPECT_EQ(png.interlace, png_interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE);
                expect_same_picture(png, frame);
            }
        }
    }
}

TEST_F(PngTest, InterlacedPassesHoldTheirAdam7Pixels) {
    options.interlace = 1;
    const Frame frame = patterned(9, 11, true);
    const Written out = write_only_image(add_image(frame));
    ASSERT_EQ(out.result, PngWriteStatus::written);
    const png_reader::PngImage whole = png_reader::read_png(out.bytes);
    // With false the reader leaves the passes separate, so the pixels come in the order in which
    // they are stored. The normal read above supplies the value expected at each coordinate.
    const png_reader::PngImage passes = png_reader::read_png(out.bytes, false);
    ASSERT_TRUE(passes.ok) << passes.error;
    // Adam7 origins and steps (x0, y0, dx, dy) of the seven passes.
    const int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // Lists the pixels pass by pass. At 9x11 the first pass takes columns 0 and 8 of rows 0 and 8,
    // four pixels, and the second takes column 4 of the same rows, two pixels. Together the seven
    // passes cover each of the 99 pixels once.
    std::vector<uint8_t> want;
    for (const auto &p : adam7)
        for (int y = p[1]; y < 11; y += p[3])
            for (int x = p[0]; x < 9; x += p[2]) want.push_back(whole.pixel(uint32_t(x), uint32_t(y)));
    EXPECT_EQ(passes.pixels, want);
}

// ---- chunk order, validity --------------------------------------------------------------------

TEST_F(PngTest, HeaderChunksInOrderAndValid) {
    // The settings below make each optional header chunk appear: aspect 17 is not square, left and
    // top are both nonzero, index 1 is transparent and used, and the screen background has the
    // colour of a used entry.
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    file.screen.aspect = 17;
    file.screen.background = 2;
    file.screen.colour_map[2][1] = 200;  // green
    Frame frame = frame_of(3, 1, {0, 1, 2}, {kRed, kGreen, kBlue}, 1);
    frame.left = 10;
    frame.top = 5;
    const Written out = write_only_image(add_image(frame));
    ASSERT_EQ(out.result, PngWriteStatus::written);
    const png_reader::ChunkWalk walk = png_reader::walk_chunks(out.bytes);
    ASSERT_TRUE(walk.signature_ok);
    EXPECT_TRUE(walk.complete);
    // libpng writes oFFs before pHYs; readers give the order of the two no meaning.
    EXPECT_EQ(walk.types(), "IHDR PLTE tRNS bKGD hIST oFFs pHYs tEXt IDAT IEND");
    // The order check sees only the type names, so the CRC of each chunk is checked separately.
    for (const png_reader::PngChunk &chunk : walk.chunks) EXPECT_TRUE(chunk.crc_ok) << chunk.type;
    const png_reader::TextChunk software = png_reader::decode_text_chunk(*walk.find("tEXt"));
    EXPECT_EQ(software.key, "Software");
    EXPECT_EQ(software.text, "tessera 0.6 (beta)");
    EXPECT_EQ(pngcheck(out.bytes, "header_chunks"), 0);
}

TEST_F(PngTest, PngcheckAcceptsGrayInterlacedAndPaletteOutputs) {
    struct Case {
        const char *name;
        Frame frame;
        bool interlace;
    };
    // The 4-bit case uses the sixteen multiples of 17, so gray and index depth tie at 4 and gray
    // is written. Its 4x4 size leaves the second Adam7 pass empty, since that pass starts at
    // column 4.
    const Case cases[] = {
        {"gray_trns", frame_of(4, 1, {0, 1, 1, 0}, levels({0, 255}), 1), false},
        {"gray_4bit_adam7", frame_of(4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                     levels({0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255})),
         true},
        {"palette_adam7", patterned(17, 20, true), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        options.interlace = c.interlace ? 1 : 0;
        const Written out = write_only_image(add_image(c.frame));
        ASSERT_EQ(out.result, PngWriteStatus::written);
        const int verdict = pngcheck(out.bytes, c.name);
        // A negative verdict means the tool could not be run. The skip returns from the test, so
        // the remaining cases are left out too.
        if (verdict < 0) GTEST_SKIP() << "pngcheck is not installed";
        EXPECT_EQ(verdict, 0);
    }
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(PngTest, EmptyOrShortImagesAreRefusedWithoutWriting) {
    struct Case {
        const char *name;
        int32_t width, height;
        int64_t stored;  // pixel bytes in the block
    };
    // 4 x 4 needs 16 pixel bytes, so 15 is the largest amount that is still too short.
    const Case cases[] = {
        {"width 0", 0, 5, 0},
        {"height 0", 5, 0, 0},
        {"fewer pixel bytes than width x height", 4, 4, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The block is built by hand so that its size and its stored bytes can disagree. The
        // pointer is taken right after creation, before the comment is added to the file.
        new_image_block(file);
        GifBlock *image = file.current_block;
        image->image->width = c.width;
        image->image->height = c.height;
        image->image->transparent = -1;
        image->image->histogram[0] = uint32_t(c.stored);
        const std::vector<uint8_t> pixels(size_t(c.stored), 0);
        // The append and trim calls are given the file and not the image, so they have to run
        // before the comment block is added.
        append_block_data(file, pixels.data(), c.stored);
        trim_block_data(file);
        add_extension(kGifComment, bytes_of("after"));
        const Written out = write_only_image(image);
        EXPECT_EQ(out.result, PngWriteStatus::no_pixels);
        // The refusal has to come before the PNG signature is written, or the output would hold a
        // few bytes of a broken file.
        EXPECT_TRUE(out.bytes.empty());
    }
}

// A stream that accepts `budget` bytes and fails every write after them.
struct Budget {
    size_t left;
};

ssize_t write_within_budget(void *cookie, const char *, size_t size) {
    auto *budget = static_cast<Budget *>(cookie);
    // A write that does not fit is refused whole and uses up the budget. Without that, a 32-byte
    // write could fail with 10 bytes left and a later 4-byte write still succeed, which would hide
    // the failure.
    if (size > budget->left) {
        budget->left = 0;
        errno = ENOSPC;
        return -1;
    }
    budget->left -= size;
    return ssize_t(size);
}

// Unbuffered, glibc's fwrite on a cookie stream reports a failed write as complete and only sets the
// error flag; through a small buffer it returns short counts, which libpng itself turns into errors.
// buffer: 32 bytes that outlive the stream, or null for an unbuffered stream.
FILE *open_budget_stream(Budget *budget, char *buffer) {
    // The other callbacks stay null, so closing the stream does not touch the Budget, which the
    // caller owns and must keep alive until then.
    cookie_io_functions_t functions{};
    functions.write = write_within_budget;
    FILE *stream = fopencookie(budget, "wb", functions);
    // The buffer mode has to be set before the first output on the stream.
    setvbuf(stream, buffer, buffer ? _IOFBF : _IONBF, buffer ? 32 : 0);
    return stream;
}

TEST_F(PngTest, FailingStreamGivesResultOneAtEveryByte) {
    // A compressed comment before the image and a text and application chunk after it, so the
    // failure also strikes inside the chunk writers. The comment hardly compresses, so its zlib
    // stream takes many writes.
    std::string comment;
    // A fixed generator gives the same text in each run: seed 1 yields 'a' and the next seed,
    // 1103527590, yields 'q'. The unsigned arithmetic wraps by definition, and the letter is taken
    // from the upper 16 bits.
    for (uint32_t seed = 1; comment.size() < 600; seed = seed * 1103515245u + 12345u)
        comment += char('a' + (seed >> 16) % 26);
    add_extension(kGifComment, bytes_of(comment));
    add_extension(kGifGraphicControl, {0x04, 0x0A, 0x00, 0x00});
    GifBlock *image = add_image(patterned(9, 11, false));
    add_extension(kGifComment, bytes_of("after"));
    add_extension(kGifApplication, bytes_of("NETSCAPE2.0"));
    options.software_chunk = 1;
    options.interlace = 1;

    // The writer changes the image record and pixels in place, so every attempt starts from a copy.
    const std::vector<uint8_t> original(image->data, image->data + image->length);
    const GifImageInfo original_info = *image->image;
    auto restore = [&] {
        // Copies back into the existing buffer, so the writer must leave image->data pointing at
        // storage of at least the original size.
        std::memcpy(image->data, original.data(), original.size());
        *image->image = original_info;
    };
    auto attempt = [&](size_t budget_bytes, bool buffered) {
        restore();
        Budget budget{budget_bytes};
        char buffer[32];
        FILE *stream = open_budget_stream(&budget, buffered ? buffer : nullptr);
        // The status is taken before fclose and the result of fclose is ignored. With a buffered
        // stream the last bytes may still be waiting in the buffer, so the writer itself has to
        // flush and notice the error. The local buffer stays valid until fclose is done.
        const PngWriteStatus result = write_png_image(file.screen, file.block_head.next, image, options, stream, 1).status;
        std::fclose(stream);
        return result;
    };
    restore();
    const Written whole = write_only_image(image);
    ASSERT_EQ(whole.result, PngWriteStatus::written);
    // Confirms that the chunk writers really take part: the long comment becomes zTXt and the
    // short one tEXt, and the blocks after the image are written after IDAT.
    ASSERT_EQ(png_reader::walk_chunks(whole.bytes).types(), "IHDR PLTE tEXt zTXt gIFg IDAT tEXt gIFx IEND");
    const size_t size = whole.bytes.size();
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered stream" : "unbuffered stream");
        for (size_t budget = 0; budget < size; ++budget)
            ASSERT_NE(attempt(budget, buffered), PngWriteStatus::written) << budget;
        // The exact size must succeed. This shows that the failures above come from the missing
        // bytes and not from the stream or from an image that was not restored.
        EXPECT_EQ(attempt(size, buffered), PngWriteStatus::written);
    }
}

TEST_F(PngTest, FullDeviceFailsTheStreamWithItsReason) {
    // On Linux this device opens normally and fails writes with ENOSPC.
    FILE *full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    // The PNG of a 2x2 image fits into the usual stdio buffer, so the error may first show when
    // the stream is flushed. The writer has to flush before it reports success.
    GifBlock *image = add_image(frame_of(2, 2, {0, 1, 1, 0}, levels({0, 255})));
    const PngWriteResult result = write_png_image(file.screen, file.block_head.next, image, options, full, 1);
    std::fclose(full);
    EXPECT_EQ(result.status, PngWriteStatus::stream_failed);
    // The reason is kept in the result, so the fclose above cannot overwrite it as it could errno.
    EXPECT_EQ(result.error, ENOSPC);
}

}  // namespace
}  // namespace png_test

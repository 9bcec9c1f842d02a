// The stream reader: header and screen, the block loop and its damage rules, the extensions.
#include "gif_test_support.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace gif_writer;
using Bytes = std::vector<uint8_t>;

const Bytes kPixels = {0, 1, 2, 3};

// Header and a 4-colour global table, ready for blocks.
GifWriter base() { return GifWriter().header().screen(2, 2, grey_map(4)); }
// One plain 2x2 image.
GifWriter &with_image(GifWriter &w) { return w.image(2, 2, kPixels); }

Bytes cut(Bytes bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

using Reader = GifEngineTest;

TEST_F(Reader, Signature) {
    struct Case {
        const char *name;
        Bytes gif;
        int32_t want;
    };
    const Bytes minimal = GifWriter().header().screen(1, 1, grey_map(2)).trailer().bytes();
    Bytes lower_case = minimal;
    std::memcpy(lower_case.data(), "gif", 3);
    const Case cases[] = {
        {"89a", minimal, 0},
        {"87a", GifWriter().header("87a").screen(1, 1).trailer().bytes(), 0},
        {"any version", GifWriter().header("x\x01z").screen(1, 1).trailer().bytes(), 0},
        {"lower-case signature", lower_case, -1},
        {"empty file", {}, -1},
        {"5 bytes", cut(minimal, 5), -1},
        {"screen descriptor cut", cut(minimal, 12), -1},
        {"global table cut", cut(minimal, 15), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int recover : {0, 1}) {
            file.options.recover_damaged = recover;
            EXPECT_EQ(read_bytes(file, c.gif), c.want);
        }
    }
}

TEST_F(Reader, BlockStructureDamage) {
    struct Case {
        const char *name;
        Bytes gif;
        int32_t with_recovery;  // result with recover_damaged on; off gives -1 unless noted
        int32_t without_recovery;
        int32_t skip_plain_text;
    };
    GifWriter one = base();
    with_image(one);
    const Bytes one_image = one.bytes();
    auto after_image = [&](const Bytes &tail) {
        Bytes b = one_image;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const Case cases[] = {
        {"complete file", after_image({0x3B}), 1, 1, 0},
        {"no trailer", one_image, 1, -1, 0},
        {"stray byte where a block starts", after_image({0x00, 0x3B}), 1, -1, 0},
        {"extension label missing", after_image({0x21}), 1, -1, 0},
        {"unknown extension label", after_image({0x21, 0xF8, 0x01, 0x55, 0x00, 0x3B}), 1, -1, 0},
        {"plain text ends the reading", GifWriter(base()).plain_text("hi").image(2, 2, kPixels).trailer().bytes(), 0,
         -1, 0},
        {"plain text skipped", GifWriter(base()).plain_text("hi").image(2, 2, kPixels).trailer().bytes(), 1, 1, 1},
        {"image descriptor cut", after_image({0x2C, 0, 0, 0, 0, 2}), 1, -1, 0},
        {"local colour table cut", after_image({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x81, 1, 2, 3}), 1, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file.options.skip_plain_text = c.skip_plain_text;
        file.options.recover_damaged = 1;
        EXPECT_EQ(read_bytes(file, c.gif), c.with_recovery);
        EXPECT_EQ(int32_t(image_blocks(file).size()), c.with_recovery);
        file.options.recover_damaged = 0;
        EXPECT_EQ(read_bytes(file, c.gif), c.without_recovery);
    }
}

TEST_F(Reader, UnknownExtensionIsSkippedBeforeTheReadingEnds) {
    Bytes gif = GifWriter(base()).extension(0xF8, {{1, 2, 3}, {4}}).bytes();
    long consumed = 0;
    EXPECT_EQ(read_bytes(file, gif, &consumed), 0);
    EXPECT_EQ(consumed, long(gif.size()));
}

TEST_F(Reader, ScreenWithoutGlobalTable) {
    // Background byte 9 and aspect 49, no global table, size bits 2 (8 colours).
    Bytes gif = GifWriter().header().screen_packed(2, 2, 0x02, 9, 49).image(2, 2, {0, 1, 7, 2}).trailer().bytes();
    ASSERT_EQ(read_bytes(file, gif), 1);
    EXPECT_EQ(file.screen.background, -1);
    EXPECT_EQ(file.screen.aspect, 49);
    EXPECT_EQ(file.screen.colour_count, 8);
    GifColourMap defaults;
    default_colour_map(defaults);
    EXPECT_EQ(std::memcmp(file.screen.colour_map, defaults, sizeof defaults), 0);
    GifImageInfo *info = image_blocks(file).at(0)->image;
    EXPECT_EQ(std::memcmp(info->colour_map, defaults, sizeof defaults), 0);
    // Index 8 is beyond the 8 colours: with it the image breaks at its first pixel.
    Bytes beyond = GifWriter().header().screen_packed(2, 2, 0x02).image(2, 2, {8, 1, 7, 2}).trailer().bytes();
    EXPECT_EQ(read_bytes(file, beyond), 0);
}

TEST_F(Reader, GlobalAndLocalTables) {
    GifWriter::Image local;
    local.width = 2;
    local.height = 1;
    local.left = 258;
    local.top = 3;
    local.local_map = {{10, 20, 30}, {40, 50, 60}};
    local.pixels = {1, 0};
    Bytes gif =
        GifWriter().header().screen(2, 2, grey_map(3), 2, 0).image(2, 2, kPixels).image(local).trailer().bytes();
    // The descriptor bytes of the second image are 02 01 03 00 at offsets 0-3.
    ASSERT_EQ(read_bytes(file, gif), 2);
    EXPECT_EQ(file.screen.colour_count, 4);
    EXPECT_EQ(file.screen.background, 2);
    EXPECT_EQ(file.screen.colour_map[1][0], 127);
    EXPECT_EQ(file.screen.colour_map[2][0], 255);
    EXPECT_EQ(file.screen.colour_map[3][0], 0);  // the writer pads 3 colours to 4 with black
    auto images = image_blocks(file);
    GifImageInfo *second = images.at(1)->image;
    EXPECT_EQ(second->left, 258);
    EXPECT_EQ(second->top, 3);
    EXPECT_EQ(second->colour_map[1][2], 60);
    EXPECT_EQ(second->colour_map[2][0], 0);  // entries past the local table are black
    EXPECT_EQ(second->colour_map[255][1], 0);
    EXPECT_EQ(images.at(0)->image->colour_map[1][0], 127);
}

TEST_F(Reader, DefaultColourMap) {
    GifColourMap map;
    default_colour_map(map);
    struct Case {
        int index;
        uint8_t r, g, b;
    };
    const Case cases[] = {{0, 0, 0, 0},       {1, 248, 248, 248}, {2, 248, 0, 0},   {3, 0, 248, 0},
                          {4, 0, 0, 248},     {5, 248, 248, 0},   {6, 248, 0, 248}, {7, 0, 248, 248},
                          {9, 240, 240, 240}, {247, 0, 8, 8},     {249, 4, 4, 4},   {255, 0, 4, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(map[c.index][0], c.r);
        EXPECT_EQ(map[c.index][1], c.g);
        EXPECT_EQ(map[c.index][2], c.b);
    }
    for (int i = 0; i < 256; i += 8) EXPECT_EQ(map[i][0] | map[i][1] | map[i][2], 0) << i;
}

TEST_F(Reader, GraphicControl) {
    struct Case {
        const char *name;
        Bytes gif;             // extensions, then one 2x2 image, then the trailer
        int32_t want_transparent;
        std::vector<Bytes> want_blocks;  // 0xF9 blocks in the list
        int32_t want_images;
    };
    auto make = [](const std::function<void(GifWriter &)> &extensions) {
        GifWriter w = base();
        extensions(w);
        return with_image(w).trailer().bytes();
    };
    const Case cases[] = {
        {"transparency only: no block", make([](GifWriter &w) { w.graphic_control(7); }), 7, {}, 1},
        {"delay 10: stored as in the file", make([](GifWriter &w) { w.graphic_control(-1, 10); }), -1,
         {{0x00, 10, 0, 0}}, 1},
        {"disposal and transparency", make([](GifWriter &w) { w.graphic_control(3, 0, 2); }), 3,
         {{0x09, 0, 0, 3}}, 1},
        {"second flagged index replaces the first",
         make([](GifWriter &w) { w.graphic_control(7).graphic_control(9); }), 9, {}, 1},
        {"second without flag leaves the first",
         make([](GifWriter &w) { w.graphic_control(7).graphic_control(-1); }), 7, {}, 1},
        {"plain text (skipped) cancels it",
         make([](GifWriter &w) { w.graphic_control(7).plain_text("x"); }), -1, {}, 1},
        {"further sub-blocks are joined",
         make([](GifWriter &w) { w.extension(0xF9, {{0x04, 1, 0, 0}, {0xAA, 0xBB}}); }), -1,
         {{0x04, 1, 0, 0, 0xAA, 0xBB}}, 1},
        {"1-byte sub-block: flag without index counts nothing",
         make([](GifWriter &w) { w.extension(0xF9, {{0x01}}); }), -1, {}, 1},
        {"3-byte sub-block: index missing, padded block",
         make([](GifWriter &w) { w.extension(0xF9, {{0x05, 2, 0}}); }), -1, {{0x05, 2, 0, 0}}, 1},
        {"2-byte sub-block with disposal: padded to 4",
         make([](GifWriter &w) { w.extension(0xF9, {{0x04, 0x0A}}); }), -1, {{0x04, 0x0A, 0, 0}}, 1},
        {"5-byte sub-block: all kept", make([](GifWriter &w) { w.extension(0xF9, {{0x05, 1, 0, 6, 0xEE}}); }), 6,
         {{0x05, 1, 0, 6, 0xEE}}, 1},
        // Terminator first: the image that follows is read as the next block, not as sub-blocks.
        {"empty first sub-block", make([](GifWriter &w) { w.extension(0xF9, {}); }), -1, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file.options.skip_plain_text = 1;
        ASSERT_EQ(read_bytes(file, c.gif), c.want_images);
        std::vector<Bytes> blocks;
        for (GifBlock *b : list_blocks(file))
            if (b->type == kGifGraphicControl) {
                blocks.push_back(block_bytes(b));
                EXPECT_EQ(b->capacity, b->length);
            }
        EXPECT_EQ(blocks, c.want_blocks);
        EXPECT_EQ(image_blocks(file).at(0)->image->transparent, c.want_transparent);
    }
}

TEST_F(Reader, TransparencyEndsWithItsImage) {
    Bytes gif = GifWriter(base()).graphic_control(3).image(2, 2, kPixels).image(2, 2, kPixels).trailer().bytes();
    ASSERT_EQ(read_bytes(file, gif), 2);
    EXPECT_EQ(image_blocks(file)[0]->image->transparent, 3);
    EXPECT_EQ(image_blocks(file)[1]->image->transparent, -1);
}

TEST_F(Reader, GraphicControlCutShort) {
    // The stream ends inside the first sub-block: nothing is taken from it, the reading ends as damage.
    Bytes gif = GifWriter(base()).graphic_control(5).image(2, 2, kPixels).trailer().bytes();
    Bytes head = GifWriter(base()).bytes();
    for (size_t extra : {2, 3, 5, 6}) {
        SCOPED_TRACE(extra);
        EXPECT_EQ(read_bytes(file, cut(gif, head.size() + extra)), 0);
        EXPECT_TRUE(list_blocks(file).empty());
    }
}

TEST_F(Reader, CommentTranslation) {
    struct Case {
        const char *name;
        std::vector<std::string> sub_blocks;
        std::string want;
    };
    const Case cases[] = {
        {"CR LF, lone CR, final CR", {"a\r\nb\rc\r"}, "a\nb\nc"},
        {"CR LF split across sub-blocks", {"a\r", "\nb"}, "a\nb"},
        {"CR at a sub-block end, then text", {"a\r", "b"}, "a\nb"},
        {"code page 437 characters", {"\x82\x14\x15\xB3\xE1\xFF"}, "\xE9\xB6\xA7\x7C\xDF\xA0"},
        {"NUL kept", {std::string("a\0b", 3)}, std::string("a\0b", 3)},
        {"only a CR", {"\r"}, ""},
        {"no sub-blocks", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GifWriter w = base();
        w.comment_blocks(c.sub_blocks);
        ASSERT_EQ(read_bytes(file, with_image(w).trailer().bytes()), 1);
        GifBlock *b = list_blocks(file).at(0);
        EXPECT_EQ(b->type, kGifComment);
        EXPECT_EQ(b->capacity, b->length);
        Bytes got = block_bytes(b);
        EXPECT_EQ(std::string(got.begin(), got.end()), c.want);
        if (c.want.empty()) {
            EXPECT_EQ(b->data, nullptr);
        }
    }
}

TEST_F(Reader, CommentCharacterTable) {
    // One entry from each row of the upper half, and the two remapped control characters.
    const std::pair<int, int> entries[] = {{0x41, 0x41}, {0x14, 0xB6}, {0x15, 0xA7}, {0x80, 0xC7}, {0x9E, 0x20},
                                           {0xA8, 0xBF}, {0xB0, 0x2A}, {0xCD, 0x3D}, {0xDB, 0x20}, {0xE6, 0xB5},
                                           {0xF8, 0xB0}, {0xFD, 0xB2}};
    for (auto [from, to] : entries) EXPECT_EQ(comment_char_table[from], to) << std::hex << from;
}

TEST_F(Reader, ApplicationExtension) {
    Bytes gif = GifWriter(base())
                    .netscape_loop(0x0102)
                    .application("XMP DataXMP", {})
                    .image(2, 2, kPixels)
                    .trailer()
                    .bytes();
    ASSERT_EQ(read_bytes(file, gif), 1);
    auto blocks = list_blocks(file);
    ASSERT_EQ(blocks.size(), 3u);
    const std::string netscape = "NETSCAPE2.0\x01\x02\x01";
    EXPECT_EQ(block_bytes(blocks[0]), Bytes(netscape.begin(), netscape.end()));
    EXPECT_EQ(blocks[1]->type, kGifApplication);
    EXPECT_EQ(blocks[1]->length, 11);
    EXPECT_EQ(blocks[2]->type, kGifImage);

    // No sub-blocks at all: an empty block.
    ASSERT_EQ(read_bytes(file, GifWriter(base()).extension(0xFF, {}).image(2, 2, kPixels).trailer().bytes()), 1);
    GifBlock *empty = list_blocks(file).at(0);
    EXPECT_EQ(empty->type, kGifApplication);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(empty->capacity, 0);
    EXPECT_EQ(empty->data, nullptr);
}

}  // namespace

namespace {

// Blocks that carry no pixels cost little and are bounded: an empty image keeps its place (and its
// number) but no image record, its data and the data after a complete image's pixels are passed
// over by sub-blocks, and the records of a file count against the budget.
TEST_F(Reader, BlocksWithoutPixels) {
    // A 1x1 image whose data goes on after its pixel (more codes, no end code), then an empty image
    // with data of its own, then a plain image: every image is where the file puts it.
    std::vector<uint16_t> codes = {4, 1};
    for (int i = 0; i < 3000; ++i) codes.push_back(uint16_t(i % 4 == 0 ? 4 : 2));
    const Bytes gif = base()
                          .descriptor(0, 0, 1, 1)
                          .image_codes(2, codes)
                          .graphic_control(1)
                          .descriptor(0, 0, 0, 7)
                          .image_codes(2, {4, 1, 1, 5})
                          .image(2, 2, kPixels)
                          .trailer()
                          .bytes();
    long consumed = 0;
    ASSERT_EQ(read_bytes(file, gif, &consumed), 3);
    EXPECT_EQ(consumed, long(gif.size()));
    const auto images = image_blocks(file);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(block_bytes(images[0]), Bytes{1});
    EXPECT_EQ(images[1]->image, nullptr);
    EXPECT_EQ(images[1]->length, 0);
    EXPECT_EQ(block_bytes(images[2]), kPixels);
    EXPECT_EQ(images[2]->image->transparent, -1);  // the empty image took the transparency along
    EXPECT_EQ(file.reader.refused_image, 0);
    EXPECT_EQ(file.reader.record_bytes_held,
              int64_t(3 * sizeof(GifBlock) + 2 * sizeof(GifImageInfo)));  // a bare transparency keeps no block
}

TEST_F(Reader, TheBudgetNamesTheImageItRefused) {
    file.options.pixel_budget = 50;
    const Bytes gif = base().image(2, 2, kPixels).image(10, 10, Bytes(100, 1)).image(2, 2, kPixels).trailer().bytes();
    ASSERT_EQ(read_bytes(file, gif), 2);
    EXPECT_EQ(file.reader.images_seen, 3);
    EXPECT_EQ(file.reader.refused_image, 2);
    EXPECT_EQ(file.reader.over_budget, 0);
}

// An image that fails (here: no first pixel) gives its pixels and its record back, and what they were
// charged goes back to the budget with them, so failed images cannot spend the budget of the ones
// kept; only a bare block keeps its place.
TEST_F(Reader, AFailedImageGivesItsRecordsBackToTheBudget) {
    const Bytes gif = base().descriptor(0, 0, 2, 2).image_codes(2, {4, 5}).trailer().bytes();
    EXPECT_EQ(read_bytes(file, gif), 0);
    EXPECT_EQ(image_blocks(file).size(), 1u);
    EXPECT_EQ(file.reader.record_bytes_held, int64_t(sizeof(GifBlock)));
    EXPECT_EQ(file.reader.pixels_held, 0);
}

}  // namespace

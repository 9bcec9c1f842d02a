// The LZW decoder: sub-blocks, the code reader, the string table, read_image and its completion of
// broken images, the row mapping, and read_image against the one-pixel-at-a-time decoder.
#include "gif_test_support.h"

#include <array>
#include <cstring>
#include <random>

namespace {

using namespace gif_writer;
using Bytes = std::vector<uint8_t>;
using Codes = std::vector<uint16_t>;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Image data: minimum code size byte, codes in sub-blocks of the given size, terminator.
Bytes codes_data(int min_code_size, const Codes &codes, size_t sub_block_size = 255, bool terminator = true) {
    return GifWriter().image_codes(min_code_size, codes, sub_block_size, terminator).bytes();
}

Bytes pixels_data(const Bytes &pixels, const LzwOptions &options = {}) {
    return GifWriter().image_data(pixels, options).bytes();
}

struct IndexRun {
    std::vector<int32_t> values;  // every lzw_next_index result up to and including the first negative
    long consumed;                // stream bytes read
};

// lzw_next_index over the data sub-blocks (no minimum code size byte in data).
IndexRun next_indices(GifFile &file, int min_code_size, const Bytes &data) {
    FILE *stream = open_bytes(data);
    lzw_start(file.decoder, min_code_size);
    IndexRun run;
    for (int guard = 0; guard < 100000; ++guard) {
        run.values.push_back(lzw_next_index(file.decoder, stream));
        if (run.values.back() < 0) break;
    }
    run.consumed = ftell(stream);
    fclose(stream);
    return run;
}

struct ImageRun {
    int result;
    long consumed;
    GifBlock *block;  // the image block, or null when the list has none
};

// read_image over data (from the minimum code size byte) into a fresh list.
ImageRun decode_image(GifFile &file, const Bytes &data, int32_t width, int32_t height, int32_t colours, int32_t interlaced = 0) {
    release_blocks(file);
    file.current_block = &file.block_head;
    file.reader.pixels_held = 0;
    GifColourMap map{};
    FILE *stream = open_bytes(data);
    int result = read_image(file, stream, 0, 0, width, height, colours, map, interlaced) == ImageResult::failed ? 1 : 0;
    long consumed = ftell(stream);
    fclose(stream);
    return {result, consumed, file.block_head.next};
}

std::array<uint32_t, 256> histogram_of(const Bytes &decoded) {
    std::array<uint32_t, 256> h{};
    for (uint8_t v : decoded) ++h[v];
    return h;
}

std::array<uint32_t, 256> histogram_in(const GifBlock *block) {
    std::array<uint32_t, 256> h{};
    std::memcpy(h.data(), block->image->histogram, sizeof(uint32_t) * 256);
    return h;
}

using Lzw = GifEngineTest;

TEST_F(Lzw, SubBlocks) {
    Bytes data = {3, 'a', 'b', 'c', 0, 2, 'x'};
    FILE *stream = open_bytes(data);
    uint8_t buffer[255];
    EXPECT_EQ(read_sub_block(stream, buffer), 3);
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
    EXPECT_EQ(read_sub_block(stream, buffer), kSubBlockTerminator);
    EXPECT_EQ(read_sub_block(stream, buffer), kSubBlockCut);  // payload cut short
    EXPECT_EQ(read_sub_block(stream, buffer), kSubBlockCut);  // nothing left at all
    fclose(stream);
    // Skipping stops at the terminator and tells whether it met one.
    const Bytes skipped = {2, 'a', 'b', 0, 9};
    stream = open_bytes(skipped);
    EXPECT_TRUE(skip_sub_blocks(stream));
    EXPECT_EQ(getc(stream), 9);
    EXPECT_FALSE(skip_sub_blocks(stream));
    fclose(stream);
}

TEST_F(Lzw, CodeReader) {
    struct Case {
        const char *name;
        Bytes data;                  // sub-blocks
        std::vector<int32_t> widths;
        std::vector<int32_t> want;   // after the first request, which is always the clear code
        long want_consumed;
    };
    const Case cases[] = {
        {"least significant bit first", {2, 0x34, 0x12, 0}, {4, 4, 8}, {0x4, 0x3, 0x12}, 4},
        {"code across 1-byte sub-blocks", {1, 0x34, 1, 0x12, 0}, {12}, {0x234}, 4},
        {"code across three sub-blocks", {1, 0xFF, 1, 0x0F, 1, 0xAB, 0}, {6, 12, 8}, {0x3F, 0xC3F, -1}, 7},
        {"code ending exactly at the terminator", {1, 0xAB, 0}, {8, 8, 8}, {0xAB, -1, -1}, 3},
        {"code ending exactly at the carried bytes", {1, 0xF5, 0}, {4, 4, 4}, {0x5, 0xF, -1}, 3},
        // The incomplete code is dropped, and nothing after it is handed out, however narrow.
        {"code past the carried bytes is dropped", {1, 0xF5, 0}, {4, 6, 2}, {0x5, -1, -1}, 3},
        // The bytes of a sub-block that the stream cuts short are read, up to the last whole code.
        {"stream ends inside a payload", {5, 1, 2, 0x34}, {8, 8, 4, 8, 8}, {1, 2, 4, -1, -1}, 4},
        {"stream ends after a whole code", {1, 0xAB}, {8, 8}, {0xAB, -1}, 2},
        {"stream ends before a length", {}, {8, 8}, {-1, -1}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FILE *stream = open_bytes(c.data);
        lzw_start(file.decoder, 3);
        EXPECT_EQ(lzw_read_code(file.decoder, stream, 4), 8);  // the first request reads nothing
        EXPECT_EQ(ftell(stream), 0);
        std::vector<int32_t> got;
        for (int32_t width : c.widths) got.push_back(lzw_read_code(file.decoder, stream, width));
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(ftell(stream), c.want_consumed);
        fclose(stream);
    }
}

TEST_F(Lzw, StringTable) {
    struct Case {
        const char *name;
        int min_code_size;
        Codes codes;
        std::vector<int32_t> want;  // lzw_next_index results up to the first negative
    };
    const Case cases[] = {
        {"root codes", 2, {4, 0, 1, 2, 3, 5}, {0, 1, 2, 3, -2}},
        {"no leading clear", 2, {3, 2, 5}, {3, 2, -2}},
        {"string of the previous code plus its first pixel", 2, {4, 1, 6, 5}, {1, 1, 1, -2}},
        {"table entry", 2, {4, 1, 2, 6, 5}, {1, 2, 1, 2, -2}},
        {"code beyond the next entry", 2, {4, 1, 7, 5}, {1, 1, 1, -2}},
        // 7 is read beyond the table and kept as the previous code, so the entry made next (7) names
        // itself as its prefix: expanding it hands out the code 7 itself, then its last pixel.
        {"self-referencing entry", 2, {4, 1, 7, 2, 7, 5}, {1, 1, 1, 2, 7, 2, -2}},
        {"first code after a clear is not a root", 2, {4, 6, 5}, {6, -2}},
        {"end code right after a clear is a pixel", 2, {4, 5, 1, 5}, {5, 1, -2}},
        {"runs of clear codes", 2, {4, 4, 4, 2, 4, 4, 3, 5}, {2, 3, -2}},
        {"clear resets the width", 2, {4, 0, 1, 2, 3, 0, 1, 4, 3, 5}, {0, 1, 2, 3, 0, 1, 3, -2}},
        {"data ends without end code", 3, {8, 1, 2, 3}, {1, 2, 3, -1}},  // 16 bits: no padding read as codes
        {"minimum code size 0", 0, {1, 0, 0, 3, 2}, {0, 0, 0, 0, -2}},
        {"minimum code size 1", 1, {2, 1, 0, 4, 3}, {1, 0, 1, 0, -2}},
        {"minimum code size 11: 16-bit pixel indices", 11, {2048, 300, 2047, 2049}, {300, 2047, -2}},
        {"minimum code size 12", 12, {4096, 1, 4097}, {-2}},
        {"minimum code size 13", 13, {1, 2}, {-2}},
        {"minimum code size 255", 255, {1, 2}, {-2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t sub_block_size : {1, 2, 255}) {
            SCOPED_TRACE(sub_block_size);
            Bytes data = sub_blocks(pack_codes(c.codes, c.min_code_size), sub_block_size);
            IndexRun run = next_indices(file, c.min_code_size, data);
            EXPECT_EQ(run.values, c.want);
        }
    }
}

TEST_F(Lzw, MinimumCodeSizeTooLargeReadsNothing) {
    for (int size : {12, 13, 255}) {
        IndexRun run = next_indices(file, size, {1, 0xFF, 0});
        EXPECT_EQ(run.values, std::vector<int32_t>{-2});
        EXPECT_EQ(run.consumed, 0);
    }
}

TEST_F(Lzw, EndCodeAndTheTerminator) {
    // The end code is met while sub-blocks remain: they are read up to and including the terminator.
    Bytes early = concat({sub_blocks(pack_codes({4, 1, 2, 5}, 2), 255, false), {3, 9, 9, 9, 0, 0x3B}});
    IndexRun a = next_indices(file, 2, early);
    EXPECT_EQ(a.values, (std::vector<int32_t>{1, 2, -2}));
    EXPECT_EQ(a.consumed, long(early.size()) - 1);

    // Four 4-bit codes fill 2 bytes: reading the end code brings in the terminator first, so the
    // end code reads nothing more (the bytes after the terminator stay unread).
    Bytes exact = concat({sub_blocks(pack_codes({8, 1, 2, 9}, 3)), {2, 7, 7, 0}});
    IndexRun b = next_indices(file, 3, exact);
    EXPECT_EQ(b.values, (std::vector<int32_t>{1, 2, -2}));
    EXPECT_EQ(b.consumed, 4);
}

TEST_F(Lzw, FullTableKeepsItsEntriesUntilAClear) {
    // After the clear and the first code, every data code makes an entry: 4090 of them fill the
    // table (6..4095). Further codes are 12 bits wide and change nothing.
    Codes codes = {4, 1};
    codes.insert(codes.end(), 4090, 0);
    codes.insert(codes.end(), {4095, 3, 2});
    codes.insert(codes.end(), {4, 3, 5});
    const Bytes data = sub_blocks(pack_codes(codes, 2));
    FILE *stream = open_bytes(data);
    lzw_start(file.decoder, 2);
    for (int i = 0; i < 4091; ++i) ASSERT_GE(lzw_next_index(file.decoder, stream), 0);
    EXPECT_EQ(file.decoder.next_code, 4096);
    EXPECT_EQ(file.decoder.code_width, 12);
    std::vector<uint16_t> prefix(file.decoder.prefix, file.decoder.prefix + 4096);
    std::vector<uint16_t> suffix(file.decoder.suffix, file.decoder.suffix + 4096);
    // Entry 4095 is the string 0 0 (made from the last two roots), then the roots 3 and 2.
    std::vector<int32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(lzw_next_index(file.decoder, stream));
    EXPECT_EQ(got, (std::vector<int32_t>{0, 0, 3, 2}));
    EXPECT_EQ(file.decoder.next_code, 4096);
    EXPECT_EQ(std::vector<uint16_t>(file.decoder.prefix, file.decoder.prefix + 4096), prefix);
    EXPECT_EQ(std::vector<uint16_t>(file.decoder.suffix, file.decoder.suffix + 4096), suffix);
    EXPECT_EQ(lzw_next_index(file.decoder, stream), 3);  // after the clear: 3-bit codes again
    EXPECT_EQ(file.decoder.code_width, 3);
    EXPECT_EQ(lzw_next_index(file.decoder, stream), -2);
    fclose(stream);
}

TEST_F(Lzw, ReadImage) {
    struct Case {
        const char *name;
        Bytes data;  // from the minimum code size byte; a 0x3B sentinel follows it
        int32_t width, height, colours, interlaced;
        int32_t recover;
        int want_result;
        Bytes want_stored;   // stored-order pixels (when the image decodes)
        Bytes want_decoded;  // the pixels decoded from the data (the histogram counts these)
        long want_consumed;  // -1: all of data
    };
    LzwOptions no_end;
    no_end.end_code = false;
    LzwOptions small_blocks;
    small_blocks.sub_block_size = 1;
    // 3-bit codes: clear, end (as the first code: a pixel 5 beyond 4 colours), then more.
    const Bytes end_first = codes_data(2, {4, 5, 0, 1, 5}, 1);
    const Bytes ten_rows = interlace({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 1, 2, 3, 2, 3, 1,
                                      3, 1, 2},
                                     3, 10);
    const Case cases[] = {
        {"complete", pixels_data({1, 2, 3, 0, 0, 3, 2, 1}), 4, 2, 4, 0, 1, 0, {1, 2, 3, 0, 0, 3, 2, 1},
         {1, 2, 3, 0, 0, 3, 2, 1}, -1},
        {"end code after 5 of 8 pixels", pixels_data({1, 2, 3, 1, 2}), 4, 2, 4, 0, 1, 0, {1, 2, 3, 1, 2, 0, 0, 0},
         {1, 2, 3, 1, 2}, -1},
        {"the same without recovery", pixels_data({1, 2, 3, 1, 2}), 4, 2, 4, 0, 0, 1, {}, {}, -1},
        {"data ends after 5 pixels without end code", pixels_data({1, 2, 3, 1, 2}, no_end), 4, 2, 4, 0, 1, 0,
         {1, 2, 3, 1, 2, 0, 0, 0}, {1, 2, 3, 1, 2}, -1},
        // The rest of the data is decoded and dropped up to the end code.
        {"index 5 in 4 colours", pixels_data({1, 2, 5, 3, 3, 3, 3, 3, 1, 2}), 4, 2, 4, 0, 1, 0,
         {1, 2, 0, 0, 0, 0, 0, 0}, {1, 2}, -1},
        {"more pixels than the area", pixels_data({1, 2, 3, 0, 1, 2, 3, 0, 1}), 2, 2, 4, 0, 1, 0, {1, 2, 3, 0},
         {1, 2, 3, 0}, -1},
        // Fails, and the rest of its data is passed over up to its terminator, so that the reading
        // goes on with the block after it.
        {"no first pixel: end code first", end_first, 4, 2, 4, 0, 1, 1, {}, {}, -1},
        {"no first pixel: empty data", {2, 0}, 4, 2, 4, 0, 1, 1, {}, {}, 2},
        {"minimum code size 12", {12, 1, 0xFF, 0}, 4, 2, 4, 0, 1, 1, {}, {}, -1},
        // Code 7 lies beyond entry 6, the one being made: decoded as that entry, kept with recovery.
        {"code beyond the string table", codes_data(2, {4, 1, 7, 2, 5}), 4, 1, 4, 0, 1, 0, {1, 1, 1, 2},
         {1, 1, 1, 2}, -1},
        {"the same without recovery", codes_data(2, {4, 1, 7, 2, 5}), 4, 1, 4, 0, 0, 1, {}, {}, -1},
        {"width 0: data still consumed", pixels_data({1, 2, 3}), 0, 5, 4, 0, 1, 0, {}, {}, -1},
        {"height 0", pixels_data({1, 2, 3}, small_blocks), 7, 0, 4, 0, 1, 0, {}, {}, -1},
        {"width 0, minimum code size 12", {12, 1, 0xFF, 0}, 0, 3, 4, 0, 1, 0, {}, {}, -1},
        // Display rows 0, 8, 4, 2 stored; 6 copies 4, 1 copies 0, 3 copies 2, 5 and 7 copy 4, 9 copies 8.
        {"interlaced, height 10, 4 rows", pixels_data(Bytes(ten_rows.begin(), ten_rows.begin() + 12)), 3, 10, 8, 1, 1,
         0,
         interlace({1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 3, 1, 2, 3, 1}, 3, 10),
         Bytes(ten_rows.begin(), ten_rows.begin() + 12), -1},
        // Row 0 breaks at column 3: its rest and row 8 are 0, every other row copies the row above.
        {"interlaced, height 10, break in row 0", pixels_data({5, 6, 7}), 5, 10, 8, 1, 1, 0,
         interlace(concat({{5, 6, 7, 0, 0}, {5, 6, 7, 0, 0}, {5, 6, 7, 0, 0}, {5, 6, 7, 0, 0}, {5, 6, 7, 0, 0},
                           {5, 6, 7, 0, 0}, {5, 6, 7, 0, 0}, {5, 6, 7, 0, 0}, Bytes(5, 0), Bytes(5, 0)}),
                   5, 10),
         {5, 6, 7}, -1},
        // Stored rows 0, 8, 4 complete, display row 2 breaks at column 1: its rest comes from row 0.
        {"interlaced, break outside pass 1", pixels_data({1, 1, 2, 2, 3, 3, 4}), 2, 10, 8, 1, 1, 0,
         interlace(concat({{1, 1}, {1, 1}, {4, 1}, {4, 1}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {2, 2}, {2, 2}}), 2, 10),
         {1, 1, 2, 2, 3, 3, 4}, -1},
        {"non-interlaced break at column 0", pixels_data({1, 2, 3}), 3, 3, 4, 0, 1, 0, {1, 2, 3, 0, 0, 0, 0, 0, 0},
         {1, 2, 3}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        file.options.recover_damaged = c.recover;
        Bytes data = concat({c.data, {0x3B}});
        ImageRun run = decode_image(file, data, c.width, c.height, c.colours, c.interlaced);
        EXPECT_EQ(run.result, c.want_result);
        EXPECT_EQ(run.consumed, c.want_consumed < 0 ? long(c.data.size()) : c.want_consumed);
        if (c.want_result != 0) {
            // A failed image keeps no pixels, only its place.
            ASSERT_NE(run.block, nullptr);
            EXPECT_EQ(run.block->image, nullptr);
            EXPECT_EQ(run.block->length, 0);
            continue;
        }
        ASSERT_NE(run.block, nullptr);
        EXPECT_EQ(block_bytes(run.block), c.want_stored);
        EXPECT_EQ(run.block->capacity, run.block->length);
        if (c.width == 0 || c.height == 0) {
            EXPECT_EQ(run.block->image, nullptr);  // no pixels, no record
            continue;
        }
        EXPECT_EQ(histogram_in(run.block), histogram_of(c.want_decoded));
        EXPECT_EQ(run.block->image->interlaced, c.interlaced);
    }
}

// The end of the file inside an image's data: every whole code before it is decoded, the code it cuts
// is dropped, and the image is completed from there, also when it cuts before the first pixel.
TEST_F(Lzw, DataCutByTheEndOfTheFile) {
    // Minimum code size 3: the clear and six root codes of 4 bits, 1 to 6, in one sub-block of 4 bytes.
    const Bytes whole = {3, 4, 0x18, 0x32, 0x54, 0x06, 0};
    ASSERT_EQ(whole, codes_data(3, {8, 1, 2, 3, 4, 5, 6}));
    struct Case {
        size_t keep;      // bytes of whole that the file holds
        Bytes want;       // the image's pixels
        size_t decoded;   // of them decoded from the data
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}, 0},  // cut before the minimum code size: completed all the same
        {2, {0, 0, 0, 0, 0, 0}, 0},  // cut after the sub-block's length
        {3, {1, 0, 0, 0, 0, 0}, 1},  // code 1 ends where the file ends
        {4, {1, 2, 3, 0, 0, 0}, 3},
        {5, {1, 2, 3, 4, 5, 0}, 5},
        {6, {1, 2, 3, 4, 5, 6}, 6},  // only the terminator is missing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keep);
        const Bytes data(whole.begin(), whole.begin() + long(c.keep));
        ImageRun run = decode_image(file, data, 6, 1, 8);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.consumed, long(c.keep));
        EXPECT_EQ(block_bytes(run.block), c.want);
        EXPECT_EQ(histogram_in(run.block), histogram_of(Bytes(c.want.begin(), c.want.begin() + long(c.decoded))));
    }
    // Without recovery the cut image fails, and keeps no pixels.
    file.options.recover_damaged = 0;
    for (size_t keep : {0, 5}) EXPECT_EQ(decode_image(file, Bytes(whole.begin(), whole.begin() + long(keep)), 6, 1, 8).result, 1);
}

TEST_F(Lzw, RowMapping) {
    EXPECT_EQ(stored_row_of(1, 0), 0);
    EXPECT_EQ(display_row_of(1, 0), 0);
    const std::pair<int32_t, std::vector<int32_t>> orders[] = {{5, {0, 4, 2, 1, 3}},
                                                                {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}};
    for (const auto &[height, order] : orders)
        for (int32_t s = 0; s < height; ++s) EXPECT_EQ(display_row_of(height, s), order[size_t(s)]) << height;
    // Against the writer's pass-by-pass arrangement, and inverse both ways, for every row.
    for (int32_t height = 1; height <= 300; ++height) {
        Bytes rows(static_cast<size_t>(height));
        for (int32_t d = 0; d < height; ++d) rows[size_t(d)] = uint8_t(d);
        Bytes stored = interlace(rows, 1, height);
        for (int32_t s = 0; s < height; ++s) {
            const int32_t d = display_row_of(height, s);
            ASSERT_EQ(d & 0xFF, stored[size_t(s)]) << height << " " << s;
            ASSERT_EQ(stored_row_of(height, d), s) << height << " " << s;
        }
    }
    for (int32_t s : {0, 1, 8191, 8192, 40000, 65534}) EXPECT_EQ(stored_row_of(65535, display_row_of(65535, s)), s);
}

TEST_F(Lzw, PixelBudget) {
    // 3x3 fits a budget of 10; 2x2 would make 13 and is refused (its data skipped); 1x1 makes 10.
    file.options.pixel_budget = 10;
    Bytes gif = GifWriter()
                    .header()
                    .screen(3, 3, grey_map(4))
                    .image(3, 3, Bytes(9, 1))
                    .graphic_control(2)
                    .image(2, 2, {1, 2, 3, 0})
                    .image(1, 1, {3})
                    .trailer()
                    .bytes();
    for (int round = 0; round < 2; ++round) {  // the budget starts afresh with every file
        ASSERT_EQ(read_bytes(file, gif), 2);
        auto images = image_blocks(file);
        ASSERT_EQ(images.size(), 2u);
        EXPECT_EQ(images[1]->image->width, 1);
        EXPECT_EQ(images[1]->image->transparent, -1);  // the refused image took the transparency along
    }

    // With the default budget: 65535 x 32769 pixels (more than 2^31) is refused without reserving it.
    file.options.pixel_budget = kDefaultPixelBudget;
    Bytes bomb = GifWriter()
                     .header()
                     .screen(1, 1, grey_map(2))
                     .image(65535, 32769, {1, 1, 1, 1})
                     .image(65535, 65535, {1})
                     .image(1, 1, {1})
                     .trailer()
                     .bytes();
    ASSERT_EQ(read_bytes(file, bomb), 1);
    EXPECT_EQ(image_blocks(file).size(), 1u);
}

// ---- read_image against the plain decoder ---------------------------------------------------------

using Outcome = ReferenceImage;

Outcome fast_image(GifFile &file, const Bytes &data, int32_t width, int32_t height, int32_t colours, const Outcome &reference) {
    ImageRun run = decode_image(file, data, width, height, colours);
    Outcome out{run.result, run.consumed, {}};
    if (run.result == 0) {
        // Only the decoded pixels are compared; the filled-in rest has its own cases above.
        size_t n = std::min(reference.decoded.size(), size_t(run.block->length));
        out.decoded.assign(run.block->data, run.block->data + n);
        EXPECT_EQ(histogram_in(run.block), histogram_of(reference.decoded));
    }
    return out;
}

TEST_F(Lzw, ReadImageMatchesThePixelByPixelDecoder) {
    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    for (int trial = 0; trial < 1500; ++trial) {
        const int32_t width = 1 + pick(trial % 50 == 0 ? 300 : 40);
        const int32_t height = 1 + pick(trial % 50 == 0 ? 200 : 40);
        const int colours_used = 1 + pick(trial % 3 == 0 ? 4 : 256);
        Bytes pixels(size_t(width) * size_t(height));
        const int style = pick(3);
        int run_value = 0;
        for (uint8_t &p : pixels) {
            if (style == 0) p = uint8_t(pick(colours_used));
            if (style == 1) p = uint8_t(pick(8) == 0 ? (run_value = pick(colours_used)) : run_value);
            if (style == 2) p = uint8_t((&p - pixels.data()) % colours_used);
        }
        Bytes data;
        const int kind = pick(4);
        if (kind < 2) {  // a valid encoding, perhaps cut or without end code
            LzwOptions o;
            o.min_code_size = pick(4) == 0 ? 8 + pick(4) : -1;
            o.clear_every = pick(5) == 0 ? 1 + pick(300) : 0;
            o.clear_when_full = pick(2) == 0;
            o.end_code = pick(6) != 0;
            o.sub_block_size = size_t(1 + pick(255));
            o.leading_clear = pick(8) != 0;
            if (kind == 1) o.truncate_at = pick(int(pixels.size()) + 2);
            Bytes source = pixels;
            if (pick(6) == 0)  // more pixels than the area
                source.insert(source.end(), pixels.begin(), pixels.begin() + long(1 + pick(int(pixels.size()))));
            data = pixels_data(source, o);
        } else if (kind == 2) {  // random codes: self-references, cycles, codes beyond the table
            const int size = pick(12);
            Codes codes(size_t(1 + pick(600)));
            for (uint16_t &code : codes) code = uint16_t(pick(8) == 0 ? pick(4096) : pick(std::max(2, 4 << size)));
            if (pick(2)) codes.insert(codes.begin(), uint16_t(1 << size));
            data = codes_data(size, codes, size_t(1 + pick(255)), pick(4) != 0);
        } else {  // a valid encoding with bytes changed
            data = pixels_data(pixels);
            for (int flips = 1 + pick(4); flips > 0; --flips)
                data[1 + size_t(pick(int(data.size()) - 1))] ^= uint8_t(1 + pick(255));
        }
        data.push_back(0x3B);
        const int32_t colours = pick(4) == 0 ? 1 + pick(colours_used) : 256;
        const bool recover = pick(4) != 0;
        file.options.recover_damaged = recover ? 1 : 0;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " kind " << kind);
        Outcome want = reference_image(data.data(), data.size(), int64_t(width) * height, colours, recover);
        Outcome got = fast_image(file, data, width, height, colours, want);
        ASSERT_EQ(got.result, want.result);
        ASSERT_EQ(got.consumed, want.consumed);
        ASSERT_EQ(got.decoded, want.decoded) << width << "x" << height << ", " << colours << " colours, data "
                                             << ::testing::PrintToString(data);
    }
}

}  // namespace

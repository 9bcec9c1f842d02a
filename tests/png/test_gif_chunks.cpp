// The GIF metadata chunks: gIFg, gIFx and "Comment" text chunks, their contents and their places
// relative to the image data, and the Software text.
#include <png.h>

#include "png_fixture.h"

namespace png_test {
namespace {

// Two pixels, index 0 red and index 1 green. Neither colour is gray, so the image is written with
// a palette; the chunk lists expected below count on that PLTE.
Frame small_frame() {
    Frame frame;
    frame.width = 2;
    frame.height = 1;
    frame.pixels = {0, 1};
    frame.colours = {Rgb{200, 0, 0}, Rgb{0, 200, 0}};
    return frame;
}

// Returns a reference into walk, so the walk must outlive it. When the chunk is absent the failed
// EXPECT does not stop the test, and the empty static chunk gives the caller something valid to
// compare.
const png_reader::PngChunk &only_chunk(const png_reader::ChunkWalk &walk, const std::string &type) {
    EXPECT_EQ(walk.count(type), 1u) << type;
    static const png_reader::PngChunk none;
    const png_reader::PngChunk *chunk = walk.find(type);
    return chunk != nullptr ? *chunk : none;
}

class GifChunks : public PngTest {
protected:
    // The chunks of one extension block written before a small image.
    png_reader::ChunkWalk written_with(uint8_t type, const std::vector<uint8_t> &data) {
        // The block is added ahead of the image because the order of adding is the order in the
        // file, and these tests expect the chunk before IDAT.
        add_extension(type, data);
        const Written out = write_only_image(add_image(small_frame()));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a ChunkWalk cannot do.
        EXPECT_EQ(out.result, PngWriteStatus::written);
        // The bytes are read twice: libpng shows that the file decodes without warnings, and the
        // chunk walk gives the order, raw data and CRC of each chunk.
        const png_reader::PngImage png = png_reader::read_png(out.bytes);
        EXPECT_TRUE(png.ok) << png.error;
        EXPECT_TRUE(png.warnings.empty());
        const png_reader::ChunkWalk walk = png_reader::walk_chunks(out.bytes);
        EXPECT_TRUE(walk.complete);
        for (const png_reader::PngChunk &chunk : walk.chunks) EXPECT_TRUE(chunk.crc_ok) << chunk.type;
        last_png_ = png;
        return walk;
    }
    // libpng's view of the last file from written_with, kept so that a test can also check the
    // texts libpng found.
    png_reader::PngImage last_png_;
};

TEST_F(GifChunks, GraphicControlBecomesGifg) {
    struct Case {
        const char *name;
        std::vector<uint8_t> block;
        std::vector<uint8_t> want;
    };
    // gIFg holds disposal, user input, then the delay high byte first, while the GIF block has the
    // delay low byte first. In the second case 0x1E is binary 00011110: bits 2 to 4 give disposal
    // 7, bit 1 gives user input 1, and 0x34 0x12 turns into 0x12 0x34. The transparency flag in
    // bit 0 and the fourth byte, the transparent index, have no place in gIFg, so three bytes are
    // enough.
    const Case cases[] = {
        {"disposal 2, transparency flag, delay 10", {0x09, 0x0A, 0x00, 0x07}, {0x02, 0x00, 0x00, 0x0A}},
        {"disposal 7, user input, delay 0x1234", {0x1E, 0x34, 0x12, 0x00}, {0x07, 0x01, 0x12, 0x34}},
        {"reserved bits ignored", {0xE0, 0xFF, 0xFF, 0x00}, {0x00, 0x00, 0xFF, 0xFF}},
        {"three bytes", {0x04, 0x01, 0x02}, {0x01, 0x00, 0x02, 0x01}},
        {"bytes past the fourth ignored", {0x08, 0x01, 0x00, 0x00, 0xAA, 0xBB}, {0x02, 0x00, 0x00, 0x01}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp once per test, not once per loop pass. Each case needs a fresh start,
        // as the expected list has room for one extension chunk only.
        SetUp();
        const png_reader::ChunkWalk walk = written_with(kGifGraphicControl, c.block);
        EXPECT_EQ(walk.types(), "IHDR PLTE gIFg IDAT IEND");
        EXPECT_EQ(only_chunk(walk, "gIFg").data, c.want);
    }
}

TEST_F(GifChunks, ApplicationBecomesGifxUnchanged) {
    std::vector<uint8_t> loop = bytes_of("NETSCAPE2.0");
    // The zero bytes and 0xFF would expose any handling of the data as a C string, which would end
    // at the first NUL.
    loop.insert(loop.end(), {0x01, 0x00, 0x00, 0xFF, 0x00, 0x7F});
    struct Case {
        const char *name;
        std::vector<uint8_t> block;
    };
    // An empty block still gives a gIFx chunk, with no data. The 70000 bytes are far beyond one
    // GIF sub-block of 255 and must still arrive as a single chunk.
    const Case cases[] = {
        {"identifier only: 11 bytes", bytes_of("XMP DataXMP")},
        {"no sub-blocks: 0 bytes", {}},
        {"identifier and joined data with NUL and high bytes", loop},
        {"long data", std::vector<uint8_t>(70000, 0xA5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const png_reader::ChunkWalk walk = written_with(kGifApplication, c.block);
        EXPECT_EQ(walk.types(), "IHDR PLTE gIFx IDAT IEND");
        EXPECT_EQ(only_chunk(walk, "gIFx").data, c.block);
    }
}

TEST_F(GifChunks, CommentBecomesTextOrCompressedText) {
    // NULs at the start, in the middle and at the end: 700 bytes less 3 leaves 697, still long
    // enough for zTXt.
    std::string with_nuls(700, 'x');
    with_nuls[0] = '\0';
    with_nuls[350] = '\0';
    with_nuls[699] = '\0';
    struct Case {
        const char *name;
        std::string comment;
        const char *type;
        std::string want;
    };
    // The change to compression lies between 499 and 500 bytes. Strings with NULs inside are built
    // with an explicit length, since a plain literal would be cut at the first one.
    const Case cases[] = {
        {"499 bytes: tEXt", std::string(499, 'a'), "tEXt", std::string(499, 'a')},
        {"500 bytes: zTXt", std::string(500, 'b'), "zTXt", std::string(500, 'b')},
        {"13 KB: zTXt", std::string(13000, 'q') + "end", "zTXt", std::string(13000, 'q') + "end"},
        {"empty: keyword and its NUL only", "", "tEXt", ""},
        {"Latin-1 and line feeds unchanged", "caf\xE9\nline two\n", "tEXt", "caf\xE9\nline two\n"},
        {"NUL bytes dropped", std::string("a\0b\0\0c\0", 7), "tEXt", "abc"},
        {"only NUL bytes", std::string(3, '\0'), "tEXt", ""},
        {"NUL bytes dropped from compressed text", with_nuls, "zTXt", std::string(697, 'x')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const png_reader::ChunkWalk walk = written_with(kGifComment, bytes_of(c.comment));
        EXPECT_EQ(walk.types(), std::string("IHDR PLTE ") + c.type + " IDAT IEND");
        const png_reader::TextChunk text = png_reader::decode_text_chunk(only_chunk(walk, c.type));
        EXPECT_EQ(text.error, "");
        EXPECT_EQ(text.key, "Comment");
        EXPECT_EQ(text.text, c.want);
        if (std::string(c.type) == "tEXt") {
            // 8 is the 7 letters of "Comment" and the NUL after them, so an empty comment gives a
            // chunk of 8 bytes.
            EXPECT_EQ(only_chunk(walk, c.type).data.size(), 8 + c.want.size());
        }
        // Fatal, because the next lines index texts[0].
        ASSERT_EQ(last_png_.texts.size(), 1u);
        EXPECT_EQ(last_png_.texts[0].key, "Comment");
        EXPECT_EQ(last_png_.texts[0].text, c.want);
    }
}

// The example of a GIF with blocks: application, graphic control, image 1, graphic control, comment,
// image 2, then a comment and an application block after the last image.
TEST_F(GifChunks, ExtensionChunksKeepTheirPlaceAroundTheImageData) {
    options.software_chunk = 1;
    // The pointers kept here mark where the walk for each image starts: first_group for image 1,
    // second_group for image 2.
    GifBlock *first_group = add_extension(kGifApplication, bytes_of("NETSCAPE2.0"));
    add_extension(kGifGraphicControl, {0x04, 0x0A, 0x00, 0x00});
    GifBlock *image1 = add_image(small_frame());
    GifBlock *second_group = add_extension(kGifGraphicControl, {0x08, 0x14, 0x00, 0x00});
    add_extension(kGifComment, bytes_of("between"));
    GifBlock *image2 = add_image(small_frame());
    add_extension(kGifComment, bytes_of("trailing"));
    add_extension(kGifApplication, bytes_of("ANIMEXTS1.0"));

    // With 0 the output ends at its image; with 1, for the last image, the blocks after it are
    // written too.
    const Written first = write_image(first_group, image1, 0);
    const Written second = write_image(second_group, image2, 1);
    ASSERT_EQ(first.result, PngWriteStatus::written);
    ASSERT_EQ(second.result, PngWriteStatus::written);
    const png_reader::ChunkWalk walk1 = png_reader::walk_chunks(first.bytes);
    const png_reader::ChunkWalk walk2 = png_reader::walk_chunks(second.bytes);
    EXPECT_EQ(walk1.types(), "IHDR PLTE tEXt gIFx gIFg IDAT IEND");
    // The first tEXt is the Software text, the second the comment before the image, the third the
    // one after it.
    EXPECT_EQ(walk2.types(), "IHDR PLTE tEXt gIFg tEXt IDAT tEXt gIFx IEND");
    EXPECT_EQ(only_chunk(walk1, "gIFg").data, (std::vector<uint8_t>{1, 0, 0, 10}));
    EXPECT_EQ(only_chunk(walk2, "gIFg").data, (std::vector<uint8_t>{2, 0, 0, 20}));
    EXPECT_EQ(only_chunk(walk2, "gIFx").data, bytes_of("ANIMEXTS1.0"));

    std::vector<std::string> texts;
    // The type list cannot tell one tEXt from another, so their contents are compared in file
    // order.
    for (const png_reader::PngChunk &chunk : walk2.chunks)
        if (chunk.type == "tEXt") texts.push_back(png_reader::decode_text_chunk(chunk).text);
    EXPECT_EQ(texts, (std::vector<std::string>{"tessera 0.6 (beta)", "between", "trailing"}));

    for (const Written *out : {&first, &second}) {
        const png_reader::PngImage png = png_reader::read_png(out->bytes);
        ASSERT_TRUE(png.ok) << png.error;
        expect_same_picture(png, small_frame());
        const int verdict = pngcheck(out->bytes, out == &first ? "placement1" : "placement2");
        // A negative verdict is passed over; any other must be 0.
        if (verdict >= 0) {
            EXPECT_EQ(verdict, 0);
        }
    }
}

// An image block that the walk meets after the image (one the reader left uncounted) writes no
// rows: the image's rows are written once.
TEST_F(GifChunks, LaterImageBlockInTheWalkIsPassedOver) {
    GifBlock *image = add_image(small_frame());
    Frame other = small_frame();
    // Differs from the first image's {0, 1}, so rows taken from the wrong block would show in the
    // picture comparison.
    other.pixels = {1, 1};
    add_image(other);
    add_extension(kGifComment, bytes_of("end"));
    // The image is also the start of the walk, so no chunk from a block comes before IDAT.
    const Written out = write_image(image, image, 1);
    ASSERT_EQ(out.result, PngWriteStatus::written);
    EXPECT_EQ(png_reader::walk_chunks(out.bytes).types(), "IHDR PLTE IDAT tEXt IEND");
    expect_same_picture(png_reader::read_png(out.bytes), small_frame());
}

TEST_F(GifChunks, SoftwareTextOncePerFile) {
    for (const int software : {0, 1}) {
        SCOPED_TRACE(software ? "switch on" : "switch off");
        SetUp();
        options.software_chunk = software;
        add_extension(kGifComment, bytes_of("before"));
        GifBlock *image1 = add_image(small_frame());
        // 600 bytes is past the limit for tEXt, so the second file mixes a compressed comment with
        // the uncompressed Software text.
        GifBlock *second_group = add_extension(kGifComment, bytes_of(std::string(600, 'z')));
        GifBlock *image2 = add_image(small_frame());
        add_extension(kGifComment, bytes_of("after"));
        const Written outputs[] = {write_image(file.block_head.next, image1, 0), write_image(second_group, image2, 1)};
        for (const Written &out : outputs) {
            ASSERT_EQ(out.result, PngWriteStatus::written);
            const png_reader::PngImage png = png_reader::read_png(out.bytes);
            ASSERT_TRUE(png.ok) << png.error;
            int found = 0;
            for (const png_reader::PngText &text : png.texts) {
                if (text.key != "Software") continue;
                ++found;
                EXPECT_EQ(text.text, "tessera 0.6 (beta)");
                EXPECT_EQ(text.compression, PNG_TEXT_COMPRESSION_NONE);
            }
            // The switch value doubles as the expected count: none when off, exactly one in each
            // of the two files when on.
            EXPECT_EQ(found, software);
        }
    }
}

}  // namespace
}  // namespace png_test

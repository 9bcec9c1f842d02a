// GIF files through the conversion driver; every written pixel is compared with the GIF frame, and
// for real files with giflib's decoding of the same file.
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "convert.h"
#include "corpus.h"
#include "png_fixture.h"

namespace png_test {
namespace {

using gif_writer::GifWriter;

// The GIF converted by convert_file in a folder of its own; the outputs in image order (".png",
// ".p01", ...), as many as the driver left.
std::vector<Written> convert_gif(const std::vector<uint8_t> &gif, const PngWriteOptions &write) {
    ConversionOptions options;
    options.write = write;
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X characters in place, so the name has to be a writable array and
    // not a pointer to a literal.
    char folder_name[] = "/tmp/vantorel-round-trip-XXXXXX";
    const fs::path folder = mkdtemp(folder_name);
    const std::string path = (folder / "image.gif").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the driver opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(gif.data()), std::streamsize(gif.size()));
    SilentReporter reporter;
    OutputRegistry registry;
    // Only a failure to open the input is ruled out here. Other outcomes show through the number
    // of outputs, which the callers check.
    EXPECT_NE(convert_file(path.c_str(), options, ConversionTarget{reporter, registry}).outcome, FileOutcome::open_failed);
    std::vector<Written> outputs;
    // Images count from 1, and the first missing name ends the search, so an output after a gap
    // would not be collected.
    for (int64_t image = 1;; ++image) {
        const std::string name = output_name(path, image);
        if (!fs::exists(name)) break;
        // The status is filled in by hand and says only that the file exists. The bytes are read
        // now because the folder is removed before returning.
        outputs.push_back(Written{PngWriteStatus::written, png_reader::read_file_bytes(name)});
    }
    fs::remove_all(folder);
    return outputs;
}

std::vector<uint8_t> display_pixels(int width, int height) {
    std::vector<uint8_t> pixels;
    // Each row is the one above shifted by two: row 0 is 0 1 2 3 4 and row 1 is 2 3 4 0 1.
    // Neighbouring rows differ, so rows put in the wrong order change the picture.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint8_t((x + 2 * y) % 5));
    return pixels;
}

class RoundTrip : public PngTest {};

TEST_F(RoundTrip, InterlacedFrameWithLocalTableTransparencyAndComment) {
    for (const int adam7 : {0, 1}) {
        SCOPED_TRACE(adam7 ? "Adam7 output" : "plain output");
        SetUp();
        options.interlace = adam7;
        // This is the expected picture, with rows in display order. The GIF image below carries
        // the same colours and pixels but stores its rows interlaced.
        Frame frame;
        frame.width = 5;
        frame.height = 9;
        frame.pixels = display_pixels(5, 9);
        frame.colours = {Rgb{10, 20, 30}, Rgb{40, 50, 60}, Rgb{70, 80, 90}, Rgb{100, 110, 120}, Rgb{130, 140, 150}};
        frame.transparent = 2;
        GifWriter::Image image;
        image.width = 5;
        image.height = 9;
        image.interlaced = true;
        image.local_map = frame.colours;
        // GIF stores the nine rows as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7. The driver has to
        // undo this order before it writes either kind of PNG.
        image.pixels = gif_writer::interlace(frame.pixels, 5, 9);
        // The screen gets a gray table while the image has a coloured local one, so reading the
        // wrong table changes the colours. The graphic control has to come before the image it
        // applies to, and its index 2 matches frame.transparent.
        const std::vector<uint8_t> gif = GifWriter()
                                             .header()
                                             .screen(5, 9, gif_writer::grey_map(2))
                                             .comment("made by hand")
                                             .graphic_control(2, 5)
                                             .image(image)
                                             .trailer()
                                             .bytes();
        const std::vector<Written> outputs = convert_gif(gif, options);
        ASSERT_EQ(outputs.size(), 1u);
        ASSERT_EQ(outputs[0].result, PngWriteStatus::written);
        EXPECT_EQ(png_reader::walk_chunks(outputs[0].bytes).types(), "IHDR PLTE tRNS tEXt gIFg IDAT IEND");
        const png_reader::PngImage png = png_reader::read_png(outputs[0].bytes);
        // The loop value can be compared directly, because PNG uses 0 for no interlacing and 1 for
        // Adam7.
        EXPECT_EQ(png.interlace, adam7);
        expect_same_picture(png, frame);
    }
}

TEST_F(RoundTrip, AnimationGivesOneFilePerFrameWithItsChunks) {
    const std::vector<Rgb> map = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{255, 255, 0}};
    GifWriter::Image second;
    // Left and top are both nonzero, so this frame gets an oFFs chunk, and at 2x2 it still lies
    // inside the 4x4 screen. It has no table of its own and uses the screen's.
    second.left = 1;
    second.top = 2;
    second.width = 2;
    second.height = 2;
    second.pixels = {3, 2, 1, 0};
    const std::vector<uint8_t> first_pixels = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    // The position of a block decides which file receives it. The loop extension precedes the
    // first image and goes into the first file, while the comment follows the second image and
    // lands after IDAT in the second file.
    const std::vector<uint8_t> gif = GifWriter()
                                         .header()
                                         .screen(4, 4, map)
                                         .netscape_loop(0)
                                         .graphic_control(-1, 10)
                                         .image(4, 4, first_pixels)
                                         .graphic_control(-1, 10, 2)
                                         .image(second)
                                         .comment("bye")
                                         .trailer()
                                         .bytes();
    const std::vector<Written> outputs = convert_gif(gif, options);
    // The count is asserted first, since the lines below index both outputs.
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_EQ(outputs[0].result, PngWriteStatus::written);
    ASSERT_EQ(outputs[1].result, PngWriteStatus::written);
    EXPECT_EQ(png_reader::walk_chunks(outputs[0].bytes).types(), "IHDR PLTE gIFx gIFg IDAT IEND");
    EXPECT_EQ(png_reader::walk_chunks(outputs[1].bytes).types(), "IHDR PLTE oFFs gIFg IDAT tEXt IEND");

    Frame first_frame;
    first_frame.width = first_frame.height = 4;
    first_frame.pixels = first_pixels;
    first_frame.colours = map;
    expect_same_picture(png_reader::read_png(outputs[0].bytes), first_frame);
    // The second file holds only the 2x2 frame itself, not that frame drawn over the first, so it
    // is compared with its own four pixels.
    Frame second_frame;
    second_frame.width = second_frame.height = 2;
    second_frame.pixels = second.pixels;
    second_frame.colours = map;
    const png_reader::PngImage png = png_reader::read_png(outputs[1].bytes);
    expect_same_picture(png, second_frame);
    EXPECT_TRUE(png.has_offs);
    EXPECT_EQ(png.offs_x, 1);
    EXPECT_EQ(png.offs_y, 2);
}

TEST_F(RoundTrip, GrayRampBecomesTwoBitGray) {
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    const std::vector<uint8_t> gif =
        GifWriter().header().screen(4, 2, gif_writer::grey_map(4)).image(4, 2, pixels).trailer().bytes();
    const std::vector<Written> outputs = convert_gif(gif, options);
    ASSERT_EQ(outputs.size(), 1u);
    const png_reader::PngImage png = png_reader::read_png(outputs[0].bytes);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(png.bit_depth, 2);
    // A 2-bit gray sample n stands for level 85 * n, so the four-step ramp keeps its index numbers
    // as samples.
    EXPECT_EQ(png.pixels, pixels);
}

// Real files: every image written must show the colours giflib decodes for that frame.
TEST_F(RoundTrip, CorpusFramesMatchGiflib) {
    SKIP_WITHOUT_CORPUS();
    const char *files[] = {
        "giflib/treescap-interlaced.gif", "giflib/sample_1_trans.gif", "pillow/second_frame_comment.gif",
        "pillow/comment_after_last_frame.gif", "pillow/transparent.gif", "wuffs/hippopotamus.interlaced.gif",
        "wuffs/bricks-gray.gif", "wuffs/animated-red-blue.gif", "wuffs/muybridge.gif",
    };
    for (const char *name : files) {
        SCOPED_TRACE(name);
        SetUp();
        options.interlace = 1;
        options.software_chunk = 1;
        const std::string path = (corpus_folder() / name).string();
        // The skip returns from the whole test, so one missing file also leaves out those listed
        // after it.
        if (!std::filesystem::is_regular_file(path)) GTEST_SKIP() << "the corpus has no " << name;
        int error = 0;
        GifFileType *reference = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(reference, nullptr) << GifErrorString(error);
        // DGifSlurp decodes the whole file and puts interlaced rows into display order, so its
        // rasters can be compared directly with the PNG.
        ASSERT_EQ(DGifSlurp(reference), GIF_OK) << GifErrorString(reference->Error);

        const std::vector<Written> outputs = convert_gif(png_reader::read_file_bytes(path), options);
        // Equal counts keep the indexing of outputs inside the loop within range.
        ASSERT_EQ(outputs.size(), size_t(reference->ImageCount));
        for (int i = 0; i < reference->ImageCount; ++i) {
            SCOPED_TRACE(testing::Message() << "image " << i);
            const SavedImage &saved = reference->SavedImages[i];
            // A local table replaces the screen's table for its image. A GIF may have neither,
            // hence the check that follows.
            const ColorMapObject *map = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : reference->SColorMap;
            ASSERT_NE(map, nullptr);
            Frame frame;
            frame.width = saved.ImageDesc.Width;
            frame.height = saved.ImageDesc.Height;
            // RasterBits holds one index per byte. The pixels are copied, so the frame does not
            // depend on giflib's memory.
            frame.pixels.assign(saved.RasterBits, saved.RasterBits + size_t(frame.width) * size_t(frame.height));
            for (int k = 0; k < map->ColorCount; ++k)
                frame.colours.push_back(Rgb{map->Colors[k].Red, map->Colors[k].Green, map->Colors[k].Blue});
            GraphicsControlBlock control{};
            // The preset means that an image without a graphic control block counts as opaque. The
            // constant is -1, the same value Frame uses for no transparent index.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(reference, i, &control);
            frame.transparent = control.TransparentColor;

            ASSERT_EQ(outputs[size_t(i)].result, PngWriteStatus::written);
            const png_reader::PngImage png = png_reader::read_png(outputs[size_t(i)].bytes);
            EXPECT_TRUE(png.warnings.empty());
            expect_same_picture(png, frame);
            EXPECT_TRUE(png_reader::walk_chunks(outputs[size_t(i)].bytes).complete);
            if (i == 0) {
                const int verdict = pngcheck(outputs[0].bytes, "corpus");
                // A negative verdict means that pngcheck is not installed. It is passed over here,
                // since a skip would end the test and drop the remaining giflib comparisons.
                if (verdict >= 0) {
                    EXPECT_EQ(verdict, 0);
                }
            }
        }
        // Frees the saved images and colour tables, so it has to come after the loop that reads
        // them.
        DGifCloseFile(reference, &error);
    }
}

}  // namespace
}  // namespace png_test

/*
 * Builds GIF blocks in memory, runs write_png_image() on them and checks the outcome. A test adds
 * blocks to the shared file in the order they are to have, writes one image into a memory stream,
 * and compares the decoded picture with the Frame it came from or hands the bytes to the external
 * pngcheck program.
 */
#include "png_fixture.h"

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace png_test {

// The old blocks are released before appending starts again at the head. The background is set
// after the memset, which would leave 0, a real colour index.
void PngTest::SetUp() {
    release_blocks(file);
    file.current_block = &file.block_head;
    std::memset(&file.screen, 0, sizeof file.screen);
    file.screen.background = -1;
    options = PngWriteOptions{};
}

GifBlock *PngTest::add_image(const Frame &frame) {
    new_image_block(file);
    GifImageInfo *image = file.current_block->image;
    for (size_t i = 0; i < frame.colours.size(); ++i) {
        image->colour_map[i][0] = frame.colours[i].r;
        image->colour_map[i][1] = frame.colours[i].g;
        image->colour_map[i][2] = frame.colours[i].b;
    }
    for (uint8_t index : frame.pixels) ++image->histogram[index];
    // Has to follow the count over the pixels, because it replaces those results: pixels 0, 0, 1
    // give index 0 a count of 2, and an entry of 0 overrides it.
    for (const auto &[index, count] : frame.counts) image->histogram[index] = count;
    image->left = frame.left;
    image->top = frame.top;
    image->width = frame.width;
    image->height = frame.height;
    image->transparent = frame.transparent;
    image->interlaced = frame.interlaced ? 1 : 0;
    // Only the stored copy has its rows rearranged; frame.pixels stays in picture order, which is
    // what expect_same_picture() compares with.
    const std::vector<uint8_t> stored =
        frame.interlaced ? gif_writer::interlace(frame.pixels, frame.width, frame.height) : frame.pixels;
    reserve_block_data(file, static_cast<int64_t>(stored.size()));
    append_block_data(file, stored.data(), static_cast<int64_t>(stored.size()));
    trim_block_data(file);
    return file.current_block;
}

GifBlock *PngTest::add_extension(uint8_t type, const std::vector<uint8_t> &data) {
    new_block(file);
    file.current_block->type = type;
    append_block_data(file, data.data(), static_cast<int64_t>(data.size()));
    trim_block_data(file);
    return file.current_block;
}

std::vector<uint8_t> bytes_of(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

Written PngTest::write_image(GifBlock *group_start, GifBlock *image_block, int last) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    Written written;
    written.result = write_png_image(file.screen, group_start, image_block, options, stream, last).status;
    // buffer and size are final only after the close, and the memory then has to be freed here.
    std::fclose(stream);
    written.bytes.assign(buffer, buffer + size);
    std::free(buffer);
    return written;
}

Written PngTest::write_only_image(GifBlock *image_block) { return write_image(file.block_head.next, image_block, 1); }

namespace {

// 8-bit value of a gray sample at the given depth (PNG scales levels over 0..2^depth - 1).
uint8_t gray_at_8_bits(uint8_t sample, int depth) {
    // At depth 2 the sample 2 becomes 2 * 255 / 3 = 170; at depth 8 the value stays as it is.
    return static_cast<uint8_t>(sample * 255 / ((1 << depth) - 1));
}

bool forced_to_zero(const Frame &frame, uint8_t index) {
    for (const auto &[forced, count] : frame.counts)
        if (forced == index && count == 0) return true;
    return false;
}

}  // namespace

void expect_same_picture(const png_reader::PngImage &png, const Frame &frame) {
    ASSERT_TRUE(png.ok) << png.error;
    ASSERT_EQ(png.width, uint32_t(frame.width));
    ASSERT_EQ(png.height, uint32_t(frame.height));
    ASSERT_EQ(png.pixels.size(), frame.pixels.size());
    int faults = 0;
    for (size_t i = 0; i < frame.pixels.size() && faults < 5; ++i) {
        const uint8_t index = frame.pixels[i];
        // The test set this index's count to 0 although the pixel uses it, so its colour is not
        // judged.
        if (forced_to_zero(frame, index)) continue;
        const Rgb want = index < frame.colours.size() ? frame.colours[index] : Rgb{0, 0, 0};
        const uint8_t sample = png.pixels[i];
        Rgb got{};
        bool transparent = false;
        if (png.colour_type == PNG_COLOR_TYPE_PALETTE) {
            if (sample >= png.palette.size()) {
                ADD_FAILURE() << "pixel " << i << " indexes past the palette";
                ++faults;
                continue;
            }
            got = Rgb{png.palette[sample][0], png.palette[sample][1], png.palette[sample][2]};
            // PNG lets the alpha list be shorter than the palette; colours past its end are
            // opaque.
            transparent = png.has_trns && sample < png.trns_alpha.size() && png.trns_alpha[sample] == 0;
        } else {
            const uint8_t level = gray_at_8_bits(sample, png.bit_depth);
            got = Rgb{level, level, level};
            // The transparent gray is given at the file's own depth, so it is compared with the
            // raw sample, not the 8-bit level.
            transparent = png.has_trns && png.trns_gray == sample;
        }
        const bool want_transparent = frame.transparent >= 0 && index == frame.transparent;
        if (got.r != want.r || got.g != want.g || got.b != want.b || transparent != want_transparent) {
            ADD_FAILURE() << "pixel " << i << " (x " << i % size_t(frame.width) << ", y " << i / size_t(frame.width)
                          << "), GIF index " << int(index) << ": want " << int(want.r) << "," << int(want.g) << ","
                          << int(want.b) << (want_transparent ? " transparent" : "") << ", got " << int(got.r)
                          << "," << int(got.g) << "," << int(got.b) << (transparent ? " transparent" : "");
            ++faults;
        }
    }
}

// Returns 0 when pngcheck accepts the bytes, 1 when it does not or no temporary file could be
// made, and -1 when the program is not installed.
int pngcheck(const std::vector<uint8_t> &bytes, const std::string &name) {
    if (std::system("command -v pngcheck >/dev/null 2>&1") != 0) return -1;
    // A name of its own: test programs of other builds may check a file of the same name at once.
    std::string path = ::testing::TempDir() + "vantorel_" + name + "_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return 1;
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before pngcheck opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    const std::string command = "pngcheck -q '" + path + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::remove(path.c_str());
    return status == 0 ? 0 : 1;
}

}  // namespace png_test

// libFuzzer target for the whole conversion (built and run by scripts/fuzz.sh convert): the input
// becomes a GIF file in a scratch folder, the driver converts it there, and every PNG it wrote is
// read back with libpng and held against the GIF image it came from.
//
// Input: one switch byte, then the GIF file.
//   bit 0  recover_damaged   bit 1  skip_plain_text   bit 2  interlace
//   bit 3  histogram_chunk   bit 4  software_chunk    bit 5  animated PNG   bit 6  whole frames
//   bit 7  smallest (-O)
//   (bit 5 wins over bit 6)
// The oracle:
//   - every written PNG holds, pixel for pixel, the colour of the GIF index through the image's
//     colour map, fully transparent exactly where the index is the image's transparent one (pixels
//     filled in after broken data whose index no decoded pixel uses are stored as 0, or, in the
//     smallest mode, as some entry of the file);
//   - a file reported converted or recovered has a PNG for every image that has pixels, or with
//     animated PNG and two or more such images one animated PNG that libpng reads, with a frame for
//     every image; a file reported converted was read whole, without damage;
//   - with whole frames and two or more such images, a PNG per image block whose pixels, read by
//     libpng, are the canvas of the frame composer at that frame (composed only where the writer's
//     budget holds one writer's canvases: beyond it no frame may be written);
//   - no temporary file is left in the folder.
#include <dirent.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "applications.h"
#include "composer.h"
#include "apng_writer.h"
#include "convert.h"
#include "frame_source.h"
#include "gif.h"
#include "png_reader.h"
#include "reference_decoder.h"

namespace {

constexpr int64_t kFuzzPixelBudget = int64_t(1) << 22;

void check(bool ok, const char *what, const std::string &detail = "") {
    if (!ok) {
        std::fprintf(stderr, "fuzz_convert: %s %s\n", what, detail.c_str());
        std::abort();
    }
}

// In $TMPDIR (scripts/fuzz.sh gives a folder of its own, removed on every exit), else /tmp.
const std::string &scratch_folder() {
    static const std::string folder = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/vantorel-fuzz-XXXXXX";
        check(mkdtemp(name.data()) != nullptr, "no scratch folder");
        return name;
    }();
    return folder;
}

std::vector<std::string> folder_entries(const std::string &folder) {
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    check(dir != nullptr, "scratch folder cannot be listed");
    while (dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// The 8-bit value of a gray sample at depth bits.
uint8_t gray_level(uint32_t value, int depth) { return uint8_t(value * 255 / ((1u << depth) - 1)); }

// The PNG at path against the image of block (decoded from the same bytes by a separate reading);
// smallest: written in the smallest mode.
void check_png(const std::string &path, const GifBlock *block, bool smallest) {
    const GifImageInfo *info = block->image;
    const png_reader::PngImage png = png_reader::read_png_file(path);
    check(png.ok, "a written PNG cannot be read:", path + " " + png.error);
    check(png.width == uint32_t(info->width) && png.height == uint32_t(info->height), "PNG size differs", path);
    const bool used_transparent = info->transparent >= 0 && info->histogram[info->transparent] > 0;
    for (int32_t y = 0; y < info->height; ++y) {
        const int32_t stored = info->interlaced ? stored_row_of(info->height, y) : y;
        const uint8_t *row = block->data + int64_t(stored) * info->width;
        for (int32_t x = 0; x < info->width; ++x) {
            const uint8_t index = row[x];
            const uint8_t *want = info->colour_map[index];
            const bool want_clear = used_transparent && index == info->transparent;
            const uint8_t value = png.pixel(uint32_t(x), uint32_t(y));
            if (info->histogram[index] == 0) {
                // Only pixels filled in after broken data go uncounted; the writer gives an index that
                // no counted pixel uses the stored value 0 (the smallest mode some value of the file).
                check(smallest || value == 0, "a filled-in pixel of an unused index is not written as 0", path);
                check(png.colour_type != PNG_COLOR_TYPE_PALETTE || value < png.palette.size(), "pixel beyond the palette",
                      path);
                continue;
            }
            uint8_t got[3];
            bool clear = false;
            if (png.colour_type == PNG_COLOR_TYPE_PALETTE) {
                check(value < png.palette.size(), "pixel beyond the palette", path);
                std::memcpy(got, png.palette[value].data(), 3);
                clear = png.has_trns && value < png.trns_alpha.size() && png.trns_alpha[value] == 0;
                check(!png.has_trns || value >= png.trns_alpha.size() || png.trns_alpha[value] == 0 ||
                          png.trns_alpha[value] == 255,
                      "partial alpha", path);
            } else {
                check(png.colour_type == PNG_COLOR_TYPE_GRAY, "unexpected colour type", path);
                got[0] = got[1] = got[2] = gray_level(value, png.bit_depth);
                clear = png.has_trns && png.trns_gray == value;
            }
            // The message is made only for a pixel that differs: made for every pixel, it cost most of
            // the harness's time.
            if (std::memcmp(got, want, 3) != 0)
                check(false, "pixel colour differs",
                      path + " at " + std::to_string(x) + "," + std::to_string(y) + " index " + std::to_string(index) +
                          " want " + std::to_string(want[0]) + "/" + std::to_string(want[1]) + "/" +
                          std::to_string(want[2]) + " got " + std::to_string(got[0]) + "/" + std::to_string(got[1]) +
                          "/" + std::to_string(got[2]) + " type " + std::to_string(png.colour_type) + " depth " +
                          std::to_string(png.bit_depth));
            check(clear == want_clear, "pixel transparency differs", path);
        }
    }
}

// The whole frames of file against the composer's canvas, frame by frame; their names join expected.
// The canvas is made only where the product would make it: within the bytes its frame writer may hold
// beside the file's records.
void check_frames(const GifFile &file, const ReadResult &read, int64_t pixel_budget, const std::string &source,
                  const std::string &folder, FileOutcome outcome, std::vector<std::string> &expected) {
    const std::vector<GifFrame> frames = gif_frames(file.screen, file.block_head.next);
    int32_t width = 0, height = 0;
    canvas_size(file.screen, frames, &width, &height);
    if (width <= 0 || height <= 0) {
        check(outcome != FileOutcome::converted, "frames without a canvas reported converted");
        return;
    }
    const std::string stem = output_stem(source);
    if (FrameSource::memory(width, height, 1) > bytes_beside_pixels(pixel_budget) - read.bytes_held) {
        check(outcome != FileOutcome::converted, "frames past the budget reported converted");
        for (size_t k = 0; k < frames.size(); ++k)
            check(access(frame_name_of_stem(stem, int64_t(k + 1), int64_t(frames.size())).c_str(), F_OK) != 0,
                  "a frame written past the budget");
        return;
    }
    GifComposer composer(width, height);
    for (size_t k = 0; k < frames.size(); ++k) {
        composer.show(frames[k]);
        const std::string name = frame_name_of_stem(stem, int64_t(k + 1), int64_t(frames.size()));
        expected.push_back(name.substr(folder.size() + 1));
        if (access(name.c_str(), F_OK) != 0) {
            check(outcome != FileOutcome::converted, "a converted file lacks a frame:", name);
            continue;
        }
        const png_reader::PngImage png = png_reader::read_png_file(name);
        check(png.ok, "a frame cannot be read:", name + " " + png.error);
        check(png.width == uint32_t(width) && png.height == uint32_t(height), "a frame's size differs:", name);
        const std::vector<uint32_t> got = png.colours();
        check(std::equal(got.begin(), got.end(), composer.canvas()), "a frame's pixels differ:", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    ConversionOptions options;
    options.read.recover_damaged = data[0] & 1;
    options.read.skip_plain_text = (data[0] >> 1) & 1;
    options.read.pixel_budget = kFuzzPixelBudget;
    options.write.interlace = (data[0] >> 2) & 1;
    options.write.histogram_chunk = (data[0] >> 3) & 1;
    options.write.software_chunk = (data[0] >> 4) & 1;
    options.animated = (data[0] >> 5) & 1   ? AnimatedGif::animated_png
                       : (data[0] >> 6) & 1 ? AnimatedGif::whole_frames
                                            : AnimatedGif::as_stored;
    options.write.smallest = (data[0] >> 7) & 1;
    options.delete_source = 0;
    ++data;
    --size;

    const std::string &folder = scratch_folder();
    const std::string source = folder + "/in.gif";
    FILE *out = std::fopen(source.c_str(), "wb");
    check(out != nullptr && std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0, "source not written");

    SilentReporter reporter;
    OutputRegistry registry;  // each input a run of its own
    const FileOutcome outcome = convert_file(source.c_str(), options, ConversionTarget{reporter, registry}).outcome;

    // The same bytes read again: the images the outputs must hold.
    GifFile file(options.read);
    FILE *stream = open_bytes(data, size);
    const ReadResult read = read_gif(file, stream);
    const int32_t decoded = read.usable ? read.images : -1;
    std::fclose(stream);
    const bool written_whole = outcome == FileOutcome::converted || outcome == FileOutcome::recovered;
    if (decoded <= 0) check(!written_whole, "a file without images reported converted");
    if (outcome == FileOutcome::converted)
        check(read.end == ReadEnd::trailer && read.images_seen == read.images && read.damage.fault == ImageFault::none,
              "a damaged file reported converted");

    int64_t number = 0;
    std::vector<std::string> expected;
    const bool several = decoded > 0 && images_with_pixels(file.block_head.next) >= 2;
    const bool animated = several && options.animated == AnimatedGif::animated_png;
    const bool frames = several && options.animated == AnimatedGif::whole_frames;
    if (frames) check_frames(file, read, options.read.pixel_budget, source, folder, outcome, expected);
    if (animated) {
        const std::string name = output_name(source, 1);
        expected.push_back(name.substr(folder.size() + 1));
        if (access(name.c_str(), F_OK) == 0) {
            const std::vector<uint8_t> bytes = png_reader::read_file_bytes(name);
            const png_reader::PngImage png = png_reader::read_png(bytes);
            check(png.ok, "an animated PNG cannot be read:", png.error);
            const png_reader::ChunkWalk walk = png_reader::walk_chunks(bytes);
            const png_reader::PngChunk *actl = walk.find("acTL");
            check(walk.complete && actl != nullptr && actl->data.size() == 8, "an animated PNG without acTL");
            int64_t images = 0;
            for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) images += block->type == kGifImage;
            const uint32_t frames = uint32_t(actl->data[0]) << 24 | uint32_t(actl->data[1]) << 16 |
                                    uint32_t(actl->data[2]) << 8 | actl->data[3];
            check(frames == images && walk.count("fcTL") == size_t(images), "frames and images differ");
        } else {
            check(!written_whole, "a converted animation lacks its PNG:", name);
        }
    }
    for (GifBlock *block = file.block_head.next; decoded > 0 && !animated && !frames && block != nullptr;
         block = block->next) {
        if (block->type != kGifImage) continue;
        const std::string name = output_name(source, ++number);
        if (block->image == nullptr) continue;
        expected.push_back(name.substr(folder.size() + 1));
        if (access(name.c_str(), F_OK) == 0)
            check_png(name, block, options.write.smallest != 0);
        else
            check(!written_whole, "a converted file lacks an image's PNG:", name);
    }

    for (const std::string &entry : folder_entries(folder)) {
        check(entry.rfind(".vantorel-", 0) != 0, "a temporary file was left:", entry);
        if (entry == "in.gif") continue;
        bool known = false;
        for (const std::string &name : expected) known = known || name == entry;
        check(known, "an output that no image explains:", entry);
        unlink((folder + "/" + entry).c_str());
    }
    unlink(source.c_str());
    return 0;
}

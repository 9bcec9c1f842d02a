// The PNG image writer: decides grayscale or palette, the bit depth and the ancillary chunks, then lets
// libpng write the header, the extension chunks at their places and the rows.
#include "png_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "chunk_writer.h"
#include "gif_chunks.h"
#include "memory_file.h"
#include "pixel_format.h"
#include "palette_search.h"

namespace {

// What the colour analysis decides for one image; complete before anything is written.
struct ImagePlan {
    int32_t gray;               // 1 grayscale (colour type 0), 0 palette (colour type 3)
    int32_t bit_depth;          // 1, 2, 4 or 8
    int32_t transparent;        // GIF index of a transparent colour that pixels use, or -1
    int32_t used_limit;         // highest GIF index used, 0..255; bKGD may raise it (palette)
    int32_t used_colours;       // palette entries that pixels use, 0..256
    int32_t background;         // bKGD gray level or palette index, or -1 for no bKGD
    int32_t palette_length;     // PLTE entries, used_limit + 1
    int32_t transparent_count;  // tRNS entries (palette), the transparent entry + 1
    int32_t translate;          // 0 when pixel_map maps every byte to itself
    uint8_t pixel_map[256];     // written value per GIF index: gray level or compacted palette index
    uint8_t alpha[256];         // tRNS table (palette)
    uint16_t histogram[256];    // hIST per compacted palette entry
    int32_t transparent_value;  // the written value of the transparent pixels, or -1
};

bool every_value(const uint8_t *values, bool (*test)(uint8_t)) {
    for (int i = 0; i < 256; ++i)
        if (!test(values[i])) return false;
    return true;
}

// Gray depth G of every entry's level, with pixel_map holding each level at that depth. Levels that
// are all multiples of 17 fit 4 bits, of 85 fit 2 bits, and 0 or 255 only fit 1 bit.
int32_t gray_depth(const GifColourMap colours, uint8_t *pixel_map) {
    for (int i = 0; i < 256; ++i) pixel_map[i] = colours[i][0];
    if (!every_value(pixel_map, [](uint8_t v) { return v % 17 == 0; })) return 8;
    for (int i = 0; i < 256; ++i) pixel_map[i] = static_cast<uint8_t>(pixel_map[i] / 17);
    if (!every_value(pixel_map, [](uint8_t v) { return v % 5 == 0; })) return 4;
    for (int i = 0; i < 256; ++i) pixel_map[i] = static_cast<uint8_t>(pixel_map[i] / 5);
    if (!every_value(pixel_map, [](uint8_t v) { return v == 0 || v == 3; })) return 2;
    for (int i = 0; i < 256; ++i) pixel_map[i] = static_cast<uint8_t>(pixel_map[i] & 1);
    return 1;
}

// Grayscale or palette, and the depth of a grayscale image. Drops a transparent index that no pixel
// uses and, when the image looks gray, blackens the colours that no pixel uses.
void analyse_colours(GifImageInfo *image, ImagePlan *plan) {
    const uint32_t *counts = image->histogram;
    GifColourMap &colours = image->colour_map;
    plan->transparent = image->transparent;
    if (plan->transparent < 0 || plan->transparent > 255 || counts[plan->transparent] == 0)
        plan->transparent = -1;
    image->transparent = plan->transparent;

    plan->gray = 1;
    plan->used_limit = 0;
    for (int i = 0; i < 256; ++i) {
        if (counts[i] == 0) continue;
        if (colours[i][0] != colours[i][1] || colours[i][1] != colours[i][2]) plan->gray = 0;
        plan->used_limit = i;
    }
    if (!plan->gray) return;

    for (int i = 0; i < 256; ++i)
        if (counts[i] == 0) std::memset(colours[i], 0, 3);
    // tRNS names one gray level, so the transparent level must belong to no other entry.
    if (plan->transparent >= 0) {
        for (int i = 0; i < 256; ++i)
            if (i != plan->transparent && colours[i][0] == colours[plan->transparent][0]) plan->gray = 0;
        if (!plan->gray) return;
    }
    const int32_t gray = gray_depth(colours, plan->pixel_map);
    if (bit_depth_for(size_t(plan->used_limit) + 1) < gray) {
        plan->gray = 0;
        return;
    }
    plan->bit_depth = gray;
}

// Moves the used colours, in their order, to the front of the palette and points pixel_map at them;
// indexes that no pixel uses map to entry 0. Gathers the hIST counts of the compacted entries.
void compact_palette(GifImageInfo *image, ImagePlan *plan) {
    uint32_t counts[256];
    int32_t used = 0;
    for (int i = 0; i < 256; ++i) {
        if (image->histogram[i] == 0) {
            plan->pixel_map[i] = 0;
            continue;
        }
        std::memmove(image->colour_map[used], image->colour_map[i], 3);
        plan->pixel_map[i] = static_cast<uint8_t>(used);
        counts[used++] = image->histogram[i];
    }
    for (int i = used; i < 256; ++i) {
        std::memset(image->colour_map[i], 0, 3);
        counts[i] = 0;
    }
    plan->used_colours = used;

    // hIST holds 16-bit values: counts above 65535 are scaled so the largest becomes 65535, and a
    // used colour never falls to 0.
    uint32_t largest = 0;
    for (uint32_t count : counts) largest = count > largest ? count : largest;
    for (int i = 0; i < 256; ++i) {
        if (largest <= 65535) {
            plan->histogram[i] = static_cast<uint16_t>(counts[i]);
        } else if (counts[i] == 0) {
            plan->histogram[i] = 0;
        } else {
            const double scaled = static_cast<double>(counts[i]) * 65535.0 / static_cast<double>(largest);
            plan->histogram[i] = scaled < 1.0 ? 1 : static_cast<uint16_t>(scaled);
        }
    }
}

// bKGD from the screen's background colour. Only an index above 0 counts (0 writes no bKGD). A
// palette image takes the first compacted entry of that colour, which may lie past the used colours
// (a black background then lengthens the palette).
void choose_background(const GifImageInfo *image, const GifScreen &screen, ImagePlan *plan) {
    plan->background = -1;
    const int32_t index = screen.background;
    if (index <= 0 || index > 255) return;
    const uint8_t *colour = screen.colour_map[index];
    if (plan->gray) {
        if (colour[0] == colour[1] && colour[1] == colour[2]) plan->background = plan->pixel_map[index];
        return;
    }
    for (int k = 0; k < 256; ++k) {
        if (std::memcmp(image->colour_map[k], colour, 3) != 0) continue;
        plan->background = k;
        if (plan->used_limit < k) plan->used_limit = k;
        return;
    }
}

void plan_image(GifImageInfo *image, const GifScreen &screen, ImagePlan *plan) {
    std::memset(plan, 0, sizeof *plan);
    analyse_colours(image, plan);
    if (!plan->gray) compact_palette(image, plan);
    choose_background(image, screen, plan);
    if (!plan->gray) {
        plan->palette_length = plan->used_limit + 1;
        plan->bit_depth = bit_depth_for(size_t(plan->palette_length));
        if (plan->transparent >= 0) {
            std::memset(plan->alpha, 255, sizeof plan->alpha);
            const uint8_t entry = plan->pixel_map[plan->transparent];
            plan->alpha[entry] = 0;
            plan->transparent_count = entry + 1;
        }
    }
    plan->transparent_value = plan->transparent >= 0 ? plan->pixel_map[plan->transparent] : -1;
    for (int i = 0; i < 256; ++i) plan->translate |= plan->pixel_map[i] != i;
}

// The picture as the plan writes it, for the smallest mode: each pixel the byte the plan writes for
// it (palette entry or gray level), in display order, each such byte's colour, transparency and hIST
// count, and the background colour that bKGD names.
void smallest_picture(const GifBlock *image_block, const ImagePlan &plan, IndexedPicture &picture,
                      std::vector<uint8_t> &values) {
    const GifImageInfo *image = image_block->image;
    const int32_t width = image->width, height = image->height;
    values.resize(size_t(width) * size_t(height));
    for (int32_t row = 0; row < height; ++row) {
        const int32_t stored = image->interlaced == 1 ? stored_row_of(height, row) : row;
        const uint8_t *pixels = block_data_at(const_cast<GifBlock *>(image_block), static_cast<int64_t>(width) * stored);
        uint8_t *out = &values[size_t(row) * size_t(width)];
        for (int32_t x = 0; x < width; ++x) out[x] = plan.pixel_map[pixels[x]];
    }
    picture.width = width;
    picture.height = height;
    picture.values = values.data();
    picture.table.assign(256, IndexedColour{});
    const int32_t step = plan.gray ? 255 / ((1 << plan.bit_depth) - 1) : 0;
    for (int v = 0; v < 256; ++v) {
        IndexedColour &entry = picture.table[size_t(v)];
        if (plan.gray) {
            entry.red = entry.green = entry.blue = uint8_t(std::min(255, v * step));
            entry.alpha = v == plan.transparent_value ? 0 : 255;
        } else {
            entry.red = image->colour_map[v][0];
            entry.green = image->colour_map[v][1];
            entry.blue = image->colour_map[v][2];
            entry.alpha = plan.transparent >= 0 && v < plan.transparent_count ? plan.alpha[v] : 255;
        }
    }
    for (int i = 0; i < 256; ++i) picture.table[plan.pixel_map[i]].count += image->histogram[i];
    if (plan.background >= 0) {
        const IndexedColour &named = picture.table[size_t(plan.background)];
        picture.background = std::array<uint8_t, 3>{named.red, named.green, named.blue};
    }
}

// Every row in every pass, in display order; libpng keeps the rows of each Adam7 pass. The rows are
// translated in place during the first pass only, so later passes reuse the translated bytes.
void write_rows(png_structp png, GifBlock *image_block, const ImagePlan &plan, int passes) {
    const GifImageInfo *image = image_block->image;
    const int32_t width = image->width;
    const int32_t height = image->height;
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t row = 0; row < height; ++row) {
            const int32_t stored = image->interlaced == 1 ? stored_row_of(height, row) : row;
            uint8_t *pixels = block_data_at(image_block, static_cast<int64_t>(width) * stored);
            if (pass == 0 && plan.translate) {
                for (int32_t x = 0; x < width; ++x) pixels[x] = plan.pixel_map[pixels[x]];
            }
            png_write_row(png, pixels);
        }
    }
}

// What the library's callbacks leave for the writer: the output stream, the system's reason when a
// write to it failed, and the library's message when it raised an error. It lives in the caller of
// the function that sets the error trap, so nothing that the callbacks change is a local of that
// function.
struct PngTrap {
    FILE *output;
    int error = 0;          // errno of the write that failed, or 0
    char message[128] = {};  // the library's error message
};

void on_png_error(png_structp png, png_const_charp message) {
    auto *trap = static_cast<PngTrap *>(png_get_error_ptr(png));
    std::snprintf(trap->message, sizeof trap->message, "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}

// Warnings concern values the writer chose; they are not shown.
void on_png_warning(png_structp, png_const_charp) {}

void on_png_write(png_structp png, png_bytep data, size_t length) {
    auto *trap = static_cast<PngTrap *>(png_get_io_ptr(png));
    errno = 0;
    if (std::fwrite(data, 1, length, trap->output) != length) {
        trap->error = errno != 0 ? errno : EIO;
        png_error(png, "Write Error");
    }
}

void on_png_flush(png_structp png) {
    auto *trap = static_cast<PngTrap *>(png_get_io_ptr(png));
    errno = 0;
    if (std::fflush(trap->output) != 0) {
        trap->error = errno != 0 ? errno : EIO;
        png_error(png, "Write Error");
    }
}

// Writes the PNG with everything decided before: false when the library raised an error (trap tells
// what). A libpng error longjmps back to the setjmp below: everything made before it is only read
// after it, and nothing after it allocates or has a destructor.
bool write_with_trap(PngTrap &trap, png_structp png, png_infop info, const GifScreen &screen, GifBlock *group_start,
                     GifBlock *image_block, const PngWriteOptions &options, int last, const ImagePlan &plan,
                     const CompressedComments &comments) {
    if (setjmp(png_jmpbuf(png))) return false;
    const GifImageInfo *image = image_block->image;
    png_set_write_fn(png, &trap, on_png_write, on_png_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
                 static_cast<png_uint_32>(image->height), plan.bit_depth,
                 plan.gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE,
                 options.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!plan.gray) {
        png_color palette[256];
        for (int i = 0; i < plan.palette_length; ++i) {
            palette[i].red = image->colour_map[i][0];
            palette[i].green = image->colour_map[i][1];
            palette[i].blue = image->colour_map[i][2];
        }
        png_set_PLTE(png, info, palette, plan.palette_length);
    }
    if (plan.transparent >= 0) {
        if (plan.gray) {
            png_color_16 level;
            std::memset(&level, 0, sizeof level);
            level.gray = plan.pixel_map[plan.transparent];
            png_set_tRNS(png, info, nullptr, 1, &level);
        } else {
            png_set_tRNS(png, info, const_cast<png_bytep>(plan.alpha), plan.transparent_count, nullptr);
        }
    }
    if (plan.background >= 0) {
        png_color_16 background;
        std::memset(&background, 0, sizeof background);
        if (plan.gray)
            background.gray = static_cast<png_uint_16>(plan.background);
        else
            background.index = static_cast<png_byte>(plan.background);
        png_set_bKGD(png, info, &background);
    }
    if (options.histogram_chunk && !plan.gray) png_set_hIST(png, info, const_cast<png_uint_16p>(plan.histogram));
    // A GIF aspect byte a stands for a pixel ratio of (a + 15) / 64; 0 gives no ratio and 49 is 1:1.
    if (screen.aspect != 0 && screen.aspect != 49)
        png_set_pHYs(png, info, static_cast<png_uint_32>(screen.aspect + 15), 64,
                     PNG_RESOLUTION_UNKNOWN);
    if (image->left > 0 && image->top > 0) png_set_oFFs(png, info, image->left, image->top, PNG_OFFSET_PIXEL);
    if (options.software_chunk) set_software_text(png, info);

    png_write_info(png, info);
    png_free_data(png, info, PNG_FREE_TEXT, -1);
    if (plan.bit_depth < 8) png_set_packing(png);
    const int passes = png_set_interlace_handling(png);

    for (GifBlock *block = group_start; block != nullptr; block = block->next) {
        if (block == image_block) {
            write_rows(png, image_block, plan, passes);
            if (!last) break;
        } else {
            write_extension_chunk(png, block, comments);
        }
    }

    png_write_end(png, info);
    return true;
}

}  // namespace

namespace {

// The default writer's file of an image whose plan is made: libpng writes it into output.
PngWriteResult write_planned(const GifScreen &screen, GifBlock *group_start, GifBlock *image_block,
                             const PngWriteOptions &options, FILE *output, int last, const ImagePlan &plan) {
    CompressedComments comments;
    if (!comments.prepare(group_start, last ? nullptr : image_block)) return {PngWriteStatus::out_of_memory, 0, ""};
    PngTrap trap{output};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &trap, on_png_error, on_png_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {  // out of memory: this image fails, nothing is written
        png_destroy_write_struct(&png, nullptr);
        return {PngWriteStatus::out_of_memory, 0, ""};
    }
    const bool written = write_with_trap(trap, png, info, screen, group_start, image_block, options, last, plan, comments);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        if (trap.error != 0) return {PngWriteStatus::stream_failed, trap.error, ""};
        // The library's own allocations fail with these messages: "out of memory", "insufficient
        // memory", and for the text chunks (one at most here) "too many text chunks".
        if (std::strstr(trap.message, "emory") != nullptr || std::strcmp(trap.message, "too many text chunks") == 0)
            return {PngWriteStatus::out_of_memory, 0, ""};
        return {PngWriteStatus::library_error, 0, trap.message};
    }
    // libpng does not flush after IEND: a stream that fails at its last buffer would otherwise report
    // success here and lose the file's end at close.
    errno = 0;
    if (std::fflush(output) != 0 || std::ferror(output) != 0)
        return {PngWriteStatus::stream_failed, errno != 0 ? errno : EIO, ""};
    return {};
}

// The smallest mode: the picture the plan writes, searched for its smallest encoding, and the
// default writer's file of it, both in memory; the smaller goes to output (the default's where the
// search found nothing better, as on a few images of a handful of pixels).
PngWriteResult write_smallest(const GifScreen &screen, GifBlock *group_start, GifBlock *image_block,
                              const PngWriteOptions &options, const CompressorLevels &levels, FILE *output, int last,
                              const ImagePlan &plan) {
    const GifImageInfo *image = image_block->image;
    MemoryFile searched, plain;
    if (searched.stream() == nullptr || plain.stream() == nullptr) return {PngWriteStatus::out_of_memory, 0, ""};
    try {
        IndexedPicture picture;
        std::vector<uint8_t> values;
        smallest_picture(image_block, plan, picture, values);  // before the default writer translates the rows
        picture.interlace = options.interlace != 0;
        picture.histogram = options.histogram_chunk != 0;
        // Where the default writes hIST (a palette with the histogram switch), so does this file.
        picture.gray_allowed = !(options.histogram_chunk && !plan.gray);
        Compressor compressor(levels);
        PictureEncoding encoding;
        if (!encode_indexed(compressor, picture, encoding)) return {PngWriteStatus::library_error, 0, kCompressorFailed};
        const FileChunks chunks{screen.aspect, image->left, image->top, nullptr, group_start, image_block, last != 0};
        const PngWriteResult result = write_framed_png(image->width, image->height, picture.interlace, encoding, chunks,
                                                       options.software_chunk != 0, compressor, searched.stream());
        if (result.status != PngWriteStatus::written) return result;
    } catch (const std::bad_alloc &) {
        return {PngWriteStatus::out_of_memory, 0, ""};
    }
    const bool plain_written =
        write_planned(screen, group_start, image_block, options, plain.stream(), last, plan).status ==
        PngWriteStatus::written;
    if (!searched.close()) return {PngWriteStatus::out_of_memory, 0, ""};
    const bool plain_whole = plain.close() && plain_written;
    if (const int error = (plain_whole ? keep_smaller(searched, plain) : searched).copy_to(output))
        return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

}  // namespace

PngWriteResult write_png_image(const GifScreen &screen, GifBlock *group_start, GifBlock *image_block,
                               const PngWriteOptions &options, FILE *output, int last) {
    GifImageInfo *image = image_block->image;
    // PNG has no empty image, and rows are only ever taken from pixels the reader stored: such an
    // image is refused before anything is written.
    if (image == nullptr || image->width <= 0 || image->height <= 0) return {PngWriteStatus::no_pixels, 0, ""};
    if (image_block->length < static_cast<int64_t>(image->width) * image->height)
        return {PngWriteStatus::no_pixels, 0, ""};

    ImagePlan plan;
    plan_image(image, screen, &plan);
    const CompressorLevels &levels = compressor_levels(options, PngWriter::still);
    if (levels.search) return write_smallest(screen, group_start, image_block, options, levels, output, last, plan);
    return write_planned(screen, group_start, image_block, options, output, last, plan);
}

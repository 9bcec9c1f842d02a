// The whole-frame writer: the frame's format, its rows, and its chunks.
#include "frame_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "chunk_writer.h"
#include "colour_table.h"
#include "compressor.h"
#include "filter_choice.h"
#include "gif_chunks.h"
#include "memory_file.h"
#include "palette_search.h"
#include "pixel_format.h"

namespace {

// Frames of at most this many pixels are weighed in RGB too in the smallest mode: a palette of a few
// entries (12 bytes of chunk and three a colour) can outweigh their pixels.
constexpr int64_t kTinyFramePixels = 64;

// A frame in grayscale: the depth and the gray value of the transparent pixels.
struct Grayscale {
    int32_t depth = 0;        // 0: not gray
    int32_t transparent = 0;  // the tRNS level, when the frame has transparent pixels
};

// Grayscale where every colour of the palette is gray and the levels, with a free level for the
// transparent pixels where there are any, fit a depth no larger than the palette's. Levels that are
// all multiples of 17 fit 4 bits, of 85 fit 2 bits, and 0 or 255 only fit 1 bit.
Grayscale grayscale_of(const PixelFormat &format) {
    bool used[256] = {};
    int32_t levels = 0;
    for (CanvasPixel colour : format.palette) {
        if (colour == kTransparentPixel) continue;
        const uint8_t red = uint8_t(colour), green = uint8_t(colour >> 8), blue = uint8_t(colour >> 16);
        if (red != green || green != blue) return {};
        levels += used[red] ? 0 : 1;
        used[red] = true;
    }
    for (int32_t depth : {1, 2, 4, 8}) {
        if (depth > format.bit_depth) break;
        const int32_t step = 255 / ((1 << depth) - 1);
        bool fits = true;
        for (int level = 0; level < 256 && fits; ++level) fits = !used[level] || level % step == 0;
        if (!fits || (format.has_transparent && levels >= (1 << depth))) continue;
        Grayscale gray{depth, 0};
        while (format.has_transparent && used[gray.transparent * step]) ++gray.transparent;
        return gray;
    }
    return {};
}

// The frame's rows, packed, with the format they are in (an indexed format packs gray levels too).
struct PackedRows {
    PixelFormat packing;
    std::vector<uint8_t> raw;
    size_t row_bytes = 0;
};

void pack_rows(const FramePicture &picture, const PixelFormat &format, const Grayscale &gray, PackedRows &rows) {
    rows.packing = format;
    if (gray.depth != 0) rows.packing.bit_depth = gray.depth;
    const int32_t width = picture.width;
    rows.row_bytes = row_bytes_of(rows.packing, width);
    rows.raw.resize(rows.row_bytes * size_t(picture.height));
    if (format.kind != PixelKind::indexed) {
        for (int32_t y = 0; y < picture.height; ++y)
            pack_row(format, picture.pixels + size_t(y) * size_t(width), width, &rows.raw[size_t(y) * rows.row_bytes]);
        return;
    }
    // Palette entries, or gray levels at the frame's depth: the value of each colour, in the low byte.
    auto table = std::make_unique<ColourTable>();
    for (size_t k = 0; k < format.palette.size(); ++k) {
        const CanvasPixel colour = format.palette[k];
        uint8_t value = uint8_t(k);
        if (gray.depth != 0) {
            const int32_t step = 255 / ((1 << gray.depth) - 1);
            value = uint8_t(colour == kTransparentPixel ? gray.transparent : int32_t(colour & 0xFF) / step);
        }
        table->add(colour, value);
    }
    std::vector<CanvasPixel> values(static_cast<size_t>(width));
    CanvasPixel last = picture.pixels[0];
    CanvasPixel last_value = CanvasPixel(table->find(last));
    for (int32_t y = 0; y < picture.height; ++y) {
        const CanvasPixel *row = picture.pixels + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            if (row[x] != last) {
                last = row[x];
                last_value = CanvasPixel(table->find(last));
            }
            values[size_t(x)] = last_value;
        }
        pack_row(rows.packing, values.data(), width, &rows.raw[size_t(y) * rows.row_bytes]);
    }
}

// The tRNS chunk of an RGB format's key colour, where it has one.
void put_key_colour(const PixelFormat &format, PictureEncoding &encoding) {
    if (format.kind != PixelKind::rgb || !format.has_transparent) return;
    put_u16(encoding.trns, format.key & 0xFF);
    put_u16(encoding.trns, (format.key >> 8) & 0xFF);
    put_u16(encoding.trns, (format.key >> 16) & 0xFF);
}

// The default encoding: the census's format, grayscale where it fits, the filters and coders of the
// default family.
bool default_encoding(const FramePicture &picture, const PixelFormat &format, const FileChunks &chunks,
                      const PngWriteOptions &options, Compressor &compressor, PictureEncoding &encoding) {
    const Grayscale gray = chunks.profile == nullptr && format.kind == PixelKind::indexed ? grayscale_of(format)
                                                                                          : Grayscale{};
    {
        PackedRows packed;
        pack_rows(picture, format, gray, packed);
        const FilterInput rows{packed.raw.data(), packed.row_bytes, picture.height};
        if (!image_data_of(compressor, {rows}, packed.packing.filter_step(), 0, encoding.image_data)) return false;
    }
    encoding.bit_depth = gray.depth != 0 ? gray.depth : format.bit_depth;
    encoding.colour_type = gray.depth != 0 ? 0 : format.colour_type();
    if (gray.depth != 0) {
        if (format.has_transparent) put_u16(encoding.trns, uint32_t(gray.transparent));
    } else if (format.kind == PixelKind::indexed) {
        for (CanvasPixel colour : format.palette)
            encoding.plte.insert(encoding.plte.end(), {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)});
        if (format.has_transparent) encoding.trns.push_back(0);  // entry 0
        if (options.histogram_chunk) encoding.hist = histogram_chunk(format.usage);
    } else {
        put_key_colour(format, encoding);
    }
    return true;
}

// The frame in RGB (a tRNS key for its transparent pixels) or RGBA, its filters and coders the
// search's.
bool truecolour_encoding(const FramePicture &picture, const PixelFormat &format, Compressor &compressor,
                         PictureEncoding &encoding) {
    const size_t row_bytes = row_bytes_of(format, picture.width);
    std::vector<uint8_t> raw(row_bytes * size_t(picture.height));
    for (int32_t y = 0; y < picture.height; ++y)
        pack_row(format, picture.pixels + size_t(y) * size_t(picture.width), picture.width, &raw[size_t(y) * row_bytes]);
    if (!image_data_of(compressor, {FilterInput{raw.data(), row_bytes, picture.height}}, format.filter_step(), 0,
                       encoding.image_data))
        return false;
    encoding.bit_depth = 8;
    encoding.colour_type = format.colour_type();
    put_key_colour(format, encoding);
    return true;
}

// The smallest encoding: a frame of 256 colours or fewer goes to the palette and grayscale search
// (the colour of its transparent pixels means nothing: they show the canvas), and a very small one is
// also weighed in RGB, where a palette can weigh more than the pixels; a frame of more colours is
// RGB or RGBA as the census says, its filters and compression searched. keep_palette: the default
// encoding carries hIST, so this one stays on a palette and carries it too.
bool smallest_encoding(const FramePicture &picture, const ColourCensus &census, const FileChunks &chunks,
                       const PngWriteOptions &options, bool keep_palette, Compressor &compressor,
                       PictureEncoding &encoding) {
    const int64_t pixels = int64_t(picture.width) * picture.height;
    const PixelFormat format = census.format(false);
    if (format.kind != PixelKind::indexed) return truecolour_encoding(picture, format, compressor, encoding);
    {
        auto table = std::make_unique<ColourTable>();
        IndexedPicture indexed;
        indexed.width = picture.width;
        indexed.height = picture.height;
        for (size_t k = 0; k < format.palette.size(); ++k) {
            const CanvasPixel colour = format.palette[k];
            table->add(colour, int32_t(k));
            IndexedColour entry;
            entry.red = uint8_t(colour);
            entry.green = uint8_t(colour >> 8);
            entry.blue = uint8_t(colour >> 16);
            entry.alpha = colour == kTransparentPixel ? 0 : 255;
            entry.count = format.usage[k];
            indexed.table.push_back(entry);
        }
        std::vector<uint8_t> values(static_cast<size_t>(pixels));
        for (int64_t at = 0; at < pixels; ++at) values[size_t(at)] = uint8_t(table->find(picture.pixels[at]));
        indexed.values = values.data();
        indexed.gray_allowed = chunks.profile == nullptr && !keep_palette;
        indexed.transparent_colour_free = true;
        indexed.histogram = options.histogram_chunk != 0;
        if (!encode_indexed(compressor, indexed, encoding)) return false;
    }
    if (pixels > kTinyFramePixels || keep_palette) return true;
    PictureEncoding truecolour;
    if (!truecolour_encoding(picture, census.truecolour_format(false), compressor, truecolour)) return false;
    encoding = keep_smaller(encoding, truecolour);
    return true;
}

PngWriteResult write_frame(const FramePicture &picture, const FileChunks &chunks, const PngWriteOptions &options,
                           FILE *output) {
    const CompressorLevels &levels = compressor_levels(options, PngWriter::whole_frames);
    const bool software = options.software_chunk != 0;
    const ColourCensus census(picture.pixels, int64_t(picture.width) * picture.height);
    Compressor plain(default_levels(PngWriter::whole_frames));
    PictureEncoding encoding;
    if (!default_encoding(picture, census.format(false), chunks, options, plain, encoding))
        return {PngWriteStatus::library_error, 0, kCompressorFailed};
    if (!levels.search)
        return write_framed_png(picture.width, picture.height, false, encoding, chunks, software, plain, output);

    // The search's encoding, unless the default one is smaller (as on a few frames of a handful of
    // pixels); and the file it gives (its texts and profile compressed harder), unless the default
    // file is smaller.
    Compressor search(levels);
    PictureEncoding searched;
    if (!smallest_encoding(picture, census, chunks, options, !encoding.hist.empty(), search, searched))
        return {PngWriteStatus::library_error, 0, kCompressorFailed};
    // The search's file is kept in memory, the default's only counted (and written again where it wins).
    MemoryFile small, counted(MemoryFile::Keep::count);
    if (small.stream() == nullptr || counted.stream() == nullptr) return {PngWriteStatus::out_of_memory, 0, ""};
    PngWriteResult result = write_framed_png(picture.width, picture.height, false, keep_smaller(searched, encoding),
                                             chunks, software, search, small.stream());
    if (result.status != PngWriteStatus::written) return result;
    result = write_framed_png(picture.width, picture.height, false, encoding, chunks, software, plain, counted.stream());
    if (result.status != PngWriteStatus::written) return result;
    if (!small.close() || !counted.close()) return {PngWriteStatus::out_of_memory, 0, ""};
    if (&keep_smaller(small, counted) == &counted)
        return write_framed_png(picture.width, picture.height, false, encoding, chunks, software, plain, output);
    if (const int error = small.copy_to(output)) return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

}  // namespace

PngWriteResult write_frame_png(const FramePicture &picture, const FileChunks &chunks, const PngWriteOptions &options,
                               FILE *output) {
    try {
        return write_frame(picture, chunks, options, output);
    } catch (const std::bad_alloc &) {
        return {PngWriteStatus::out_of_memory, 0, ""};
    }
}

int64_t frame_png_memory(int32_t width, int32_t height) {
    // At most four copies of the rows at four bytes a pixel (packed, filtered, the trial's, the
    // compressed stream), and the census's 2 MiB of colour bits.
    const int64_t rows = int64_t(height) * (1 + 4 * int64_t(width));
    return 4 * rows + (int64_t(1) << 21);
}

// PNG read-back for tests: libpng's reader and a raw chunk walk.
#include "png_reader.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace png_reader {
namespace {

// Everything the libpng callbacks touch lives here, in the caller's frame, so a longjmp out of
// libpng skips no destructor.
struct ReadState {
    const std::vector<uint8_t> *bytes = nullptr;
    // How much of bytes libpng has taken so far; never more than its size.
    size_t offset = 0;
    PngImage *out = nullptr;
    std::vector<uint8_t> row;       // one row for reading pass by pass
    std::vector<png_bytep> rows;    // row pointers for png_read_image
    // Filled by on_error just before it jumps, and read by read_png once read_into has returned
    // false.
    char error[256] = {};
};

void read_bytes(png_structp png, png_bytep data, size_t length) {
    auto *state = static_cast<ReadState *>(png_get_io_ptr(png));
    // Compares with what is left, so no sum can overflow. png_error does not return, so the copy
    // below runs only with enough bytes.
    if (length > state->bytes->size() - state->offset) png_error(png, "read past the end of the data");
    std::memcpy(data, state->bytes->data() + state->offset, length);
    state->offset += length;
}

// libpng requires that an error handler never returns. The jump lands at the setjmp in read_into,
// and a message longer than the buffer is cut.
void on_error(png_structp png, png_const_charp message) {
    auto *state = static_cast<ReadState *>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message);
    png_longjmp(png, 1);
}

// Unlike on_error this returns, and libpng goes on reading.
void on_warning(png_structp png, png_const_charp message) {
    static_cast<ReadState *>(png_get_error_ptr(png))->out->warnings.emplace_back(message);
}

// Copies everything out, since the arrays libpng hands back belong to it and go with
// png_destroy_read_struct. Must run before png_read_update_info, after which the info tells of the
// unpacked samples: a file of depth 2 would show depth 8.
void read_header(png_structp png, png_infop info, PngImage *out) {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    out->width = width;
    out->height = height;
    out->bit_depth = depth;
    out->colour_type = colour;
    out->interlace = interlace;

    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries))
        for (int i = 0; i < entries; ++i) out->palette.push_back({palette[i].red, palette[i].green, palette[i].blue});

    png_bytep alpha = nullptr;
    int alpha_count = 0;
    png_color_16p transparent = nullptr;
    if (png_get_tRNS(png, info, &alpha, &alpha_count, &transparent)) {
        out->has_trns = true;
        // A palette file has one alpha per entry, perhaps fewer than the palette; gray and RGB
        // files name a single transparent colour instead.
        if (colour == PNG_COLOR_TYPE_PALETTE)
            out->trns_alpha.assign(alpha, alpha + alpha_count);
        else if (transparent != nullptr) {
            out->trns_gray = transparent->gray;
            out->trns_rgb = {transparent->red, transparent->green, transparent->blue};
        }
    }

    png_color_16p background = nullptr;
    if (png_get_bKGD(png, info, &background)) {
        out->has_bkgd = true;
        out->bkgd_index = background->index;
        out->bkgd_gray = background->gray;
    }

    png_uint_16p hist = nullptr;
    // hIST has one count per palette entry and libpng gives no length, so the palette must be
    // filled before this.
    if (png_get_hIST(png, info, &hist)) out->hist.assign(hist, hist + out->palette.size());

    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit)) {
        out->has_phys = true;
        out->phys_x = x;
        out->phys_y = y;
        out->phys_unit = unit;
    }
    png_int_32 left = 0, top = 0;
    if (png_get_oFFs(png, info, &left, &top, &unit)) {
        out->has_offs = true;
        out->offs_x = left;
        out->offs_y = top;
        out->offs_unit = unit;
    }
}

// Holds no object with a destructor: libpng errors longjmp to the setjmp here.
bool read_into(ReadState *state, bool deinterlace) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, on_error, on_warning);
    png_infop info = png_create_info_struct(png);
    // Returns 0 when set and nonzero after a jump from on_error. png and info get their values
    // before it and keep them until the final destroy, so they can still be used to free
    // everything here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, read_bytes);
    png_read_info(png, info);
    PngImage *out = state->out;
    read_header(png, info, out);

    png_set_packing(png);  // one byte per sample, values unchanged
    const bool by_pass = out->interlace == PNG_INTERLACE_ADAM7 && !deinterlace;
    // Makes libpng merge the seven passes into full rows. Without it each pass comes as its own
    // smaller image, which is what by_pass wants.
    if (!by_pass) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Asked only after the update, so that both values count unpacked samples: a row of 10 two-bit
    // pixels takes 10 bytes, not 3.
    out->channels = png_get_channels(png, info);
    const size_t row_bytes = png_get_rowbytes(png, info);

    if (by_pass) {
        // Sized for a full row, which is enough for every pass, as none is wider than the image.
        state->row.resize(row_bytes);
        for (int pass = 0; pass < 7; ++pass) {
            const png_uint_32 cols = PNG_PASS_COLS(out->width, pass);
            const png_uint_32 rows = PNG_PASS_ROWS(out->height, pass);
            // A 4 by 4 image, for example, has nothing in passes 1 and 2, which start at column 4
            // and row 4.
            if (cols == 0 || rows == 0) continue;  // libpng skips empty passes
            for (png_uint_32 r = 0; r < rows; ++r) {
                png_read_row(png, state->row.data(), nullptr);
                // Takes only this pass's columns; the rest of the row buffer holds no pixels of
                // it.
                out->pixels.insert(out->pixels.end(), state->row.begin(),
                                   state->row.begin() + long(cols) * out->channels);
            }
        }
    } else {
        // Sized once before the row pointers are taken, since growing it later would leave them
        // dangling.
        out->pixels.resize(row_bytes * out->height);
        state->rows.resize(out->height);
        for (png_uint_32 y = 0; y < out->height; ++y) state->rows[y] = out->pixels.data() + size_t(y) * row_bytes;
        png_read_image(png, state->rows.data());
    }
    // Reads the chunks behind the image data, so the texts are collected only after it; a text
    // stored there would be missed otherwise.
    png_read_end(png, info);

    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i)
        out->texts.push_back(
            PngText{texts[i].key, std::string(texts[i].text, texts[i].text_length), texts[i].compression});
    // Frees the memory that texts points into, so the copies above must come first.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

uint32_t read_u32be(const uint8_t *p) {
    // Widened before shifting, as a byte of 0x80 or more shifted by 24 would not fit an int. 00 00
    // 01 02 gives 258.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

// On failure the image keeps what was read before the error, so ok must be checked before its
// other fields are used.
PngImage read_png(const std::vector<uint8_t> &bytes, bool deinterlace) {
    PngImage image;
    ReadState state;
    state.bytes = &bytes;
    state.out = &image;
    image.ok = read_into(&state, deinterlace);
    if (!image.ok) image.error = state.error;
    return image;
}

// A path that cannot be opened gives no bytes, so the result is a failed read with libpng's error.
PngImage read_png_file(const std::string &path, bool deinterlace) {
    return read_png(read_file_bytes(path), deinterlace);
}

std::vector<uint32_t> PngImage::colours(bool keep_transparent_colour) const {
    std::vector<uint32_t> words(size_t(width) * height, 0);
    // An image that was not read, or has 16-bit samples and so two bytes for each, comes back as
    // all zeros.
    if (!ok || pixels.size() != words.size() * size_t(channels)) return words;
    const uint32_t top = (1u << bit_depth) - 1;  // 8-bit samples for RGB and RGBA (the writer's only depth)
    for (size_t k = 0; k < words.size(); ++k) {
        const uint8_t *p = &pixels[k * size_t(channels)];
        uint32_t r = 0, g = 0, b = 0, a = 255;
        switch (colour_type) {
        case PNG_COLOR_TYPE_PALETTE:
            // An index past the palette stays black, and one past tRNS stays opaque.
            if (p[0] < palette.size()) r = palette[p[0]][0], g = palette[p[0]][1], b = palette[p[0]][2];
            if (has_trns && p[0] < trns_alpha.size()) a = trns_alpha[p[0]];
            break;
        case PNG_COLOR_TYPE_GRAY:
            // Stretches the level to 0..255: at depth 2 top is 3, so 2 becomes 170. The tRNS test
            // below uses the stored level, before stretching.
            r = g = b = p[0] * 255u / top;
            if (has_trns && p[0] == trns_gray) a = 0;
            break;
        case PNG_COLOR_TYPE_RGB:
            r = p[0], g = p[1], b = p[2];
            if (has_trns && r == trns_rgb[0] && g == trns_rgb[1] && b == trns_rgb[2]) a = 0;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            r = p[0], g = p[1], b = p[2], a = p[3];
            break;
        default:
            break;
        }
        // Red sits in the low byte, so opaque red is 0xFF0000FF. Transparent red becomes 0, or
        // 0x000000FF if its colour is kept.
        words[k] = a == 0 && !keep_transparent_colour ? 0 : r | g << 8 | b << 16 | a << 24;
    }
    return words;
}

// Works without libpng, so it also lists the chunks of a file that libpng refuses. A wrong
// signature gives an empty walk.
ChunkWalk walk_chunks(const std::vector<uint8_t> &bytes) {
    ChunkWalk walk;
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return walk;
    walk.signature_ok = true;
    size_t at = 8;
    // 12 bytes are the least a chunk takes: length, type and CRC with no data. at never passes the
    // size, so the subtraction cannot wrap.
    while (bytes.size() - at >= 12) {
        const uint32_t length = read_u32be(&bytes[at]);
        if (length > bytes.size() - at - 12) return walk;  // a chunk cut short
        PngChunk chunk;
        chunk.type.assign(reinterpret_cast<const char *>(&bytes[at + 4]), 4);
        chunk.data.assign(bytes.begin() + long(at) + 8, bytes.begin() + long(at) + 8 + length);
        // The CRC covers the type and the data but not the length. A mismatch is only noted in the
        // chunk, and the walk goes on.
        const uLong crc = crc32(0, &bytes[at + 4], 4 + length);
        chunk.crc_ok = crc == read_u32be(&bytes[at + 8 + length]);
        walk.chunks.push_back(chunk);
        // An IHDR at byte 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + size_t(length);
        if (walk.chunks.back().type == "IEND") break;
    }
    // Bytes behind IEND leave at short of the size, and a file that ends without IEND fails on the
    // last type.
    walk.complete = at == bytes.size() && !walk.chunks.empty() && walk.chunks.back().type == "IEND";
    return walk;
}

std::string ChunkWalk::types() const {
    std::string out;
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Skips an IDAT only when it directly follows another, so split runs still show as
        // separate entries.
        if (chunks[i].type == "IDAT" && i > 0 && chunks[i - 1].type == "IDAT") continue;
        if (!out.empty()) out += ' ';
        out += chunks[i].type;
    }
    return out;
}

size_t ChunkWalk::count(const std::string &type) const {
    size_t n = 0;
    for (const PngChunk &chunk : chunks) n += chunk.type == type;
    return n;
}

// The pointer leads into chunks, so it is valid only while this walk lives and its vector is
// unchanged; do not call find on a temporary and keep the result.
const PngChunk *ChunkWalk::find(const std::string &type) const {
    for (const PngChunk &chunk : chunks)
        if (chunk.type == type) return &chunk;
    return nullptr;
}

TextChunk decode_text_chunk(const PngChunk &chunk) {
    TextChunk text;
    // The first zero byte ends the keyword in both kinds of chunk.
    const auto nul = std::find(chunk.data.begin(), chunk.data.end(), uint8_t(0));
    if (nul == chunk.data.end()) {
        text.error = "no keyword separator";
        return text;
    }
    text.key.assign(chunk.data.begin(), nul);
    if (chunk.type == "tEXt") {
        text.text.assign(nul + 1, chunk.data.end());
        return text;
    }
    if (chunk.type != "zTXt") {
        text.error = "not a text chunk";
        return text;
    }
    text.compressed = true;
    // The byte after the zero is the compression method, and 0 (deflate) is the only one taken.
    // The end is tested first, so nul[1] is read only if it exists.
    if (nul + 1 == chunk.data.end() || nul[1] != 0) {
        text.error = "missing or unknown compression method";
        return text;
    }
    // Zeroed, so that zlib uses its own allocator and starts with no input.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        text.error = "inflateInit failed";
        return text;
    }
    // Skips the keyword, its zero and the method byte: for "Title" the stream starts at 5 + 2 = 7.
    const size_t start = size_t(nul - chunk.data.begin()) + 2;
    stream.next_in = const_cast<Bytef *>(chunk.data.data() + start);
    stream.avail_in = uInt(chunk.data.size() - start);
    uint8_t buffer[4096];
    int result = Z_OK;
    // Each turn appends what was inflated, so a text of 10000 bytes comes as 4096, 4096 and 1808.
    // A stream cut short ends the loop too, since inflate reports an error once it can make no
    // progress.
    while (result == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        text.text.append(reinterpret_cast<char *>(buffer), sizeof buffer - stream.avail_out);
    }
    // Anything but a proper end is an error, though the part already inflated stays in text.
    if (result != Z_STREAM_END) text.error = "bad zlib stream";
    else if (stream.avail_in != 0) text.error = "bytes after the zlib stream";
    // No return lies between inflateInit and here, so the stream is released on failure as well.
    inflateEnd(&stream);
    return text;
}

// Binary mode keeps line ends as they are, and the stream buffer iterators skip no blanks. A file
// that does not open gives an empty vector, the same as an empty file.
std::vector<uint8_t> read_file_bytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace png_reader

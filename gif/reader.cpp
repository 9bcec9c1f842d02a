// The GIF stream reader: header, logical screen, colour tables and the block loop; extensions become
// blocks of the list, images are handed to read_image.
#include "gif_internal.h"

#include <cstring>

const uint8_t comment_char_table[256] = {
    // 0x00-0x7F map to themselves, except 0x14 (pilcrow) and 0x15 (section sign).
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0xB6, 0xA7, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    // 0x80-0xFF: code page 437 to ISO 8859-1; line drawing as ASCII, characters Latin-1 lacks as space.
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x20, 0x20,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x20, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x2A, 0x25, 0x23, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x3D, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0xDF, 0x20, 0x20, 0x20, 0x20, 0xB5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0xB1, 0x20, 0x20, 0x20, 0x20, 0xF7, 0x20, 0xB0, 0x20, 0xB7, 0x20, 0x20, 0xB2, 0x20, 0xA0,
};

namespace {

constexpr int kTrailer = 0x3B;
constexpr int kExtensionIntroducer = 0x21;
constexpr int kPlainText = 0x01;

int32_t read_u16le(const uint8_t *bytes) { return int32_t(bytes[0]) | int32_t(bytes[1]) << 8; }

bool read_exact(FILE *stream, uint8_t *buffer, size_t count) { return fread(buffer, 1, count, stream) == count; }

// How a block operation that failed ends the reading: memory or the budget ran out, or the memory
// shared with other files had no room.
ReadEnd storage_end(const GifFile &file) {
    if (file.reader.out_of_memory) return ReadEnd::out_of_memory;
    return file.reader.no_room ? ReadEnd::no_room : ReadEnd::over_budget;
}

// A block that memory or the budget did not let be completed: removed, and the reading ends.
ReadEnd abandon_block(GifFile &file, GifBlock *before) {
    unlink_current_block(file, before);
    return storage_end(file);
}

// The first sub-block normally holds packed fields, delay (2 bytes) and the transparent index. A
// shorter one supplies only what it holds: missing bytes count as 0 and the transparency flag needs
// the index byte. A stored block is padded with zeros to 4 bytes, so readers may take the first 3.
ReadEnd read_graphic_control(GifFile &file, FILE *stream) {
    uint8_t work[255];
    const int32_t n = read_sub_block(stream, work);
    // Terminator first: the extension is over, and what follows is the next block. End of stream:
    // the next read meets it too.
    if (n <= 0) return ReadEnd::trailer;
    uint8_t fields[4] = {0, 0, 0, 0};
    std::memcpy(fields, work, size_t(n < 4 ? n : 4));
    const int disposal = (fields[0] >> 2) & 7;
    const int user_input = (fields[0] >> 1) & 1;
    const int delay = read_u16le(fields + 1);
    if (n >= 4 && (fields[0] & 1)) file.pending_transparent = fields[3];
    if (disposal == 0 && user_input == 0 && delay == 0) {
        skip_sub_blocks(stream);
        return ReadEnd::trailer;
    }
    GifBlock *const before = file.current_block;
    if (!new_block(file)) return storage_end(file);
    if (!(n >= 4 ? append_block_data(file, work, n) : append_block_data(file, fields, 4)) ||
        !append_sub_blocks(file, stream))
        return abandon_block(file, before);
    file.current_block->type = kGifGraphicControl;
    trim_block_data(file);
    return ReadEnd::trailer;
}

// CR LF and a lone CR become LF; a CR at the very end is dropped. The CR flag carries across
// sub-blocks so that a CR LF split between two still gives one LF.
ReadEnd read_comment(GifFile &file, FILE *stream) {
    GifBlock *const before = file.current_block;
    if (!new_block(file)) return storage_end(file);
    uint8_t work[255];
    bool after_cr = false;
    uint8_t text[2 * 255];
    int32_t n;
    while ((n = read_sub_block(stream, work)) > 0) {
        int32_t length = 0;
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t c = work[i];
            if (after_cr) {
                after_cr = false;
                if (c != 0x0A) text[length++] = 0x0A;
            }
            if (c == 0x0D)
                after_cr = true;
            else
                text[length++] = comment_char_table[c];
        }
        if (!append_block_data(file, text, length)) return abandon_block(file, before);
    }
    file.current_block->type = kGifComment;
    trim_block_data(file);
    return ReadEnd::trailer;
}

ReadEnd read_application(GifFile &file, FILE *stream) {
    GifBlock *const before = file.current_block;
    if (!new_block(file)) return storage_end(file);
    if (!append_sub_blocks(file, stream)) return abandon_block(file, before);
    file.current_block->type = kGifApplication;
    trim_block_data(file);
    return ReadEnd::trailer;
}

// The result of a reading that ended with end. Damage keeps what came before it only with recovery
// on; running out of memory fails the file whatever the switches say (what was read may be
// incomplete), and a file without its header holds nothing.
ReadResult finish(const GifFile &file, ReadEnd end) {
    ReadResult result;
    result.end = end;
    result.images = file.reader.image_count;
    result.images_seen = file.reader.images_seen;
    result.damage = file.reader.damage;
    result.refused_image = file.reader.refused_image;
    result.refused_area = file.reader.refused_area;
    result.pixels_held = file.reader.pixels_held;
    result.bytes_held = file.reader.record_bytes_held;
    switch (end) {
    case ReadEnd::trailer:
        result.usable = true;
        break;
    case ReadEnd::empty:
    case ReadEnd::not_a_gif:
    case ReadEnd::header_cut:
    case ReadEnd::out_of_memory:
    case ReadEnd::no_room:
        result.usable = false;
        break;
    default:
        result.usable = file.options.recover_damaged != 0;
        break;
    }
    return result;
}

}  // namespace

void default_colour_map(GifColourMap map) {
    // Bit 0 red, bit 1 green, bit 2 blue, for the eight entries of each group of eight.
    static const uint8_t kChannels[8] = {0, 7, 1, 2, 4, 3, 5, 6};
    for (int i = 0; i < 256; ++i) {
        const uint8_t level = i < 248 ? uint8_t((255 - i) & 0xF8) : uint8_t(4);
        const uint8_t m = kChannels[i & 7];
        map[i][0] = (m & 1) ? level : 0;
        map[i][1] = (m & 2) ? level : 0;
        map[i][2] = (m & 4) ? level : 0;
    }
}

int read_colour_map(FILE *stream, int32_t count, GifColourMap map) {
    if (!read_exact(stream, &map[0][0], size_t(count) * 3)) return 1;
    std::memset(map[count], 0, size_t(256 - count) * 3);
    return 0;
}

ReadEnd read_extension(GifFile &file, FILE *stream, int label) {
    switch (label) {
    case kPlainText:
        file.pending_transparent = -1;
        if (!file.options.skip_plain_text) return ReadEnd::plain_text;
        skip_sub_blocks(stream);
        return ReadEnd::trailer;
    case kGifGraphicControl:
        return read_graphic_control(file, stream);
    case kGifComment:
        return read_comment(file, stream);
    case kGifApplication:
        return read_application(file, stream);
    default:
        skip_sub_blocks(stream);
        return ReadEnd::unknown_extension;
    }
}

ReadResult read_gif(GifFile &file, FILE *stream) {
    GifReaderState &reader = file.reader;
    GifScreen &screen = file.screen;
    reader = GifReaderState{};
    file.pending_transparent = -1;

    uint8_t header[6];
    const size_t got = fread(header, 1, 6, stream);
    if (got == 0) return finish(file, ReadEnd::empty);
    if (std::memcmp(header, "GIF", got < 3 ? got : 3) != 0) return finish(file, ReadEnd::not_a_gif);
    if (got < 6) return finish(file, ReadEnd::header_cut);
    // The colour resolution and the sort flag of the screen are not used.
    uint8_t descriptor[7];
    if (!read_exact(stream, descriptor, 7)) return finish(file, ReadEnd::header_cut);
    // A scaled file has a scaled screen, as its images are scaled (read_image).
    screen.width = read_u16le(descriptor) * scale_factor(file.options);
    screen.height = read_u16le(descriptor + 2) * scale_factor(file.options);
    const uint8_t packed = descriptor[4];
    screen.colour_count = 2 << (packed & 7);
    if (packed & 0x80) {
        if (read_colour_map(stream, screen.colour_count, screen.colour_map) != 0)
            return finish(file, ReadEnd::header_cut);
        screen.background = descriptor[5];
    } else {
        default_colour_map(screen.colour_map);
        screen.background = -1;
    }
    screen.aspect = descriptor[6];

    for (;;) {
        const int introducer = getc(stream);
        if (introducer == kTrailer) return finish(file, ReadEnd::trailer);
        if (introducer == kExtensionIntroducer) {
            const int label = getc(stream);
            if (label == EOF) return finish(file, ReadEnd::stream_cut);
            const ReadEnd end = read_extension(file, stream, label);
            if (end != ReadEnd::trailer) return finish(file, end);
            continue;
        }
        if (introducer == EOF) return finish(file, ReadEnd::stream_cut);
        if (introducer != kGifImage) return finish(file, ReadEnd::unknown_block);

        uint8_t image[9];
        if (!read_exact(stream, image, 9)) return finish(file, ReadEnd::stream_cut);
        const uint8_t flags = image[8];
        const int32_t interlaced = (flags & 0x40) ? 1 : 0;
        int32_t colour_count = screen.colour_count;
        const uint8_t(*colour_map)[3] = screen.colour_map;
        GifColourMap local_map;
        if (flags & 0x80) {
            colour_count = 2 << (flags & 7);
            if (read_colour_map(stream, colour_count, local_map) != 0) return finish(file, ReadEnd::stream_cut);
            colour_map = local_map;
        }
        ++reader.images_seen;
        if (read_image(file, stream, read_u16le(image), read_u16le(image + 2), read_u16le(image + 4),
                       read_u16le(image + 6), colour_count, colour_map, interlaced) != ImageResult::failed)
            ++reader.image_count;
        if (reader.out_of_memory) return finish(file, ReadEnd::out_of_memory);
        if (reader.no_room) return finish(file, ReadEnd::no_room);
        if (reader.over_budget) return finish(file, ReadEnd::over_budget);  // the records have spent the budget
        file.pending_transparent = -1;
    }
}

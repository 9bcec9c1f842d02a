// Image assembly: read_image reserves the image's pixels against the file's budget, runs the decoder
// into them, counts the histogram, completes a broken image, and maps interlaced rows.
#include "lzw_codes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Decodes pixels[0..area) in stored order. true when all are decoded; false when the image breaks at
// pos, bad being the index (negative: the data ended) that broke it.
//
// Why a second decode loop: taking every pixel through lzw_next_index costs a call, a stack push and a
// pop per pixel, and walks the table for every string. What must stay equal to that path: the
// pixels, the bytes read from the stream, the index or end that breaks the image, and the decoder
// record left behind. The tests and the fuzz target hold the two side by side
// (tests/support/reference_decoder.*).
//
// Here most strings are not walked through the table: a string that read_image has already written
// is copied from where it stands (as in LZ77). That holds for a "copyable" code, whose string is a known range of pixels:
//   - a root code (a single pixel), and an entry that the table makes while the previous string is
//     copyable: that string followed by the first pixel of the current one, which stand side by side;
//   - the code just being made (next_code) while the previous string is copyable.
// Such strings never meet a self-referencing entry or the stack bound. Every other code (clear, end,
// codes beyond next_code, entries made from a first code after a clear that is not a root) goes
// through lzw_expand(), the table walk, and makes the previous string uncopyable.
bool decode_pixels(LzwDecoder &d, FILE *stream, uint8_t *pixels, int64_t area, int32_t colour_count, int64_t &pos,
                   int32_t &bad) {
    pos = 0;
    if (area > 0 && d.clear_code >= kLzwTableSize) {
        bad = lzw_next_code_index(d, stream);
        return false;
    }
    const int32_t clear_code = d.clear_code;
    const uint8_t *code_buffer = d.code_buffer;
    uint16_t *prefix = d.prefix;
    uint16_t *suffix = d.suffix;
    uint32_t *copy_from = d.copy_from;
    uint16_t *copy_length = d.copy_length;
    // The hot fields live in locals: every pixel store (a byte store) could alias the record otherwise.
    // They go back to the record around each call that works on it (lzw_code, lzw_expand) and at the
    // end, so the record is always what the pixel-by-pixel path would have left.
    int32_t bit_pos = d.bit_pos, bit_end = d.bit_end, width = d.code_width, next_code = d.next_code,
            width_limit = d.width_limit, old_code = d.old_code, first_index = d.first_index;
    auto save = [&] {
        d.bit_pos = bit_pos;
        d.bit_end = bit_end;
        d.code_width = width;
        d.next_code = next_code;
        d.width_limit = width_limit;
        d.old_code = old_code;
        d.first_index = first_index;
    };
    auto load = [&] {
        bit_pos = d.bit_pos;
        bit_end = d.bit_end;
        width = d.code_width;
        next_code = d.next_code;
        width_limit = d.width_limit;
        old_code = d.old_code;
        first_index = d.first_index;
    };
    int64_t previous_at = 0;      // where the previous string starts in pixels
    int32_t previous_length = 0;  // its length; 0 when it is not copyable
    // As add_entry(); the new entry is the previous string and the current string's first pixel,
    // which follows it in pixels.
    auto add_copyable_entry = [&] {
        if (next_code >= kLzwTableSize) return;
        copy_from[next_code] = uint32_t(previous_at);
        copy_length[next_code] = uint16_t(previous_length > 0 ? previous_length + 1 : 0);
        prefix[next_code] = uint16_t(old_code);
        suffix[next_code] = uint16_t(first_index);
        ++next_code;
        if (next_code >= width_limit && width_limit < kLzwTableSize) {
            ++width;
            width_limit *= 2;
        }
    };
    bool complete = true;
    while (pos < area) {
        int32_t code;
        if (bit_pos + width < bit_end) {
            code = lzw_code_at(code_buffer, bit_pos, width);
        } else {
            save();
            code = lzw_code(d, stream, width);
            load();
        }
        if (code >= 0 && code < clear_code) {
            if (code >= colour_count) {
                bad = code;
                complete = false;
                break;
            }
            pixels[pos] = uint8_t(code);
            first_index = code;
            add_copyable_entry();
            old_code = code;
            previous_at = pos;
            previous_length = 1;
            ++pos;
            continue;
        }
        int64_t from = 0;
        int32_t length = 0;
        if (code > clear_code + 1 && code < next_code && copy_length[code] > 0) {
            from = copy_from[code];
            length = copy_length[code];
        } else if (code == next_code && code < kLzwTableSize && previous_length > 0) {
            from = previous_at;  // previous string and its own first pixel: an overlapping copy
            length = previous_length + 1;
        }
        if (length > 0) {
            uint8_t *out = pixels + pos;
            const uint8_t *source = pixels + from;
            int64_t n = length;
            if (length <= 8 && from + 8 <= pos && pos + 8 <= area) {
                // Short strings dominate; 8 bytes at once. The bytes past the string lie inside the
                // image ahead of pos and are written again before anything reads them.
                std::memcpy(out, source, 8);
            } else {
                if (area - pos < n) n = area - pos;
                if (from + n <= pos)
                    std::memcpy(out, source, size_t(n));
                else
                    for (int64_t i = 0; i < n; ++i) out[i] = source[i];  // overlapping: forwards
            }
            first_index = pixels[from];
            add_copyable_entry();
            old_code = code;
            previous_at = pos;
            previous_length = length;
            pos += n;
            continue;
        }

        // Everything else takes the table walk.
        if (code == clear_code)
            std::memset(copy_length + clear_code, 0, sizeof(copy_length[0]) * size_t(kLzwTableSize - clear_code));
        save();
        const int32_t v = lzw_expand(d, stream, code);
        previous_length = 0;
        if (v < 0 || v >= colour_count) {
            load();
            bad = v;
            complete = false;
            break;
        }
        pixels[pos++] = uint8_t(v);
        if (code == clear_code && v < clear_code) {
            previous_at = pos - 1;
            previous_length = 1;
        }
        // The rest of the string, from the stack.
        const int64_t run = area - pos < d.stack_count ? area - pos : d.stack_count;
        const uint16_t *top_entry = d.pixel_stack + d.stack_count;
        uint8_t *out = pixels + pos;
        int64_t i = 0;
        for (; i < run && top_entry[-1 - i] < colour_count; ++i) out[i] = uint8_t(top_entry[-1 - i]);
        pos += i;
        if (i < run) {
            bad = top_entry[-1 - i];
            d.stack_count -= int32_t(i + 1);
            load();
            complete = false;
            break;
        }
        d.stack_count -= int32_t(run);
        load();
    }
    save();
    return complete;
}

// Passes over the rest of the image's data, up to and including its terminator (or the end of the
// stream). Expanding the remaining codes and dropping their pixels would read exactly the same
// bytes: the codes end only at the terminator, at an end code (which skips to the terminator) or at
// the end of the stream. The data of an image that broke, or whose minimum code size no code stream
// can have, is passed over the same way, so the blocks after it are read as the file frames them.
// An image whose data has ended reads nothing more.
void skip_rest(LzwDecoder &d, FILE *stream) {
    if (d.data_ended) return;
    skip_sub_blocks(stream);
    d.data_ended = true;
}

// Adds the pixels to histogram. Four partial counts, because runs of one colour would otherwise make
// every increment wait for the one before.
void count_pixels(const uint8_t *pixels, int64_t count, uint32_t *histogram) {
    uint32_t partial[4][256] = {};
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        ++partial[0][pixels[i]];
        ++partial[1][pixels[i + 1]];
        ++partial[2][pixels[i + 2]];
        ++partial[3][pixels[i + 3]];
    }
    for (; i < count; ++i) ++partial[0][pixels[i]];
    for (int k = 0; k < 256; ++k) histogram[k] += partial[0][k] + partial[1][k] + partial[2][k] + partial[3][k];
}

// Fills the rest of a broken image from stored position (row, column), as its kind asks.
void complete_image(uint8_t *pixels, int32_t width, int32_t height, int32_t interlaced, int32_t row,
                    int32_t column) {
    const int64_t w = width;
    if (!interlaced) {
        std::memset(pixels + row * w + column, 0, size_t((int64_t(height) - row) * w - column));
        return;
    }
    if (column > 0) {
        uint8_t *rest = pixels + row * w + column;
        if (display_row_of(height, row) % 8 == 0)
            std::memset(rest, 0, size_t(w - column));
        else
            std::memcpy(rest, nearest_row_above(pixels, width, height, row) + column, size_t(w - column));
        ++row;
    }
    for (; row < height && display_row_of(height, row) % 8 == 0; ++row) std::memset(pixels + row * w, 0, size_t(w));
    for (; row < height; ++row) std::memcpy(pixels + row * w, nearest_row_above(pixels, width, height, row), size_t(w));
}

}  // namespace

namespace {

// Notes the first image that was not decoded whole; an image that was lost outranks one that was
// completed, since it is what a user misses.
void note_damage(GifReaderState &reader, ImageFault fault, int32_t code, bool completed) {
    if (reader.damage.fault != ImageFault::none && (completed || !reader.damage.completed)) return;
    reader.damage.fault = fault;
    reader.damage.image = reader.images_seen;
    reader.damage.code = code;
    reader.damage.completed = completed;
}

// An image lost to damage: its pixels and record go back (current_block is its block, behind before),
// its place stays as a block without pixels: browsers show a frame for it, and the images after it
// keep their numbers.
void keep_only_place(GifFile &file, GifBlock *before, int64_t area) {
    unlink_current_block(file, before);
    file.reader.pixels_held -= area;
    if (new_block(file)) {
        file.current_block->type = kGifImage;
        ++file.reader.places_kept;
    }
}

// Makes every pixel of the decoded image in block a square of scale x scale pixels of its index, its
// rows in display order, and scales its place and histogram with it. false when memory ran out (the
// block is as it was).
bool scale_image(GifBlock *block, int32_t scale) {
    GifImageInfo &image = *block->image;
    const int64_t width = image.width, height = image.height;
    const int64_t scaled_width = width * scale;
    auto *pixels = static_cast<uint8_t *>(checked_alloc(size_t(width * height * scale * scale)));
    if (pixels == nullptr) return false;
    for (int64_t y = 0; y < height; ++y) {
        const int64_t stored = image.interlaced == 1 ? stored_row_of(int32_t(height), int32_t(y)) : y;
        const uint8_t *row = block->data + stored * width;
        uint8_t *out = pixels + y * scale * scaled_width;
        for (int64_t x = 0; x < width; ++x) std::memset(out + x * scale, row[x], size_t(scale));
        for (int32_t copy = 1; copy < scale; ++copy) std::memcpy(out + copy * scaled_width, out, size_t(scaled_width));
    }
    std::free(block->data);
    block->data = pixels;
    block->length = block->capacity = width * height * scale * scale;
    image.left *= scale;
    image.top *= scale;
    image.width *= scale;
    image.height *= scale;
    image.interlaced_as_read = image.interlaced;
    image.interlaced = 0;
    image.scale = scale;
    for (uint32_t &count : image.histogram) count *= uint32_t(scale * scale);
    return true;
}

// The image of block scaled as the file's options say; an image that memory cannot scale is lost
// (out of memory: the file fails) and gives back what it held.
bool scaled(GifFile &file, GifBlock *block, int32_t scale, GifBlock *before, int64_t held) {
    if (scale == 1 || scale_image(block, scale)) return true;
    file.reader.out_of_memory = 1;
    note_damage(file.reader, ImageFault::out_of_memory, -1, false);
    unlink_current_block(file, before);
    file.reader.pixels_held -= held;
    return false;
}

// What broke an image, from the value that broke it (decode_pixels' bad).
ImageFault fault_of(const LzwDecoder &d, int32_t bad) {
    if (d.clear_code >= kLzwTableSize) return ImageFault::bad_code_size;
    if (bad == kLzwEndCode) return ImageFault::early_end_code;
    if (bad < 0) return ImageFault::data_ended;
    return ImageFault::bad_code;
}

}  // namespace

ImageResult read_image(GifFile &file, FILE *stream, int32_t left, int32_t top, int32_t width, int32_t height,
                       int32_t colour_count, const GifColourMap colour_map, int32_t interlaced) {
    GifReaderState &reader = file.reader;
    int min_code_size = getc_unlocked(stream);
    // The end of the file before the minimum code size: with recovery the image is still a frame (as
    // browsers count it), completed from its first pixel like any image the end of the file cuts.
    const bool cut_before_data = min_code_size == EOF;
    if (cut_before_data && !file.options.recover_damaged) {
        note_damage(reader, ImageFault::data_ended, -1, false);
        return ImageResult::failed;
    }
    if (cut_before_data) min_code_size = 2;
    LzwDecoder &d = file.decoder;
    const int64_t area = int64_t(width) * int64_t(height);
    // A scaled image counts against the budget at its scaled size (its pixels as read are held only
    // while it is scaled), and its histogram must hold its counts.
    const int32_t scale = scale_factor(file.options);
    const int64_t held = area * scale * scale;
    // An image past the ones the conversion asks for keeps its record, without pixels: its data is
    // passed over, and nothing of it counts against the budget.
    const int64_t block_number = int64_t(reader.image_count) + reader.places_kept + 1;
    if (area > 0 && file.options.decode_up_to > 0 && block_number > file.options.decode_up_to) {
        skip_sub_blocks(stream);
        if (!new_image_block(file)) return ImageResult::failed;
        GifImageInfo *info = file.current_block->image;
        info->left = left * scale;
        info->top = top * scale;
        info->width = width * scale;
        info->height = height * scale;
        info->transparent = file.pending_transparent;
        info->interlaced = interlaced;
        std::memcpy(info->colour_map, colour_map, sizeof(GifColourMap));
        return ImageResult::decoded;
    }
    // A decompression bomb declares a huge area in a few bytes; refuse it before reserving memory.
    if (reader.pixels_held + held > file.options.pixel_budget || held > int64_t(UINT32_MAX)) {
        skip_sub_blocks(stream);
        if (reader.refused_image == 0) {
            reader.refused_image = reader.images_seen;
            reader.refused_area = held;
        }
        return ImageResult::failed;
    }

    // Within the budget, but the files converted beside this one may hold the room now: the reading
    // ends, and the file starts over once they have given it back.
    if (file.share != nullptr && area > 0 && !file.share->cover(reader.pixels_held + held, reader.record_bytes_held)) {
        reader.no_room = 1;
        return ImageResult::failed;
    }

    lzw_start(d, min_code_size);
    if (cut_before_data) d.data_ended = d.stream_ended = true;
    GifBlock *const before = file.current_block;
    if (area == 0) {
        // No pixels, so no record: the block only keeps the image's place (and its number). Its data
        // is passed over as a decoded image's rest is.
        // A block refused by the records' budget ends the reading (over_budget), not this image alone.
        if (!new_block(file)) return ImageResult::failed;
        file.current_block->type = kGifImage;
        skip_rest(d, stream);
        return ImageResult::decoded;
    }
    if (!new_image_block(file)) return ImageResult::failed;
    if (!reserve_block_data(file, area)) {
        unlink_current_block(file, before);
        if (reader.out_of_memory) note_damage(reader, ImageFault::out_of_memory, -1, false);
        return ImageResult::failed;
    }
    reader.pixels_held += held;
    GifBlock *block = file.current_block;
    GifImageInfo *info = block->image;
    info->left = left;
    info->top = top;
    info->width = width;
    info->height = height;
    info->transparent = file.pending_transparent;
    info->interlaced = interlaced;
    std::memcpy(info->colour_map, colour_map, sizeof(GifColourMap));

    // Pixels go straight into the reserved area, in stored order, instead of through a row buffer;
    // length counts only complete rows, as appending each finished row would.
    int64_t pos = 0;
    int32_t v = 0;
    const bool broken = !decode_pixels(d, stream, block->data, area, colour_count, pos, v);
    uint8_t *pixels = block->data;

    // Every pixel in front of pos was decoded from the data (filled-in ones come later).
    count_pixels(pixels, pos, info->histogram);
    const bool recover = file.options.recover_damaged != 0;
    if (!broken) {
        skip_rest(d, stream);
        if (d.beyond_code >= 0) {
            // Every pixel came from the data, one code read as the entry being made: kept with
            // recovery, as damage that is said; without it the image fails like any broken one.
            note_damage(reader, ImageFault::beyond_table, d.beyond_code, recover);
            if (!recover) {
                keep_only_place(file, before, held);
                return ImageResult::failed;
            }
        }
        block->length = area;
        trim_block_data(file);
        if (!scaled(file, block, scale, before, held)) return ImageResult::failed;
        return d.beyond_code >= 0 ? ImageResult::completed : ImageResult::decoded;
    }
    const int32_t row = int32_t(pos / width);
    const int32_t column = int32_t(pos % width);
    block->length = int64_t(row) * width;
    // The rest of a broken image's data is passed over, so the images after it are read.
    skip_rest(d, stream);
    // The list must never offer pixels that were not stored: a failed image leaves no pixels, so
    // every image block in the list with pixels is complete. An image that breaks at its first pixel
    // fails, unless the end of the file cut it there: such an image is still a frame, and is completed
    // like any other.
    if ((pos == 0 && !(d.stream_ended && v == kLzwDataEnded)) || !recover) {
        note_damage(reader, fault_of(d, v), v, false);
        keep_only_place(file, before, held);
        return ImageResult::failed;
    }
    note_damage(reader, fault_of(d, v), v, true);
    complete_image(pixels, width, height, interlaced, row, column);
    info->filled = area - pos;
    block->length = area;
    trim_block_data(file);
    if (!scaled(file, block, scale, before, held)) return ImageResult::failed;
    return ImageResult::completed;
}

int64_t decoded_in_row(const GifImageInfo &image, int32_t row) {
    // The image as read: its rows in the order they were stored, each pixel one pixel.
    const int32_t n = image.scale > 1 ? image.scale : 1;
    const int32_t width = image.width / n, height = image.height / n;
    const bool interlaced = (n > 1 ? image.interlaced_as_read : image.interlaced) == 1;
    const int32_t read_row = row / n;
    const int64_t stored = interlaced ? stored_row_of(height, read_row) : read_row;
    const int64_t decoded = int64_t(width) * height - image.filled;
    return std::clamp<int64_t>(decoded - stored * width, 0, width) * n;
}

int32_t stored_row_of(int32_t height, int32_t display_row) {
    const int32_t p1 = (height + 7) / 8, p2 = (height + 3) / 8, p3 = (height + 1) / 4;
    const int32_t d = display_row;
    if (d % 8 == 0) return d / 8;
    if (d % 8 == 4) return (d - 4) / 8 + p1;
    if (d % 4 == 2) return (d - 2) / 4 + p1 + p2;
    return (d - 1) / 2 + p1 + p2 + p3;
}

int32_t display_row_of(int32_t height, int32_t stored_row) {
    const int32_t p1 = (height + 7) / 8, p2 = (height + 3) / 8, p3 = (height + 1) / 4;
    const int32_t s = stored_row;
    if (int64_t(8) * s < height) return 8 * s;
    const int32_t s1 = s - p1;
    if (int64_t(8) * s1 + 4 < height) return 8 * s1 + 4;
    const int32_t s2 = s1 - p2;
    if (int64_t(4) * s2 + 2 < height) return 4 * s2 + 2;
    return 2 * (s2 - p3) + 1;
}

uint8_t *nearest_row_above(uint8_t *pixels, int32_t width, int32_t height, int32_t stored_row) {
    int32_t row = display_row_of(height, stored_row) - 1;
    // Display row 0 is stored first, so the walk ends there at the latest.
    while (row > 0 && stored_row_of(height, row) >= stored_row) --row;
    return pixels + int64_t(stored_row_of(height, row)) * width;
}

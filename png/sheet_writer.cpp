// The sprite sheet: its grid, its picture and its JSON.
#include "sheet_writer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "applications.h"
#include "composer.h"
#include "frame_writer.h"

// Places the picked frames row by row in equal cells of the size canvas_size gives. A columns
// value from 1 to the number of picks is kept, a larger one becomes a single row, and zero or less
// takes the searched value. No picks give a layout without cells, which write_sheet answers with
// empty_canvas.
SheetLayout sheet_layout(const GifScreen &screen, const GifBlock *first, const std::vector<PickedFrame> &picked,
                         int32_t columns) {
    SheetLayout layout;
    const std::vector<GifFrame> frames = gif_frames(screen, first);
    canvas_size(screen, frames, &layout.cell_width, &layout.cell_height);
    const int64_t count = int64_t(picked.size());
    if (count == 0) return layout;
    if (columns <= 0 || columns > count) {
        // As near square as whole cells make it: the fewest columns whose longer side is the shortest.
        const int64_t w = std::max(1, layout.cell_width), h = std::max(1, layout.cell_height);
        // Five cells of 100 x 50: one column has a longer side of 250, two have 200 (three rows,
        // 150 high), three have 300, so two win. The strict comparison keeps the fewer columns on
        // a tie.
        int64_t best = 0, best_side = INT64_MAX;
        for (int64_t c = 1; c <= count; ++c) {
            const int64_t side = std::max(c * w, (count + c - 1) / c * h);
            if (side < best_side) best = c, best_side = side;
        }
        columns = columns > count ? int32_t(count) : int32_t(best);
    }
    layout.columns = columns;
    // Rounded up so that a part-filled last row counts: 7 cells in 3 columns take (7 + 2) / 3 = 3
    // rows.
    layout.rows = int32_t((count + columns - 1) / columns);
    for (int64_t k = 0; k < count; ++k) {
        const PickedFrame &frame = picked[size_t(k)];
        SheetCell cell;
        cell.frame = frame.index;
        cell.x = int32_t(k % columns * layout.cell_width);
        cell.y = int32_t(k / columns * layout.cell_height);
        // A cell lasts as long as all the frames it spans. GIF delays are hundredths of a second,
        // so delays of 5, 5 and 10 make 200 ms.
        for (size_t j = frame.index; j < frame.index + frame.span && j < frames.size(); ++j)
            cell.duration_ms += int64_t(frames[j].delay) * 10;
        layout.cells.push_back(cell);
    }
    return layout;
}

// The estimate that write_sheet holds against its budget before it allocates the sheet. A side
// past INT32_MAX, the longest PNG allows, answers INT64_MAX before the int32_t casts below could
// cut it short.
int64_t sheet_memory(const SheetLayout &layout) {
    constexpr int64_t kPngSide = INT32_MAX;
    if (layout.width() > kPngSide || layout.height() > kPngSide) return INT64_MAX;
    const int64_t canvas = int64_t(layout.cell_width) * layout.cell_height * int64_t(sizeof(CanvasPixel));
    const int64_t sheet = layout.width() * layout.height() * int64_t(sizeof(CanvasPixel));
    return sheet + 2 * canvas + frame_png_memory(int32_t(layout.width()), int32_t(layout.height()));
}

PngWriteResult write_sheet(const GifScreen &screen, const GifBlock *first, const SheetLayout &layout,
                           const PngWriteOptions &options, int64_t budget, FILE *output) {
    if (layout.cells.empty() || layout.cell_width <= 0 || layout.cell_height <= 0)
        return {PngWriteStatus::empty_canvas, 0, ""};
    if (sheet_memory(layout) > budget) return {PngWriteStatus::over_budget, 0, ""};
    const int32_t width = int32_t(layout.width()), height = int32_t(layout.height());
    try {
        // Starts transparent because the last row may have places no frame fills: five frames in
        // two columns leave the sixth untouched.
        std::vector<CanvasPixel> sheet(size_t(width) * size_t(height), kTransparentPixel);
        {
            // The frames and the composer live only in this block, so their memory is released
            // before the PNG is encoded.
            const std::vector<GifFrame> frames = gif_frames(screen, first);
            GifComposer composer(layout.cell_width, layout.cell_height);
            const size_t row = size_t(layout.cell_width);
            // Carries on from cell to cell: frames up to the cell's own are composed whether
            // picked or not, since a GIF frame can build on the canvas left by the one before.
            // Cells must therefore come in rising frame order; an earlier frame after a later one
            // would get the later canvas.
            size_t shown = 0;
            for (const SheetCell &cell : layout.cells) {
                while (shown <= cell.frame) composer.show(frames[shown++]);
                // Copied row by row because the strides differ: a canvas row is cell_width pixels
                // long, a sheet row width pixels.
                for (int32_t y = 0; y < layout.cell_height; ++y)
                    std::memcpy(&sheet[size_t(cell.y + y) * size_t(width) + size_t(cell.x)],
                                composer.canvas() + size_t(y) * row, row * sizeof(CanvasPixel));
            }
        }
        FileChunks chunks;
        chunks.aspect = screen.aspect;
        chunks.profile = rgb_profile_of(first);
        return write_frame_png({sheet.data(), width, height}, chunks, options, output);
    } catch (const std::bad_alloc &) {
        return {PngWriteStatus::out_of_memory, 0, ""};
    }
}

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none begins there.
size_t utf8_length(const std::string &text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    // Tested before the continuation bytes are read: a text cut off after E2 82 gives 0, and
    // json_string then escapes those two bytes one by one.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;  // overlong, a surrogate, or past U+10FFFF
    return length;
}

std::string json_string(const std::string &text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        char escaped[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c >= 0x80) {
            const size_t length = utf8_length(text, at);
            if (length != 0) {
                out.append(text, at, length);
                at += length;
                continue;
            }
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);  // a byte of no UTF-8 text: Latin-1
            out += escaped;
        } else {
            out += char(c);
        }
        ++at;
    }
    return out + "\"";
}

std::string size_text(int64_t w, int64_t h) {
    return "{\"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) + "}";
}

}  // namespace

// Names are matched to cells by position, and a cell past the end of cell_names gets an empty
// filename. Names and image pass through json_string, but the version macro is pasted between
// string literals, so it must be a literal itself and goes in unescaped. JSON allows no trailing
// comma, hence the test for the last cell.
std::string sheet_json(const SheetLayout &layout, const std::string &image, const std::vector<std::string> &cell_names) {
    const std::string cell_size = size_text(layout.cell_width, layout.cell_height);
    std::string json = "{\"frames\": [\n";
    for (size_t k = 0; k < layout.cells.size(); ++k) {
        const SheetCell &cell = layout.cells[k];
        const std::string place = "\"x\": " + std::to_string(cell.x) + ", \"y\": " + std::to_string(cell.y);
        json += "  {\"filename\": " + json_string(k < cell_names.size() ? cell_names[k] : "") + ", \"frame\": {" +
                place + ", \"w\": " + std::to_string(layout.cell_width) + ", \"h\": " +
                std::to_string(layout.cell_height) + "}, \"rotated\": false, \"trimmed\": false, " +
                "\"spriteSourceSize\": {\"x\": 0, \"y\": 0, \"w\": " + std::to_string(layout.cell_width) +
                ", \"h\": " + std::to_string(layout.cell_height) + "}, \"sourceSize\": " + cell_size +
                ", \"duration\": " + std::to_string(cell.duration_ms) + "}" +
                (k + 1 < layout.cells.size() ? ",\n" : "\n");
    }
    json += "],\n\"meta\": {\"app\": \"Vantorel\", \"version\": \"" VANTOREL_VERSION "\", \"image\": " +
            json_string(image) + ", \"format\": \"RGBA8888\", \"size\": " + size_text(layout.width(), layout.height()) +
            ", \"scale\": \"1\"}\n}\n";
    return json;
}

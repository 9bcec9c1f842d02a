// The sprite sheet: the frames of an animated GIF (every frame, or those picked), each composed as a
// browser shows it (composer.h) at the canvas's size, side by side in one PNG picture, a grid filled
// row by row in playing order; and its description, in the JSON layout that sprite tools and game
// engines read (a "frames" array, each with its rectangle and its duration, and a "meta" record with
// the sheet's image and size).
//
// The picture is encoded as a whole frame is (frame_writer.h: the smallest format that keeps every
// colour, the whole frames' compressor family, the search in the smallest mode) and carries iCCP from
// an RGB ICC profile, pHYs from the aspect byte, hIST and "Software" as their switches say; the frames'
// timing is in the JSON, so there is no gIFg. The cells after the last frame are transparent.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frame_pick.h"
#include "gif.h"
#include "png_write_options.h"
#include "png_write_result.h"

// One frame's place on the sheet.
struct SheetCell {
    size_t frame = 0;         // its index among the GIF's frames (from 0)
    int32_t x = 0, y = 0;     // its top left corner on the sheet
    int64_t duration_ms = 0;  // how long it shows: the delays of the frames it stands for
};

struct SheetLayout {
    int32_t cell_width = 0, cell_height = 0;  // the canvas: the screen, grown to take in the first frame
    int32_t columns = 0, rows = 0;
    std::vector<SheetCell> cells;             // in playing order
    int64_t width() const { return int64_t(cell_width) * columns; }
    int64_t height() const { return int64_t(cell_height) * rows; }
};

// The grid of the frames picked of the blocks from first on with their screen: columns of them (0, or
// more than the frames: as near square as the cells make it, in pixels), as many rows as it takes. A
// canvas without pixels gives a layout of 0 cells' size.
SheetLayout sheet_layout(const GifScreen &screen, const GifBlock *first, const std::vector<PickedFrame> &picked,
                         int32_t columns);

// The bytes write_sheet holds for layout: the sheet's picture and the composer's canvases (four bytes
// a pixel), and what encoding the sheet takes. A sheet larger than PNG allows takes more than any budget.
int64_t sheet_memory(const SheetLayout &layout);

// Writes the sheet of layout into output; budget: the bytes it may hold (over_budget, before anything
// is made, when sheet_memory is more). Results: those of write_frame_png, over_budget, empty_canvas.
PngWriteResult write_sheet(const GifScreen &screen, const GifBlock *first, const SheetLayout &layout,
                           const PngWriteOptions &options, int64_t budget, FILE *output);

// The JSON of layout: image, the sheet's file name beside it; cell_name(k), the name of cell k's frame
// ("x-001.png", as the whole frames are named). Names are bytes: valid UTF-8 stays as it is, any other
// byte is read as Latin-1.
std::string sheet_json(const SheetLayout &layout, const std::string &image,
                       const std::vector<std::string> &cell_names);

// Holds a PNG file of the smallest mode against the default writer's file of the same image: the
// same picture as libpng reads it, the same ancillary chunks meaning the same, and the palette the
// smallest mode promises.
//
//   const std::string why = png_compare::smallest_differences(plain, smallest, true);
//   EXPECT_EQ(why, "");   // empty when the two files say the same
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_compare {

// What the chunks of a PNG say, one line per chunk in file order: its type and what it means where
// its bytes may differ between encodings of one picture (bKGD as the colour it names, a text chunk
// inflated, IHDR without its depth and colour type, a run of IDAT as one line). PLTE, tRNS and hIST
// are left out: they belong to the encoding, and the picture and histogram_by_colour hold them.
std::vector<std::string> chunk_meanings(const std::vector<uint8_t> &png);

// What is wrong with smallest as the smallest mode's file of the picture that plain (the default
// writer's) shows: every pixel the same colour and alpha (with exact_transparent, a transparent one
// keeps its colour too), the same chunk meanings, a hIST that counts for each colour what plain's
// counts for it, a palette without entries no pixel shows (but a bKGD colour's own) and with its
// translucent entries first, and no warning of libpng's that plain does not give too; or the default
// file itself, where the search found nothing smaller. Empty when nothing is wrong.
std::string smallest_differences(const std::vector<uint8_t> &plain, const std::vector<uint8_t> &smallest,
                                 bool exact_transparent);

}  // namespace png_compare

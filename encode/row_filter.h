// The five PNG row filters (none, sub, up, average, paeth), and the strategies that choose one of
// them for each row of a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Filter type t (0 to 4) of the n bytes of row against above (a row of zeros above the first row),
// into out; step: the bytes of one pixel, at least 1.
void filter_row(int t, const uint8_t *row, const uint8_t *above, size_t n, size_t step, uint8_t *out);

// The rows of one picture, or of one Adam7 pass, before filtering: height rows of row_bytes.
struct FilterInput {
    const uint8_t *raw = nullptr;
    size_t row_bytes = 0;
    int32_t height = 0;
};

// How the filter type of each row is chosen.
enum class FilterStrategy : uint8_t {
    none,     // type 0 everywhere
    sub,      // one type everywhere
    up,
    average,
    paeth,
    min_sum,  // per row, the type whose bytes read as signed values lie nearest zero
    entropy,  // per row, the type whose bytes have the smallest Shannon entropy
    brute,    // per row, the type that adds the fewest bytes to a deflate of the rows before it
};

// Appends rows y0 to y1 of rows filtered with strategy to out, a filter byte before each row; each
// row is filtered against the row above it in rows (zeros above the first), so that a band of rows
// comes out as it does in the whole picture. step: the bytes of one pixel (1 for depths below 8).
void filter_rows(FilterStrategy strategy, const FilterInput &rows, int32_t step, int32_t y0, int32_t y1,
                 std::vector<uint8_t> &out);
// Every row.
inline void filter_with(FilterStrategy strategy, const FilterInput &rows, int32_t step, std::vector<uint8_t> &out) {
    filter_rows(strategy, rows, step, 0, rows.height, out);
}

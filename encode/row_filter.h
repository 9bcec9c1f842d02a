// The five PNG row filters (none, sub, up, average, paeth), one row at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// Filter type t (0 to 4) of the n bytes of row against above (a row of zeros above the first row),
// into out; step: the bytes of one pixel, at least 1.
void filter_row(int t, const uint8_t *row, const uint8_t *above, size_t n, size_t step, uint8_t *out);

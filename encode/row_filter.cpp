// The PNG row filters.
#include "row_filter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

}  // namespace

void filter_row(int t, const uint8_t *row, const uint8_t *above, size_t n, size_t step, uint8_t *out) {
    const size_t lead = std::min(step, n);
    switch (t) {
    case 1:
        std::memcpy(out, row, lead);
        for (size_t i = step; i < n; ++i) out[i] = uint8_t(row[i] - row[i - step]);
        return;
    case 2:
        for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - above[i]);
        return;
    case 3:
        for (size_t i = 0; i < lead; ++i) out[i] = uint8_t(row[i] - (above[i] >> 1));
        for (size_t i = step; i < n; ++i) out[i] = uint8_t(row[i] - ((unsigned(row[i - step]) + above[i]) >> 1));
        return;
    case 4:
        for (size_t i = 0; i < lead; ++i) out[i] = uint8_t(row[i] - above[i]);  // left and corner are 0
        for (size_t i = step; i < n; ++i) out[i] = uint8_t(row[i] - paeth(row[i - step], above[i], above[i - step]));
        return;
    default:
        std::memcpy(out, row, n);
        return;
    }
}

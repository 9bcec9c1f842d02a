// The PNG row filters and the per-row choices among them.
#include "row_filter.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Turns raw pixel rows into filtered PNG rows, each behind its filter type byte. filter_rows
// either applies one fixed type to the band or tries all five into a trial buffer, weighs each as
// the strategy asks and keeps the lightest; filter_row does the byte arithmetic. Filters read raw
// rows, never filtered ones. Only the brute weighing reads back what was written to out, and only
// rows of the same call.
uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    // Ties go to a, then b, then c, as in a PNG decoder; another order would decode to other
    // pixels. With a = 6, b = 12 and c = 10, p is 8 and the distances are 2, 4 and 2, so a wins
    // over c.
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

// The brute force weighs each row after this much of the rows before it, at libdeflate's fastest
// level.
constexpr size_t kBruteContext = size_t(4) << 10;
constexpr int kBruteLevel = 1;

double row_entropy(const uint8_t *bytes, size_t n) {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < n; ++i) ++counts[bytes[i]];
    double bits = 0;
    // Gives bits for the whole row, not per byte: four bytes holding two values twice each come to
    // 4. Zero counts are skipped because 0 times log2 of 0 is NaN.
    for (uint32_t count : counts)
        if (count != 0) bits -= double(count) * std::log2(double(count) / double(n));
    return bits;
}

uint64_t sum_of_magnitudes(const uint8_t *bytes, size_t n) {
    uint64_t sum = 0;
    // Read as signed, 255 is -1 and weighs 1, while 128 is -128 and weighs 128, the most a byte
    // can.
    for (size_t i = 0; i < n; ++i) sum += uint64_t(std::abs(int(int8_t(bytes[i]))));
    return sum;
}

}  // namespace

void filter_row(int t, const uint8_t *row, const uint8_t *above, size_t n, size_t step, uint8_t *out) {
    // The first step bytes have no pixel to their left; the cap at n keeps a shorter row within
    // its buffers.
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
        // The sum is wider than a byte: 255 and 255 average to 255, where a wrapped sum would give
        // 127.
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

void filter_rows(FilterStrategy strategy, const FilterInput &rows, int32_t step, int32_t y0, int32_t y1,
                 std::vector<uint8_t> &out) {
    const size_t n = rows.row_bytes;
    const size_t at = out.size();
    out.resize(at + size_t(y1 - y0) * (n + 1));
    std::vector<uint8_t> zeros(n, 0), trial(strategy >= FilterStrategy::min_sum ? n : 0);
    std::vector<uint8_t> context, scratch;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> brute(nullptr, libdeflate_free_compressor);
    if (strategy == FilterStrategy::brute) {
        brute.reset(libdeflate_alloc_compressor(kBruteLevel));
        if (brute == nullptr) throw std::bad_alloc();
        // libdeflate returns 0 when the output does not fit, which would pass for the lightest
        // weight; a bound for the longest input, full context plus one row, rules that out.
        scratch.resize(libdeflate_zlib_compress_bound(brute.get(), kBruteContext + n + 1));
    }
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t *row = rows.raw + size_t(y) * n;
        const uint8_t *above = y > 0 ? row - n : zeros.data();
        uint8_t *line = &out[at + size_t(y - y0) * (n + 1)];
        // The enumerators before min_sum have the values 0 to 4 of their filter types, so the
        // strategy doubles as the type byte. Their order must stay.
        if (strategy < FilterStrategy::min_sum) {
            line[0] = uint8_t(strategy);
            filter_row(int(strategy), row, above, n, size_t(step), line + 1);
            continue;
        }
        double best = HUGE_VAL;
        for (int type = 0; type < 5; ++type) {
            filter_row(type, row, above, n, size_t(step), trial.data());
            double weight = 0;
            if (strategy == FilterStrategy::min_sum) {
                weight = double(sum_of_magnitudes(trial.data(), n));
            } else if (strategy == FilterStrategy::entropy) {
                weight = row_entropy(trial.data(), n);
            } else {
                // What the row adds to a deflate of the rows before it (the same context for each type).
                const size_t done = size_t(y - y0) * (n + 1);
                // With rows of 1001 bytes, the third row sees all 2002 bytes before it, the sixth
                // only the last 4096 of 5005, starting inside a row.
                const size_t keep = std::min(done, kBruteContext);
                context.assign(out.begin() + int64_t(at + done - keep), out.begin() + int64_t(at + done));
                context.push_back(uint8_t(type));
                context.insert(context.end(), trial.begin(), trial.end());
                weight = double(libdeflate_zlib_compress(brute.get(), context.data(), context.size(), scratch.data(),
                                                         scratch.size()));
            }
            // Strictly less, so a tie keeps the lower type.
            if (weight < best) {
                best = weight;
                line[0] = uint8_t(type);
                std::memcpy(line + 1, trial.data(), n);
            }
        }
    }
}

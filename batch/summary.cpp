/*
 * Turns the totals of a run into its closing line. add_bytes sums bytes from one file result at a
 * time into a RunCounts and leaves the file counts alone. summary_words reads the finished totals,
 * has shown_pair choose the units, and has bytes_words format each amount. Nothing is kept between
 * calls except what the caller holds in RunCounts.
 */
#include "summary.h"

#include <cmath>
#include <cstdio>

namespace {

// The last index of kUnits, so the two change together; larger amounts stay in TB, even past 1000.
constexpr int kLargestUnit = 4;
const char *const kUnits[] = {"bytes", "kB", "MB", "GB", "TB"};

double in_unit(int64_t bytes, int unit) { return static_cast<double>(bytes) / std::pow(1000.0, unit); }

// The unit that shows bytes between 1 and 1000, after the rounding to one decimal.
int own_unit(int64_t bytes) {
    // Testing the rounded value avoids "1000.0 kB": 999960 bytes is 999.96 kB, which rounds to
    // 1000.0, so the unit becomes MB and the text "1.0 MB".
    int unit = 0;
    while (unit < kLargestUnit && std::round(in_unit(bytes, unit) * (unit == 0 ? 1 : 10)) / (unit == 0 ? 1 : 10) >= 1000)
        ++unit;
    return unit;
}

std::string plural(int64_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void add_bytes(RunCounts &counts, const FileResult &result) {
    for (const OutputFile &output : result.outputs)
        if (output.bytes > 0 && output.png) counts.png_bytes += output.bytes;
    // Counted once however many outputs the file gave, and even when none of them is a PNG.
    if (!result.outputs.empty() && result.source_bytes > 0) counts.gif_bytes += result.source_bytes;
}

void shown_pair(int64_t first, int64_t second, ShownBytes *first_shown, ShownBytes *second_shown) {
    const int unit = own_unit(first > second ? first : second);
    for (auto [bytes, shown] : {std::pair{first, first_shown}, std::pair{second, second_shown}}) {
        shown->unit = unit;
        // 0.0 of a unit says nothing: such an amount keeps its own (40 bytes beside 1.5 MB).
        if (unit > 0 && in_unit(bytes, unit) < 0.05) shown->unit = own_unit(bytes);
        shown->value = in_unit(bytes, shown->unit);
    }
}

std::string bytes_words(const ShownBytes &shown) {
    if (shown.unit == 0) {
        // Back to a whole number, so that exactly 1 selects "byte".
        const int64_t bytes = std::llround(shown.value);
        return plural(bytes, "byte", "bytes");
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %s", shown.value, kUnits[shown.unit]);
    return text;
}

std::string summary_words(const RunCounts &counts, bool dry_run) {
    // Recovered files are among the converted ones, and named only when there are any.
    const std::string recovered = counts.recovered > 0 ? " (" + std::to_string(counts.recovered) + " recovered)" : "";
    if (dry_run) {
        std::string line = "dry run: " + plural(counts.converted, "file", "files") + " would be converted" + recovered +
                           ", " + std::to_string(counts.failed) + " would fail, " + std::to_string(counts.skipped) +
                           " skipped";
        if (counts.written > 0) {
            ShownBytes gif, unused;
            // With 0 as its partner, the GIF amount is the larger and gets its own unit.
            shown_pair(counts.gif_bytes, 0, &gif, &unused);
            line += ", " + plural(counts.written, "PNG file", "PNG files") + " would be written from " +
                    bytes_words(gif) + " of GIF";
        }
        return line;
    }
    std::string line = plural(counts.converted, "file", "files") + " converted" + recovered + ", " +
                       std::to_string(counts.failed) + " failed, " + std::to_string(counts.skipped) + " skipped, " +
                       plural(counts.written, "PNG file", "PNG files") + " written";
    if (counts.written > 0) {
        ShownBytes png, gif;
        shown_pair(counts.png_bytes, counts.gif_bytes, &png, &gif);
        line += ": " + bytes_words(png) + " from " + bytes_words(gif) + " of GIF";
    }
    return line;
}

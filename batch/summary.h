// What a run did, as its closing line says it: the files by their fate, the PNG files written, and
// the bytes on both sides, so that a user sees which switches give the lighter files. Counted by the
// headless tool and by the window program's worker alike; the words are English (the lines for
// scripts), the window words the amounts in its language from the same choice of unit.
#pragma once

#include <cstdint>
#include <string>

#include "file_result.h"

struct RunCounts {
    int64_t converted = 0;  // the recovered files among them
    int64_t recovered = 0;
    int64_t failed = 0;
    int64_t skipped = 0;
    int64_t written = 0;    // PNG files put in place (in a dry run: that would be)
    int64_t png_bytes = 0;  // their bytes (not known in a dry run)
    int64_t gif_bytes = 0;  // the bytes of the GIF files they were made from
};

// Adds the bytes of one file's result: its outputs', and its source's when it gave an output.
void add_bytes(RunCounts &counts, const FileResult &result);

// An amount of bytes as it is shown: in a unit of 1000^unit bytes (0: bytes, 1: kB, 2: MB, 3: GB,
// 4: TB), with one decimal in any unit but bytes.
struct ShownBytes {
    int unit = 0;
    double value = 0;  // in that unit
};
// Two amounts to be read side by side ("1.2 MB from 0.9 MB"): both in the unit of the larger, but
// the smaller in its own when that unit would show it as 0.0.
void shown_pair(int64_t first, int64_t second, ShownBytes *first_shown, ShownBytes *second_shown);
// "1.2 MB", "512 bytes", "1 byte".
std::string bytes_words(const ShownBytes &shown);

// The closing line's words: "12 files converted (2 recovered), 1 failed, 0 skipped, 14 PNG files
// written: 1.2 MB from 0.9 MB of GIF" (the bytes only when a PNG file was written); in a dry run
// "dry run: 12 files would be converted, 1 would fail, 0 skipped, 14 PNG files would be written from
// 0.9 MB of GIF" (what would be written is not known, the GIF files' bytes are).
std::string summary_words(const RunCounts &counts, bool dry_run);

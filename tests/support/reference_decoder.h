// What the GIF tests and the fuzz target share: streams over bytes in memory, and the reference
// decoder that takes an image one pixel at a time through lzw_next_index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A read-only stream over size bytes at data (fmemopen needs a buffer even for no bytes).
FILE *open_bytes(const uint8_t *data, size_t size);
inline FILE *open_bytes(const std::vector<uint8_t> &bytes) { return open_bytes(bytes.data(), bytes.size()); }

// What read_image must give for the same data.
struct ReferenceImage {
    int result;                    // 0 kept (decoded or completed), 1 failed
    long consumed;                 // stream bytes read
    std::vector<uint8_t> decoded;  // pixels decoded before the image ended or broke; empty when failed
};

// Image data from the minimum code size byte on, for an image of area pixels with colours colours,
// taken pixel by pixel as the decoder's rules describe it (recover: the reader's recover_damaged).
ReferenceImage reference_image(const uint8_t *data, size_t size, int64_t area, int32_t colours, bool recover);

// Chunk data: big-endian numbers, the histogram, an encoded picture's bytes.
#include "chunk_data.h"

#include <algorithm>

void put_u32(std::vector<uint8_t> &out, uint32_t value) {
    // The cast keeps the low 8 bits of each shift, so 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void put_u16(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

std::vector<uint8_t> histogram_chunk(const std::vector<uint64_t> &usage) {
    const uint64_t largest = usage.empty() ? 0 : *std::max_element(usage.begin(), usage.end());
    std::vector<uint8_t> hist;
    for (uint64_t count : usage) {
        // This cast can lose high bits only when count is above 65535, and then the scaled value
        // below replaces it.
        uint32_t value = uint32_t(count);
        // Counts of 131070, 1 and 0 become 65535, 1 (raised from 0.5) and 0: an unused entry skips
        // the scaling and stays 0.
        if (largest > 65535 && count > 0) {
            const double scaled = double(count) * 65535.0 / double(largest);
            value = scaled < 1.0 ? 1 : uint32_t(scaled);
        }
        put_u16(hist, value);
    }
    return hist;
}

size_t file_bytes(const PictureEncoding &encoding) {
    const size_t data = encoding.image_data.size();
    // The division rounds up, as a partly filled last chunk needs its own frame: 1048577 bytes
    // take two frames (24 bytes), no data takes none.
    size_t bytes = data + kChunkFrameBytes * ((data + kDataChunkBytes - 1) / kDataChunkBytes);
    for (const std::vector<uint8_t> *chunk : {&encoding.plte, &encoding.trns, &encoding.bkgd, &encoding.hist})
        bytes += chunk->empty() ? 0 : chunk->size() + kChunkFrameBytes;
    return bytes;
}

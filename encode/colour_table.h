// Canvas colours looked up by colour, each with a value (a palette entry, a gray level, the slot of
// a count): open addressing over at most 257 colours (256 and the transparent one). The one table of
// the census, the palette's order, the frame planner and the whole frames' rows.
#pragma once

#include <cstdint>

#include "composer.h"

class ColourTable {
public:
    ColourTable() {
        for (int16_t &value : m_values) value = -1;
    }
    // Adds colour, which is not in the table yet, with value (0 to 32767).
    void add(CanvasPixel colour, int32_t value) {
        uint32_t at = hash(colour);
        while (m_values[at] >= 0) at = (at + 1) & (kSize - 1);
        m_colours[at] = colour;
        m_values[at] = int16_t(value);
    }
    // The value of colour, or -1 when it was not added.
    int32_t find(CanvasPixel colour) const {
        for (uint32_t at = hash(colour);; at = (at + 1) & (kSize - 1)) {
            if (m_values[at] < 0) return -1;
            if (m_colours[at] == colour) return m_values[at];
        }
    }

private:
    static constexpr uint32_t kSize = 1024;
    static uint32_t hash(CanvasPixel colour) { return (colour * 0x9E3779B1u) >> 22; }  // 10 bits

    CanvasPixel m_colours[kSize] = {};
    int16_t m_values[kSize];  // -1: the place is free
};

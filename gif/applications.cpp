// What the application extensions of a GIF say.
#include "applications.h"

#include <cstring>

// Answers questions about a GIF's block list by reading it, without changing a block.
// application_is compares the 11 identifying bytes, and the loop and profile checks call it before
// they read the data behind those bytes.
bool application_is(const GifBlock *block, const char id[12]) {
    return block->type == kGifApplication && block->length >= 11 && std::memcmp(block->data, id, 11) == 0;
}

bool is_loop_block(const GifBlock *block) {
    return (application_is(block, "NETSCAPE2.0") || application_is(block, "ANIMEXTS1.0")) && block->length >= 14 &&
           block->data[11] == 1;
}

uint32_t plays_of(const GifBlock *first) {
    uint32_t plays = 1;
    for (const GifBlock *block = first; block != nullptr; block = block->next) {
        if (!is_loop_block(block)) continue;
        // Little-endian: bytes 2 and 0 give a count of 2, so 3 plays. The largest, 65535, gives
        // 65536, which still fits.
        const uint32_t count = uint32_t(block->data[12]) | uint32_t(block->data[13]) << 8;
        plays = count == 0 ? 0 : count + 1;
    }
    return plays;
}

bool is_rgb_profile(const GifBlock *block) {
    if (!application_is(block, "ICCRGBG1012") || block->length < 11 + 132) return false;
    const uint8_t *profile = block->data + 11;
    // Big-endian, unlike the GIF's own numbers. Each shifted byte is widened first, so a top byte
    // of 128 or more cannot make the size negative.
    const int64_t size = int64_t(profile[0]) << 24 | int64_t(profile[1]) << 16 | int64_t(profile[2]) << 8 | profile[3];
    return size == block->length - 11 && std::memcmp(profile + 36, "acsp", 4) == 0 &&
           std::memcmp(profile + 16, "RGB ", 4) == 0;
}

const GifBlock *rgb_profile_of(const GifBlock *first) {
    for (const GifBlock *block = first; block != nullptr; block = block->next)
        if (is_rgb_profile(block)) return block;
    return nullptr;
}

int64_t images_with_pixels(const GifBlock *first) {
    int64_t count = 0;
    for (const GifBlock *block = first; block != nullptr; block = block->next)
        if (block->type == kGifImage && block->image != nullptr) ++count;
    return count;
}

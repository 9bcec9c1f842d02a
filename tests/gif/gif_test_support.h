// Helpers shared by the GIF engine tests: decode bytes from memory, walk the list, reset state.
#pragma once

#include "gif.h"
#include "gif_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

// A read-only stream over bytes (fmemopen needs a buffer even for no bytes).
inline FILE *open_bytes(const std::vector<uint8_t> &bytes) {
    static uint8_t empty = 0;
    void *data = bytes.empty() ? &empty : const_cast<uint8_t *>(bytes.data());
    return fmemopen(data, bytes.size(), "rb");
}

// read_gif over bytes into a fresh list; consumed receives the stream position at the end.
inline int32_t read_bytes(const std::vector<uint8_t> &bytes, long *consumed = nullptr) {
    release_blocks();
    current_block = &block_head;
    FILE *stream = open_bytes(bytes);
    int32_t result = read_gif(stream);
    if (consumed) *consumed = ftell(stream);
    fclose(stream);
    return result;
}

inline std::vector<GifBlock *> list_blocks() {
    std::vector<GifBlock *> blocks;
    for (GifBlock *b = block_head.next; b != nullptr; b = b->next) blocks.push_back(b);
    return blocks;
}

inline std::vector<GifBlock *> image_blocks() {
    std::vector<GifBlock *> images;
    for (GifBlock *b : list_blocks())
        if (b->type == kGifImage) images.push_back(b);
    return images;
}

inline std::vector<uint8_t> block_bytes(const GifBlock *b) {
    return b->length > 0 ? std::vector<uint8_t>(b->data, b->data + b->length) : std::vector<uint8_t>{};
}

// The same switches and an empty list for every case, whatever the case before it did.
class GifEngineTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        release_blocks();
        current_block = &block_head;
        recover_damaged = 1;
        skip_plain_text = 0;
        gif_pixel_budget = kDefaultPixelBudget;
    }
};

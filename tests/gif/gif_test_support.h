// Helpers shared by the GIF engine tests: decode bytes from memory into a context, walk its list.
#pragma once

#include "gif_internal.h"
#include "gif_writer.h"
#include "reference_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

// read_gif over bytes into file's list, emptied first; consumed receives the stream position at the end.
inline ReadResult read_result(GifFile &file, const std::vector<uint8_t> &bytes, long *consumed = nullptr) {
    release_blocks(file);
    file.current_block = &file.block_head;
    FILE *stream = open_bytes(bytes);
    const ReadResult result = read_gif(file, stream);
    if (consumed) *consumed = ftell(stream);
    fclose(stream);
    return result;
}

// The same as a count: the images decoded, or -1 when the file is not usable.
inline int32_t read_bytes(GifFile &file, const std::vector<uint8_t> &bytes, long *consumed = nullptr) {
    const ReadResult result = read_result(file, bytes, consumed);
    return result.usable ? result.images : -1;
}

inline std::vector<GifBlock *> list_blocks(GifFile &file) {
    std::vector<GifBlock *> blocks;
    for (GifBlock *b = file.block_head.next; b != nullptr; b = b->next) blocks.push_back(b);
    return blocks;
}

inline std::vector<GifBlock *> image_blocks(GifFile &file) {
    std::vector<GifBlock *> images;
    for (GifBlock *b : list_blocks(file))
        if (b->type == kGifImage) images.push_back(b);
    return images;
}

inline std::vector<uint8_t> block_bytes(const GifBlock *b) {
    return b->length > 0 ? std::vector<uint8_t>(b->data, b->data + b->length) : std::vector<uint8_t>{};
}

// A fresh context for every case, reading with recovery on (the window's switches).
class GifEngineTest : public ::testing::Test {
protected:
    GifEngineTest() { file.options.recover_damaged = 1; }
    GifFile file;
};

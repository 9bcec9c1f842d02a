// The block list operations and the allocation rule.
#include "gif.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int64_t kGrowthStep = 8192;  // a buffer grows by at least this many bytes
}

void *checked_alloc(size_t size) {
    void *memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) std::exit(1);
    return memory;
}

void *checked_realloc(void *memory, size_t size) {
    void *resized = std::realloc(memory, size == 0 ? 1 : size);
    if (resized == nullptr) std::exit(1);
    return resized;
}

void new_block(GifFile &file) {
    auto *block = static_cast<GifBlock *>(checked_alloc(sizeof(GifBlock)));
    std::memset(block, 0, sizeof(GifBlock));
    file.current_block->next = block;
    file.current_block = block;
}

void new_image_block(GifFile &file) {
    new_block(file);
    GifBlock *block = file.current_block;
    block->type = kGifImage;
    block->image = static_cast<GifImageInfo *>(checked_alloc(sizeof(GifImageInfo)));
    std::memset(block->image, 0, sizeof(GifImageInfo));
}

void reserve_block_data(GifFile &file, int64_t needed) {
    GifBlock *block = file.current_block;
    if (block->capacity == 0) {
        int64_t amount = needed > kGrowthStep ? needed : kGrowthStep;
        std::free(block->data);  // an empty trimmed buffer may still be held
        block->data = static_cast<uint8_t *>(checked_alloc(static_cast<size_t>(amount)));
        block->capacity = amount;
    } else if (block->capacity < needed) {
        int64_t extra = needed - block->capacity;
        if (extra < kGrowthStep) extra = kGrowthStep;
        block->data = static_cast<uint8_t *>(
            checked_realloc(block->data, static_cast<size_t>(block->capacity + extra)));
        block->capacity += extra;
    }
}

void append_block_data(GifFile &file, const uint8_t *bytes, int64_t count) {
    GifBlock *block = file.current_block;
    reserve_block_data(file, block->length + count);
    if (count > 0) std::memcpy(block->data + block->length, bytes, static_cast<size_t>(count));
    block->length += count;
}

void trim_block_data(GifFile &file) {
    GifBlock *block = file.current_block;
    if (block->length == block->capacity) return;
    if (block->length == 0) {
        std::free(block->data);
        block->data = nullptr;
    } else {
        block->data = static_cast<uint8_t *>(
            checked_realloc(block->data, static_cast<size_t>(block->length)));
    }
    block->capacity = block->length;
}

uint8_t *block_data_at(GifBlock *block, int64_t offset) { return block->data + offset; }

namespace {
void free_block(GifBlock *block) {
    std::free(block->data);
    std::free(block->image);
    std::free(block);
}
}  // namespace

void release_blocks(GifFile &file) noexcept {
    GifBlock *block = file.block_head.next;
    file.block_head.next = nullptr;
    while (block != nullptr) {
        GifBlock *next = block->next;
        free_block(block);
        block = next;
    }
}

void unlink_current_block(GifFile &file, GifBlock *before) {
    GifBlock *doomed = file.current_block;
    if (before->next != doomed) return;  // not the block behind before: nothing to do
    before->next = doomed->next;
    free_block(doomed);
    file.current_block = before;
}

GifFile::~GifFile() { release_blocks(*this); }

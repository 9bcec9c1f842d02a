// The block list operations and the allocation rule.
#include "gif.h"

#include <cstdlib>
#include <cstring>

namespace {
// Builds, fills and frees the linked list of GIF blocks and charges its memory to a budget. New
// blocks go behind file.current_block, and the data functions work on that block, so a block must
// be made before its bytes are appended. Records, and the data of blocks other than images, are
// charged before they are allocated. A failed charge or allocation while building sets a flag in
// file.reader and returns false up the chain.
constexpr int64_t kGrowthStep = 8192;  // a buffer grows by at least this many bytes
}

// malloc(0) may return null, which callers would take for running out of memory.
void *checked_alloc(size_t size) { return std::malloc(size == 0 ? 1 : size); }

// Resizing to 0 could free the memory and return null, which callers would read as a failure that
// left the old buffer alive.
void *checked_realloc(void *memory, size_t size) { return std::realloc(memory, size == 0 ? 1 : size); }

bool charge_record_bytes(GifFile &file, int64_t bytes) {
    GifReaderState &reader = file.reader;
    const int64_t budget = bytes_beside_pixels(file.options.pixel_budget);
    if (reader.record_bytes_held + bytes > budget) {
        reader.over_budget = 1;
        return false;
    }
    if (file.share != nullptr && !file.share->cover(reader.pixels_held, reader.record_bytes_held + bytes)) {
        reader.no_room = 1;
        return false;
    }
    // Raised only after both the budget and the share, if there is one, have agreed, so a refused
    // charge leaves the counter as it was.
    reader.record_bytes_held += bytes;
    return true;
}

namespace {
bool out_of_memory(GifFile &file) {
    file.reader.out_of_memory = 1;
    return false;
}
}  // namespace

bool new_block(GifFile &file) {
    if (!charge_record_bytes(file, sizeof(GifBlock))) return false;
    auto *block = static_cast<GifBlock *>(checked_alloc(sizeof(GifBlock)));
    if (block == nullptr) return out_of_memory(file);
    // Zero bytes give a null next, which ends the list, and the zero length and capacity from
    // which reserve_block_data starts.
    std::memset(block, 0, sizeof(GifBlock));
    file.current_block->next = block;
    file.current_block = block;
    return true;
}

bool new_image_block(GifFile &file) {
    if (!charge_record_bytes(file, sizeof(GifImageInfo))) return false;
    auto *image = static_cast<GifImageInfo *>(checked_alloc(sizeof(GifImageInfo)));
    if (image == nullptr) return out_of_memory(file);
    // The image record is obtained first, so a failure to get it leaves no half-made block in the
    // list. If the block then fails, nothing owns the record yet, and both it and its charge are
    // given back here.
    if (!new_block(file)) {
        std::free(image);
        file.reader.record_bytes_held -= int64_t(sizeof(GifImageInfo));
        return false;
    }
    std::memset(image, 0, sizeof(GifImageInfo));
    file.current_block->type = kGifImage;
    file.current_block->image = image;
    return true;
}

bool reserve_block_data(GifFile &file, int64_t needed) {
    GifBlock *block = file.current_block;
    if (block->capacity == 0) {
        int64_t amount = needed > kGrowthStep ? needed : kGrowthStep;
        std::free(block->data);  // an empty trimmed buffer may still be held
        block->data = nullptr;
        auto *data = static_cast<uint8_t *>(checked_alloc(static_cast<size_t>(amount)));
        if (data == nullptr) return out_of_memory(file);
        block->data = data;
        block->capacity = amount;
    } else if (block->capacity < needed) {
        int64_t extra = needed - block->capacity;
        // A capacity of 8192 with 8200 needed grows by 8192 to 16384, not by 8, so that small
        // appends rarely reallocate.
        if (extra < kGrowthStep) extra = kGrowthStep;
        auto *data = static_cast<uint8_t *>(checked_realloc(block->data, static_cast<size_t>(block->capacity + extra)));
        // A failed realloc leaves the old buffer valid and still owned by the block.
        if (data == nullptr) return out_of_memory(file);
        block->data = data;
        block->capacity += extra;
    }
    return true;
}

bool append_block_data(GifFile &file, const uint8_t *bytes, int64_t count) {
    GifBlock *block = file.current_block;
    // Extension bytes are what a file can pile up without pixels; they count against the budget.
    if (block->type != kGifImage && !charge_record_bytes(file, count)) return false;
    if (!reserve_block_data(file, block->length + count)) return false;
    // memcpy must not be given a null pointer even for 0 bytes, so an empty append skips it.
    if (count > 0) std::memcpy(block->data + block->length, bytes, static_cast<size_t>(count));
    block->length += count;
    return true;
}

void trim_block_data(GifFile &file) {
    GifBlock *block = file.current_block;
    if (block->length == block->capacity) return;
    if (block->length == 0) {
        std::free(block->data);
        block->data = nullptr;
    } else {
        // A shrinking realloc that fails leaves the larger buffer, which is kept as it is.
        auto *data = static_cast<uint8_t *>(checked_realloc(block->data, static_cast<size_t>(block->length)));
        if (data == nullptr) return;
        block->data = data;
    }
    // Charges follow length, not capacity, so trimming gives nothing back to the budget. A later
    // append finds the buffer full and grows it again.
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
        // Read before the block that holds it is freed.
        GifBlock *next = block->next;
        free_block(block);
        block = next;
    }
}

void unlink_current_block(GifFile &file, GifBlock *before) {
    GifBlock *doomed = file.current_block;
    if (before->next != doomed) return;  // not the block behind before: nothing to do
    before->next = doomed->next;
    // What the block was charged goes back to the budget with it.
    file.reader.record_bytes_held -= int64_t(sizeof(GifBlock)) + (doomed->image != nullptr ? int64_t(sizeof(GifImageInfo)) : 0) +
                                     (doomed->type != kGifImage ? doomed->length : 0);
    free_block(doomed);
    // The next new block is linked behind before, so current_block must not keep pointing at the
    // freed one.
    file.current_block = before;
}

GifFile::~GifFile() { release_blocks(*this); }

// The block list: its data as bytes are appended and trimmed, linking and release.
#include "gif_test_support.h"

#include <cstring>

namespace {

using BlockList = GifEngineTest;

// A block's data holds every byte appended to it, in order, however the appends are cut: many small
// ones across the growth steps (as sub-blocks come), one far larger than a step, appends after a trim
// (which leaves no room to spare) and after a trim to nothing. The block always has room for what it
// holds, and a trim keeps every byte.
TEST_F(BlockList, DataHoldsEveryByteAppended) {
    constexpr int64_t kTrim = -1;
    struct Case {
        const char *name;
        std::vector<int64_t> steps;  // bytes appended, or kTrim
    };
    const Case cases[] = {
        {"one byte at a time", std::vector<int64_t>(20000, 1)},
        {"sub-blocks of 255 bytes", std::vector<int64_t>(200, 255)},
        {"one append far larger than any step", {100000}},
        {"small, far larger, small", {10, 100000, 3}},
        {"after trims", {100, kTrim, 150, kTrim, 1, kTrim, 9000}},
        {"after a trim to nothing", {0, kTrim, 5000, 0, 1}},
        {"nothing", {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        release_blocks(file);
        file.current_block = &file.block_head;
        ASSERT_TRUE(new_block(file));
        GifBlock *block = file.current_block;
        std::vector<uint8_t> appended;
        for (const int64_t step : c.steps) {
            if (step == kTrim) {
                trim_block_data(file);
                EXPECT_EQ(block->capacity, block->length);
                continue;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(step));
            for (uint8_t &byte : bytes) byte = uint8_t(appended.size() * 7 + (&byte - bytes.data()) * 13);
            ASSERT_TRUE(append_block_data(file, bytes.data(), step));
            appended.insert(appended.end(), bytes.begin(), bytes.end());
            ASSERT_EQ(block->length, int64_t(appended.size()));
            ASSERT_GE(block->capacity, block->length);
        }
        EXPECT_EQ(block_bytes(block), appended);
        trim_block_data(file);
        EXPECT_EQ(block->capacity, block->length);
        EXPECT_EQ(block_bytes(block), appended);
    }
}

TEST_F(BlockList, AppendAndTrim) {
    new_block(file);
    GifBlock *block = file.current_block;
    const uint8_t one = 7;
    append_block_data(file, &one, 1);
    EXPECT_EQ(block->capacity, 8192);
    trim_block_data(file);
    EXPECT_EQ(block->capacity, 1);
    EXPECT_EQ(block_bytes(block), std::vector<uint8_t>{7});

    // Appending nothing to an empty block still reserves; the trim leaves it empty again.
    new_block(file);
    append_block_data(file, nullptr, 0);
    EXPECT_EQ(file.current_block->capacity, 8192);
    trim_block_data(file);
    EXPECT_EQ(file.current_block->capacity, 0);
    EXPECT_EQ(file.current_block->length, 0);
    EXPECT_EQ(file.current_block->data, nullptr);
}

TEST_F(BlockList, LinksInOrderAndReleases) {
    new_block(file);
    GifBlock *first = file.current_block;
    new_image_block(file);
    GifBlock *second = file.current_block;
    EXPECT_EQ(file.block_head.next, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->type, kGifImage);
    ASSERT_NE(second->image, nullptr);
    EXPECT_EQ(second->image->histogram[0], 0u);
    EXPECT_EQ(first->image, nullptr);

    // The failed image's block goes; the list ends at the block before it again.
    unlink_current_block(file, first);
    EXPECT_EQ(file.current_block, first);
    EXPECT_EQ(first->next, nullptr);

    release_blocks(file);
    EXPECT_EQ(file.block_head.next, nullptr);
    release_blocks(file);  // twice is harmless
    EXPECT_EQ(file.block_head.next, nullptr);
    EXPECT_EQ(file.block_head.type, 0);
}

}  // namespace

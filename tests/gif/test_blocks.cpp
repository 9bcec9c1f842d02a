// The block list: growth rule, trimming, linking and release.
#include "gif_test_support.h"

#include <cstring>

namespace {

using BlockList = GifEngineTest;

TEST_F(BlockList, GrowthRule) {
    struct Case {
        const char *name;
        int64_t start_length;  // bytes appended and trimmed first (capacity == length), 0: empty block
        int64_t reserve;
        int64_t want_capacity;
    };
    const Case cases[] = {
        {"empty block, small need", 0, 1, 8192},
        {"empty block, need 0", 0, 0, 8192},
        {"empty block, big need", 0, 100000, 100000},
        {"grows by at least the step", 100, 150, 8292},
        {"grows by exactly what is missing", 100, 100000, 100000},
        {"enough already", 100, 100, 100},
        {"less than held", 100, 5, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        release_blocks(file);
        file.current_block = &file.block_head;
        new_block(file);
        std::vector<uint8_t> bytes(size_t(c.start_length), 0xAB);
        if (c.start_length > 0) {
            append_block_data(file, bytes.data(), c.start_length);
            trim_block_data(file);
            ASSERT_EQ(file.current_block->capacity, c.start_length);
        }
        reserve_block_data(file, c.reserve);
        EXPECT_EQ(file.current_block->capacity, c.want_capacity);
        EXPECT_EQ(file.current_block->length, c.start_length);
        if (c.start_length > 0) {
            EXPECT_EQ(block_bytes(file.current_block), bytes);  // contents kept
        }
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

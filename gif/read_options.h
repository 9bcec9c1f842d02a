// The reader's switches, one value per file.
#pragma once

#include <cstdint>

// Pixels that the images of one file may hold together. An image whose area would take the file past
// the budget fails like an image whose data yields no first pixel (not counted, no block), and reading
// goes on. 2^31 pixels refuses one 65535 x 65535 image and admits a 1000-frame 1920x1080 animation.
constexpr int64_t kDefaultPixelBudget = int64_t(1) << 31;

// What a file may hold besides pixels (blocks, image records, extension bytes) is bounded by the
// pixel budget too, counted in bytes apart from the pixels, but never below this: a small budget
// still admits the records of ordinary files.
constexpr int64_t kMinimumRecordBudget = int64_t(64) << 20;

// The bytes a file may hold besides its pixels (its records, and what the animated writers take) with
// a pixel budget of pixel_budget.
constexpr int64_t bytes_beside_pixels(int64_t pixel_budget) {
    return pixel_budget > kMinimumRecordBudget ? pixel_budget : kMinimumRecordBudget;
}

// Where a file's memory comes from when the files converted at once share one budget: the reader asks
// for room before it holds more pixels or record bytes than it has been given.
class MemoryShare {
public:
    virtual ~MemoryShare() = default;
    // Room for the file to hold pixels pixels and bytes bytes in all (not more of each). false: not
    // now, as other files hold the rest; the reading then ends (ReadEnd::no_room) and the file starts
    // over once there is room.
    virtual bool cover(int64_t pixels, int64_t bytes) = 0;
};

struct ReadOptions {
    // 1: damaged block structure ends reading with the image count; broken image data is completed.
    int32_t recover_damaged = 0;
    // 1: plain text extensions are skipped; 0: one ends the reading as damage.
    int32_t skip_plain_text = 0;
    int64_t pixel_budget = kDefaultPixelBudget;
    // Every pixel of every image becomes a square of scale x scale pixels of its colour (nearest
    // neighbour, 1 to 16), and the screen and the images' offsets grow with it: the writers get the
    // scaled picture. The pixel budget counts the scaled images.
    int32_t scale = 1;
    // 0: every image is decoded. N: only the first N image blocks are; each image with pixels after
    // them keeps its block and record (its place, size and colours) but no pixels (data null), its
    // data passed over unread, so that a conversion that writes only the first frames reads no more.
    int64_t decode_up_to = 0;
};

constexpr int32_t kMaxScale = 16;
// The factor the reader scales by: scale within 1 to kMaxScale.
inline int32_t scale_factor(const ReadOptions &options) {
    return options.scale < 1 ? 1 : options.scale > kMaxScale ? kMaxScale : options.scale;
}

// libFuzzer target for the GIF reader (built and run by scripts/fuzz.sh).
//
// Input: one switch byte, then the bytes to read.
//   bit 0  recover_damaged          bit 1  skip_plain_text
//   bit 2  image mode: the rest is 3 bytes (width, height, colour count - 1) and image data from
//          the minimum code size byte on; read_image must match the one-pixel-at-a-time decoder.
// Otherwise the rest is a GIF file for read_gif, and the list it leaves must be sound.
#include "gif_internal.h"
#include "reference_decoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Keeps every input well inside the fuzzer's memory limit; decompression bombs meet the budget.
constexpr int64_t kFuzzPixelBudget = int64_t(1) << 22;

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_read_gif: %s\n", what);
        std::abort();
    }
}

void check_list(const GifFile &file, int32_t result) {
    int32_t images = 0;
    for (GifBlock *b = file.block_head.next; b != nullptr; b = b->next) {
        check(b->length >= 0 && b->length == b->capacity, "a block is not trimmed to its length");
        check(b->length == 0 || b->data != nullptr, "a block with a length has no data");
        if (b->type == kGifGraphicControl) check(b->length >= 3, "a graphic control block holds < 3 bytes");
        if (b->type != kGifImage) {
            check(b->image == nullptr, "an extension block has an image record");
            continue;
        }
        ++images;
        const GifImageInfo *info = b->image;
        if (info == nullptr) {  // an empty or a lost image keeps only its place
            check(b->length == 0, "an image block without a record holds data");
            continue;
        }
        check(info->width > 0 && info->height > 0, "an empty image has a record");
        const int64_t area = int64_t(info->width) * info->height;
        check(b->length == area, "an image block does not hold its area");
        uint64_t counted = 0;
        for (uint32_t n : info->histogram) counted += n;
        check(counted <= uint64_t(area), "the histogram counts more pixels than the area");
        check(info->transparent >= -1 && info->transparent <= 255, "transparent index out of range");
        // Every display row, fetched the way the PNG writer fetches it.
        uint32_t sum = 0;
        for (int32_t d = 0; d < info->height && info->width > 0; ++d) {
            const int32_t stored = info->interlaced ? stored_row_of(info->height, d) : d;
            check(stored >= 0 && stored < info->height, "row mapping out of range");
            const uint8_t *row = block_data_at(b, int64_t(stored) * info->width);
            sum += row[0] + row[info->width - 1];
        }
        (void)sum;
    }
    check(images == file.reader.image_count + file.reader.places_kept,
          "counted images and kept places differ from the image blocks");
    if (result >= 0) check(result == file.reader.image_count, "the result differs from the image count");
}

void fuzz_file(const ReadOptions &options, const uint8_t *data, size_t size) {
    FILE *stream = open_bytes(data, size);
    GifFile file(options);
    const ReadResult read = read_gif(file, stream);
    std::fclose(stream);
    check(read.images >= 0 && read.images <= read.images_seen, "image counts out of order");
    check_list(file, read.usable ? read.images : -1);
}

void fuzz_image(const ReadOptions &options, const uint8_t *data, size_t size) {
    if (size < 3) return;
    const int32_t width = data[0] % 64, height = data[1] % 64, colours = data[2] + 1;
    const int32_t interlaced = data[1] >> 7;
    const int64_t area = int64_t(width) * height;
    data += 3;
    size -= 3;

    const ReferenceImage want = reference_image(data, size, area, colours, options.recover_damaged != 0);

    GifFile file(options);
    GifColourMap map{};
    FILE *stream = open_bytes(data, size);
    const int got = read_image(file, stream, 0, 0, width, height, colours, map, interlaced) == ImageResult::failed ? 1 : 0;
    const long got_consumed = std::ftell(stream);
    std::fclose(stream);
    check(got == want.result, "read_image result differs from the pixel-by-pixel decoder");
    check(got_consumed == want.consumed, "read_image read a different number of bytes");
    if (got == 0) {
        const GifBlock *b = file.block_head.next;
        check(b != nullptr && b->length == area, "decoded image block missing or short");
        check(want.decoded.empty() || std::memcmp(b->data, want.decoded.data(), want.decoded.size()) == 0,
              "read_image decoded other pixels");
        if (area == 0) {
            check(b->image == nullptr, "an empty image has a record");
            return;
        }
        uint32_t histogram[256] = {};
        for (uint8_t v : want.decoded) ++histogram[v];
        check(std::memcmp(histogram, b->image->histogram, sizeof histogram) == 0, "histogram differs");
    } else {
        const GifBlock *b = file.block_head.next;
        check(b == nullptr || (b->image == nullptr && b->length == 0 && b->next == nullptr),
              "a failed image left more than its place");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    ReadOptions options;
    options.pixel_budget = kFuzzPixelBudget;
    options.recover_damaged = data[0] & 1;
    options.skip_plain_text = (data[0] >> 1) & 1;
    if (data[0] & 4)
        fuzz_image(options, data + 1, size - 1);
    else
        fuzz_file(options, data + 1, size - 1);
    return 0;
}

// Every GIF of the corpus, read with and without recovery, against giflib as the reference decoder,
// plus a sweep of every prefix of a few fixtures. Without a corpus the corpus tests are skipped.
#include "corpus.h"
#include "gif_test_support.h"

#include <gif_lib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace gif_writer;
using Bytes = std::vector<uint8_t>;

std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(corpus_folder()))
        if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

Bytes file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What any read leaves behind, complete or not: the image blocks are the images counted and the
// places kept for lost ones, each block holds exactly its pixel area (or its payload), the histogram
// counts no more than the area.
void expect_consistent_list(GifFile &file, int32_t result) {
    auto images = image_blocks(file);
    EXPECT_EQ(int32_t(images.size()), file.reader.image_count + file.reader.places_kept);
    if (result >= 0) {
        EXPECT_EQ(result, file.reader.image_count);
    }
    for (GifBlock *b : list_blocks(file)) {
        EXPECT_EQ(b->length, b->capacity);
        if (b->type == kGifGraphicControl) {
            EXPECT_GE(b->length, 3);
        }
        if (b->type != kGifImage) continue;
        if (b->image == nullptr) {  // an empty or a lost image: its place only
            EXPECT_EQ(b->length, 0);
            continue;
        }
        const int64_t area = int64_t(b->image->width) * b->image->height;
        EXPECT_EQ(b->length, area);
        uint64_t counted = 0;
        for (uint32_t n : b->image->histogram) counted += n;
        EXPECT_LE(counted, uint64_t(area));
    }
}

struct Memory {
    const Bytes *bytes;
    size_t at;
};

int memory_read(GifFileType *gif, GifByteType *buffer, int count) {
    auto *m = static_cast<Memory *>(gif->UserData);
    const size_t n = std::min(size_t(count), m->bytes->size() - m->at);
    std::copy_n(m->bytes->data() + m->at, n, buffer);
    m->at += n;
    return int(n);
}

// One frame as giflib decodes it (rows in display order).
struct Frame {
    int width, height;
    bool interlaced;
    Bytes display;
    int colour_count;
    long first_bad;  // first pixel (display order) with an index beyond the colour table, or -1
};

struct Reference {
    bool complete = false;
    std::vector<Frame> frames;
    bool stops = false;  // a plain text or unknown extension ends the converter's reading
    size_t stop = 0;     // frames before it
};

Reference giflib_reference(const Bytes &bytes) {
    Reference ref;
    Memory memory{&bytes, 0};
    int error = 0;
    GifFileType *gif = DGifOpen(&memory, memory_read, &error);
    if (gif == nullptr) return ref;
    ref.complete = DGifSlurp(gif) == GIF_OK;
    if (ref.complete) {
        // Without a global table the colour count still comes from the screen descriptor's size bits.
        const int screen_colours = 2 << (bytes[10] & 7);
        auto stops = [](const ExtensionBlock *blocks, int count) {
            for (int i = 0; i < count; ++i) {
                const int f = blocks[i].Function;
                if (f == PLAINTEXT_EXT_FUNC_CODE ||
                    (f != CONTINUE_EXT_FUNC_CODE && f != GRAPHICS_EXT_FUNC_CODE && f != COMMENT_EXT_FUNC_CODE &&
                     f != APPLICATION_EXT_FUNC_CODE))
                    return true;
            }
            return false;
        };
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage &s = gif->SavedImages[i];
            if (!ref.stops && stops(s.ExtensionBlocks, s.ExtensionBlockCount)) {
                ref.stops = true;
                ref.stop = size_t(i);
            }
            Frame f{s.ImageDesc.Width, s.ImageDesc.Height, s.ImageDesc.Interlace, {}, 0, -1};
            f.display.assign(s.RasterBits, s.RasterBits + size_t(f.width) * size_t(f.height));
            f.colour_count = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap->ColorCount : screen_colours;
            for (size_t p = 0; p < f.display.size() && f.first_bad < 0; ++p)
                if (f.display[p] >= f.colour_count) f.first_bad = long(p);
            ref.frames.push_back(std::move(f));
        }
        if (!ref.stops) {
            ref.stops = stops(gif->ExtensionBlocks, gif->ExtensionBlockCount);
            ref.stop = ref.frames.size();
        }
    }
    DGifCloseFile(gif, &error);
    return ref;
}

// Display row d of an image block, fetched the way the PNG writer fetches it.
const uint8_t *display_row(GifBlock *b, int32_t d) {
    const GifImageInfo *info = b->image;
    const int32_t stored = info->interlaced ? stored_row_of(info->height, d) : d;
    return block_data_at(b, int64_t(stored) * info->width);
}

void expect_same_frame(GifBlock *b, const Frame &f) {
    if (b->image == nullptr) {  // an empty image keeps no record
        EXPECT_TRUE(f.width == 0 || f.height == 0);
        return;
    }
    ASSERT_EQ(b->image->width, f.width);
    ASSERT_EQ(b->image->height, f.height);
    EXPECT_EQ(b->image->interlaced, f.interlaced ? 1 : 0);
    for (int32_t d = 0; d < f.height; ++d) {
        const uint8_t *row = display_row(b, d);
        ASSERT_TRUE(std::equal(row, row + f.width, f.display.begin() + long(d) * f.width)) << "display row " << d;
    }
}

using Corpus = GifEngineTest;

TEST_F(Corpus, AgreesWithGiflib) {
    SKIP_WITHOUT_CORPUS();
    const auto files = corpus_files();
    ASSERT_FALSE(files.empty()) << "no .gif file in " << corpus_folder();
    int compared = 0;
    for (const auto &path : files) {
        SCOPED_TRACE(path.string());
        const Bytes bytes = file_bytes(path);
        const Reference ref = giflib_reference(bytes);
        for (int recover : {1, 0}) {
            SCOPED_TRACE(recover ? "recovering" : "not recovering");
            file.options.recover_damaged = recover;
            const int32_t result = read_bytes(file, bytes);
            expect_consistent_list(file, result);
            if (!ref.complete) continue;  // damaged for giflib: the list only has to be sound

            // Frames up to a stop or to the first frame with an index beyond its colour table (which
            // giflib passes on unchecked) must be exactly giflib's.
            size_t exact = ref.stop;
            for (size_t i = 0; i < ref.stop; ++i)
                if (ref.frames[i].first_bad >= 0) {
                    exact = i;
                    break;
                }
            auto images = image_blocks(file);
            if (exact < ref.stop) {
                ASSERT_GE(images.size(), exact);
            } else if (ref.stops) {
                EXPECT_EQ(result, recover ? int32_t(exact) : -1);
            } else {
                EXPECT_EQ(result, int32_t(exact));
            }
            for (size_t i = 0; i < exact && i < images.size(); ++i) {
                SCOPED_TRACE(i);
                expect_same_frame(images[i], ref.frames[i]);
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

// Every prefix of a GIF reads to a defined result and a sound list.
void expect_every_prefix_sound(GifFile &file, const Bytes &gif) {
    for (int recover : {1, 0}) {
        file.options.recover_damaged = recover;
        file.options.skip_plain_text = recover;
        const int32_t full = read_bytes(file, gif);
        ASSERT_GT(full, 0);
        for (size_t keep = 0; keep < gif.size(); ++keep) {
            SCOPED_TRACE(keep);
            const int32_t result = read_bytes(file, Bytes(gif.begin(), gif.begin() + long(keep)));
            ASSERT_GE(result, -1);
            ASSERT_LE(result, full);
            if (!recover) {
                EXPECT_EQ(result, -1);
            }
            expect_consistent_list(file, result);
        }
    }
}

TEST_F(Corpus, EveryPrefix) {
    GifWriter::Image interlaced;
    interlaced.width = 5;
    interlaced.height = 11;
    interlaced.interlaced = true;
    interlaced.local_map = grey_map(16);
    for (int i = 0; i < 55; ++i) interlaced.pixels.push_back(uint8_t(i * 7 % 16));
    expect_every_prefix_sound(file, GifWriter()
                                  .header()
                                  .screen(8, 8, grey_map(4), 1, 49)
                                  .netscape_loop(0)
                                  .comment("two\r\nlines")
                                  .graphic_control(2, 10, 1)
                                  .image(4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2})
                                  .graphic_control(1)
                                  .image(interlaced)
                                  .trailer()
                                  .bytes());
}

// The same for two real files: an interlaced picture and an animation.
TEST_F(Corpus, EveryPrefixOfRealFiles) {
    SKIP_WITHOUT_CORPUS();
    for (const char *name : {"giflib/treescap-interlaced.gif", "wuffs/animated-red-blue.gif"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = corpus_folder() / name;
        if (!std::filesystem::is_regular_file(path)) GTEST_SKIP() << "the corpus has no " << name;
        expect_every_prefix_sound(file, file_bytes(path));
    }
}

}  // namespace

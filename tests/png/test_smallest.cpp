// The still writer's smallest mode against its default: the same picture and chunks, read back by
// libpng and checked by pngcheck, in no more bytes, with the palette it promises.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "apng_fixtures.h"
#include "corpus.h"
#include "png_compare.h"
#include "png_fixture.h"

namespace png_test {
namespace {

// One GIF image with its screen settings, and what the smallest file must turn out to be. Cases
// are filled in by position, so the order of the fields is part of every initialiser in
// smallest_cases, and a new field in the middle would shift the values after it. Fields left off
// the end keep their defaults.
struct SmallestCase {
    const char *name;
    Frame frame;
    int32_t background = -1;        // the screen's background index (its colour: background_colour)
    Rgb background_colour{0, 0, 0};
    int32_t aspect = 0;
    bool comment = false;           // a long comment before the image and a short one after it
    // What the smallest file must be (0: whatever weighs least).
    int colour_type = 0;
    int bit_depth = 0;
    size_t palette = 0;
};

// A repeatable picture: the same seed gives the same pixels on every run. The red part steps by
// 37, an odd number, so modulo 256 it repeats for no two of up to 256 entries, and the table has
// no colour twice. Entry 7, for example, has red 37 * 7 + 5 = 264, stored as 8.
Frame noise(int32_t width, int32_t height, int colours, uint32_t seed, int32_t transparent = -1) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    for (int i = 0; i < colours; ++i)
        frame.colours.push_back(Rgb{uint8_t(37 * i + 5), uint8_t(255 - 11 * i), uint8_t((i * i) & 255)});
    uint32_t state = seed;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The unsigned product wraps at 32 bits. About one pixel in four takes its value from
            // this state; the others form blocks 5 wide and 3 high: with 5 colours, x = 12 and y =
            // 7 give (2 + 2) % 5 = 4.
            state = state * 1103515245u + 12345u;
            // Runs and noise, as drawings and dithered photos have them.
            const int value = (state >> 16) % 4 == 0 ? int((state >> 8) % uint32_t(colours)) : (x / 5 + y / 3) % colours;
            frame.pixels.push_back(uint8_t(value));
        }
    }
    frame.transparent = transparent;
    return frame;
}

// Every pixel a colour of its own choosing, which no coder can shorten.
Frame white_noise(int32_t width, int32_t height, int colours) {
    // Called only for its colour table; the one pixel it makes is thrown away below and the size
    // replaced.
    Frame frame = noise(1, 1, colours, 1);
    frame.width = width;
    frame.height = height;
    frame.pixels.clear();
    for (uint32_t at = 0; at < uint32_t(width * height); ++at) {
        // The pixel's position is hashed, with wrapping products and shifts, so neighbouring
        // pixels share no pattern and no state passes from one to the next.
        uint32_t h = at * 0x9E3779B1u;
        h ^= h >> 15;
        h *= 0x85EBCA77u;
        h ^= h >> 13;
        frame.pixels.push_back(uint8_t(h % uint32_t(colours)));
    }
    return frame;
}

// Puts colours_at[k] at indexes[k] in a table of 256 entries, the others being a filler colour
// that no pixel shows. colours_at must be at least as long as indexes, and each index must lie in
// 0..255.
Frame at_indexes(std::initializer_list<int> indexes, std::vector<Rgb> colours_at, int32_t width, int32_t height) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    std::vector<int> used(indexes);
    frame.colours.assign(256, Rgb{1, 2, 3});
    for (size_t k = 0; k < used.size(); ++k) frame.colours[size_t(used[k])] = colours_at[k];
    // Along a row the position in used moves on by 7 modulo its length, so a row at least that
    // long shows every used index unless the length is a multiple of 7. With two indexes and a
    // width of 9, pixels 0 and 1 take positions 0 and 1, and pixel 9 takes (63 + 1) % 2 = 0.
    for (int32_t p = 0; p < width * height; ++p) frame.pixels.push_back(uint8_t(used[size_t((p * 7 + p / width) % int32_t(used.size()))]));
    return frame;
}

// The pictures sit near the points where the format changes: how many colours are shown against
// how many the table holds, where the transparent index lies, gray levels that fit a low depth,
// and a background that may need an entry of its own.
std::vector<SmallestCase> smallest_cases() {
    const Rgb red{200, 0, 0}, green{0, 180, 0}, blue{0, 0, 220}, white{255, 255, 255}, grey{120, 120, 120};
    std::vector<SmallestCase> cases;
    cases.push_back({"two colours: 1 bit", at_indexes({0, 1}, {red, blue}, 9, 7)});
    cases.push_back({"four colours up to index 200: 2 bits, not 8", at_indexes({0, 7, 100, 200}, {red, green, blue, white}, 12, 5),
                     -1, {}, 0, false, PNG_COLOR_TYPE_PALETTE, 2, 4});
    {
        // Six entries need 3 bits, but a PNG palette image has 1, 2, 4 or 8 bits to a pixel, so
        // the smallest depth is 4.
        std::vector<Rgb> six;
        for (int i = 0; i < 6; ++i) six.push_back(Rgb{uint8_t(40 * i), uint8_t(200 - 30 * i), 77});
        cases.push_back({"six colours, the highest index 251: six entries at 4 bits",
                         at_indexes({3, 60, 99, 140, 200, 251}, six, 20, 10), -1, {}, 0, false,
                         PNG_COLOR_TYPE_PALETTE, 4, 6});
    }
    cases.push_back({"16 colours of noise", noise(64, 48, 16, 7)});
    cases.push_back({"256 colours", noise(64, 64, 256, 3)});
    // Its compressed data passes 1 MiB, the most that one IDAT chunk takes.
    cases.push_back({"a noisy 1100 x 1100 image", white_noise(1100, 1100, 256)});
    {
        // Index 17 is one of the 256, so 255 opaque colours and the transparent one still fit a
        // full palette.
        SmallestCase c{"256 colours and a transparent one", noise(64, 64, 256, 5, 17)};
        cases.push_back(c);
    }
    // In this case and the next two the transparent index is the first, a middle and the last of
    // five. The palette must keep five entries, and the test wants the transparent one moved to
    // the front, which renumbers the pixels unless it was there already.
    cases.push_back({"transparency at the first index", noise(30, 20, 5, 11, 0), -1, {}, 0, false, 0, 0, 5});
    cases.push_back({"transparency at a middle index", noise(30, 20, 5, 12, 2), -1, {}, 0, false, 0, 0, 5});
    cases.push_back({"transparency at the last index", noise(30, 20, 5, 13, 4), -1, {}, 0, false, 0, 0, 5});
    {
        // The levels are multiples of 85, which are just the four that 2-bit gray can hold
        // (samples 0 to 3), so the picture needs no palette.
        Frame gray = at_indexes({3, 90, 150, 240}, {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}}, 16, 16);
        cases.push_back({"four gray levels at far indexes: 2-bit gray", gray, -1, {}, 0, false, PNG_COLOR_TYPE_GRAY, 2});
    }
    {
        // The pixel sums run from 0 to 59 * 4 + 7 = 243 and wrap at 240, so each of the 240 levels
        // is shown at least once.
        Frame ramp;
        ramp.width = 60;
        ramp.height = 8;
        for (int i = 0; i < 240; ++i) ramp.colours.push_back(Rgb{uint8_t(i), uint8_t(i), uint8_t(i)});
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 60; ++x) ramp.pixels.push_back(uint8_t((x * 4 + y) % 240));
        cases.push_back({"a ramp of 240 gray levels", ramp});
    }
    {
        // Gray, but its transparent level is that of an unused (black) entry: the default writes a
        // palette.
        Frame f = at_indexes({0, 1, 2}, {{0, 0, 0}, {255, 255, 255}, {119, 119, 119}}, 10, 10);
        f.transparent = 0;
        cases.push_back({"gray with a transparent black", f});
    }
    {
        // Gray levels 0, 17 and 34 take 4 bits, their indexes 2: the default writes a palette (with
        // hIST where the switch asks for it), which the smallest file keeps then.
        Frame f = at_indexes({0, 1, 2}, {{0, 0, 0}, {17, 17, 17}, {34, 34, 34}}, 12, 12);
        cases.push_back({"gray levels the default keeps in a palette", f});
    }
    {
        SmallestCase c{"an unused black background: an entry of its own", at_indexes({0, 1, 2}, {red, green, blue}, 8, 8), 5};
        c.frame.colours[5] = Rgb{9, 9, 9};
        c.background_colour = Rgb{0, 0, 0};
        // The three colours shown and the black background, which no pixel shows, make 3 + 1
        // entries.
        c.palette = 4;
        cases.push_back(c);
    }
    {
        // Two colours take 1 bit, but with the background's own entry there are three.
        SmallestCase c{"two colours and an unused black background: 2 bits", at_indexes({0, 1}, {red, blue}, 8, 8), 5};
        c.background_colour = Rgb{0, 0, 0};
        // Two shown colours and the background make three entries; 1 bit can number only two.
        c.bit_depth = 2;
        c.palette = 3;
        cases.push_back(c);
    }
    {
        SmallestCase c{"a background colour shown by pixels", at_indexes({0, 1, 2}, {red, green, blue}, 8, 8), 2};
        c.background_colour = blue;
        // The background is the blue that pixels already show, so it shares their entry and the
        // palette stays at three.
        c.palette = 3;
        cases.push_back(c);
    }
    {
        SmallestCase c{"a gray background on a gray image", at_indexes({0, 1}, {{0, 0, 0}, {255, 255, 255}}, 8, 8), 3};
        c.background_colour = grey;
        cases.push_back(c);
    }
    {
        // The GIF's own interlacing does not decide the PNG's: the test expects Adam7 just where
        // the switch asks for it.
        Frame f = noise(37, 29, 12, 21, 3);
        f.interlaced = true;
        cases.push_back({"an interlaced GIF", f, -1, {}, 33, true});
    }
    {
        Frame f = noise(24, 10, 6, 9);
        f.counts = {{5, 0}};  // filled in by the decoder after damaged data: not counted
        cases.push_back({"filled-in pixels", f});
    }
    {
        // Four indexes but two colours: equal colours must share an entry, which brings the pixels
        // down from 2 bits to 1.
        Frame f = at_indexes({0, 1, 2, 3}, {red, green, red, green}, 10, 10);
        cases.push_back({"one colour at two indexes: one entry", f, -1, {}, 0, false, PNG_COLOR_TYPE_PALETTE, 1, 2});
    }
    {
        Frame f = noise(11, 3, 3, 2);
        f.left = 4;
        f.top = 9;
        cases.push_back({"offsets, aspect and comments", f, -1, {}, 17, true});
    }
    return cases;
}

// Writes one case at a time through the fixture's file and options. A test sets options_for_case
// once, and write_case copies it into options after every fresh SetUp.
class SmallestStill : public PngTest {
protected:
    // The case's image written with the current switches; smallest as given.
    Written write_case(const SmallestCase &c, int32_t smallest) {
        // GoogleTest runs SetUp once for a test; it is run again here because one test writes many
        // images through the same fixture. It must come before the screen, the options and the
        // blocks are filled in.
        SetUp();
        const PngWriteOptions switches = options_for_case;
        options = switches;
        options.smallest = smallest;
        file.screen.background = c.background;
        // A background of -1 means none and must not be used as an index into the colour map.
        if (c.background >= 0) {
            file.screen.colour_map[c.background][0] = c.background_colour.r;
            file.screen.colour_map[c.background][1] = c.background_colour.g;
            file.screen.colour_map[c.background][2] = c.background_colour.b;
        }
        file.screen.aspect = c.aspect;
        // The order of these calls puts one comment before the image and one after it. The 700
        // equal bytes compress well; the short text after the image hardly can.
        if (c.comment) add_extension(kGifComment, std::vector<uint8_t>(700, 'w'));
        GifBlock *image = add_image(c.frame);
        if (c.comment) add_extension(kGifComment, bytes_of("after"));
        (void)image;
        return write_image(file.block_head.next, image, 1);
    }
    PngWriteOptions options_for_case;
};

// Writes every case twice under each set of switches, by default and in the smallest mode, and
// holds the second file against the first. The format a case names is checked on the smallest file
// alone.
TEST_F(SmallestStill, SamePictureAndChunksInNoMoreBytes) {
    struct Switches {
        const char *name;
        int32_t interlace, histogram, software;
    };
    for (const Switches &s : {Switches{"hIST and Software", 0, 1, 1}, Switches{"Adam7", 1, 1, 0},
                              Switches{"nothing optional", 0, 0, 0}}) {
        options_for_case = PngWriteOptions{};
        options_for_case.interlace = s.interlace;
        options_for_case.histogram_chunk = s.histogram;
        options_for_case.software_chunk = s.software;
        for (const SmallestCase &c : smallest_cases()) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            const Written plain = write_case(c, 0);
            const Written small = write_case(c, 1);
            ASSERT_EQ(plain.result, PngWriteStatus::written);
            ASSERT_EQ(small.result, PngWriteStatus::written);
            // The last argument asks for the exact comparison, in which a transparent pixel must
            // keep its colour too; whole frames are compared without it.
            EXPECT_EQ(png_compare::smallest_differences(plain.bytes, small.bytes, true), "");
            EXPECT_EQ(pngcheck(small.bytes, "smallest"), 0);
            // Equal sizes pass, since the default file may already be as small as it can be.
            EXPECT_LE(small.bytes.size(), plain.bytes.size());
            const png_reader::PngImage png = png_reader::read_png(small.bytes);
            EXPECT_EQ(png.interlace, s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE);
            if (c.colour_type != 0) {
                EXPECT_EQ(png.colour_type, c.colour_type);
            }
            if (c.bit_depth != 0) {
                EXPECT_EQ(png.bit_depth, c.bit_depth);
            }
            if (c.palette != 0) {
                EXPECT_EQ(png.palette.size(), c.palette);
            }
            // A tRNS chunk may be shorter than the palette, and the entries it leaves out are
            // opaque. With the transparent entry first, a single zero byte is enough. Gray and RGB
            // images mark a key colour instead, so the check is for palettes only.
            if (c.frame.transparent >= 0 && png.colour_type == PNG_COLOR_TYPE_PALETTE) {
                EXPECT_EQ(png.trns_alpha, std::vector<uint8_t>{0}) << "the transparent entry first";
            }
        }
    }
}

// A stream that fails fails the file in the smallest mode too, with the system's reason.
TEST_F(SmallestStill, AFailedWriteIsReported) {
    const SmallestCase c{"noise", noise(40, 40, 9, 1)};
    options_for_case.histogram_chunk = 1;
    // This write succeeds and gives the full length, from which the last limit below is taken.
    const Written whole = write_case(c, 1);
    ASSERT_EQ(whole.result, PngWriteStatus::written);
    // No room at all; 20 bytes, which end inside IHDR (the signature and that chunk take 8 + 25 =
    // 33); and all but the last byte, so that only the end of IEND is lost.
    for (size_t limit : {size_t(0), size_t(20), whole.bytes.size() - 1}) {
        SCOPED_TRACE(limit);
        SetUp();
        options.smallest = 1;
        options.histogram_chunk = 1;
        GifBlock *image = add_image(c.frame);
        // One byte more than the limit, so that the vector has storage even at a limit of 0. The
        // stream is told only of the limit.
        std::vector<char> room(limit + 1);
        FILE *full = fmemopen(room.data(), limit, "wb");
        ASSERT_NE(full, nullptr);
        // Without a buffer the failure shows at the write itself. With one, the last bytes could
        // wait until fclose, after the result was already returned.
        setvbuf(full, nullptr, _IONBF, 0);
        const PngWriteResult result = write_png_image(file.screen, file.block_head.next, image, options, full, 1);
        std::fclose(full);
        EXPECT_EQ(result.status, PngWriteStatus::stream_failed);
        EXPECT_NE(result.error, 0);
    }
}

// ---- the corpus ------------------------------------------------------------------------------------

namespace corpus_check {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each image of gif with pixels as the converter stores it (the blocks from the image before it on,
// the last image with every block after it), written with options.
std::vector<std::vector<uint8_t>> stored_images(const std::vector<uint8_t> &gif, const PngWriteOptions &options) {
    ReadOptions read;
    // Damaged files are read as far as they go, so the images recovered from them are compared
    // too.
    read.recover_damaged = 1;
    GifFile file(read);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    const ReadResult result = read_gif(file, in);
    std::fclose(in);
    std::vector<std::vector<uint8_t>> images;
    if (!result.usable) return images;
    // The last image is found beforehand because its write must be told to take the blocks that
    // follow it.
    GifBlock *last_image = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next)
        if (block->type == kGifImage) last_image = block;
    // The first block since the previous image, or null when a group has just ended. For comment,
    // image, comment, image, the groups start at the two comments; an image straight after another
    // starts its own group.
    GifBlock *group_start = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (group_start == nullptr) group_start = block;
        if (block->type != kGifImage) continue;
        GifBlock *start = group_start;
        // The group ends before the test for an empty image, so the blocks of a skipped image do
        // not pass to the next one.
        group_start = nullptr;
        if (block->image == nullptr || block->image->width == 0 || block->image->height == 0) continue;
        char *buffer = nullptr;
        size_t size = 0;
        FILE *out = open_memstream(&buffer, &size);
        const PngWriteStatus status =
            write_png_image(file.screen, start, block, options, out, block == last_image ? 1 : 0).status;
        // open_memstream sets buffer and size reliably only on a flush or close, so the stream is
        // closed before they are read. The buffer is then the caller's to free.
        std::fclose(out);
        // A failed write leaves an empty entry, so that the lists of the two modes still match by
        // position.
        images.emplace_back(status == PngWriteStatus::written ? std::vector<uint8_t>(buffer, buffer + size)
                                                               : std::vector<uint8_t>());
        std::free(buffer);
    }
    return images;
}

}  // namespace corpus_check

// Every image of the corpus as stored, and every whole frame of its animations, written in the
// smallest mode: the default file's picture (a transparent pixel of an image keeps its colour; one
// of a frame only its transparency) and chunks, in no more bytes, and pngcheck finds no fault. GIFs
// of up to 100 KB, 10 KB under the sanitizers (the large animations take most of the mode's time;
// VANTOREL_SMALLEST_CORPUS_LIMIT sets the limit in bytes, 0 for none). Converted on every processor.
TEST(SmallestCorpus, EveryImageAndFrameKeepsItsPictureAndChunks) {
    SKIP_WITHOUT_CORPUS();
    namespace fs = std::filesystem;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr uintmax_t kDefaultLimit = 10000;
#else
    constexpr uintmax_t kDefaultLimit = 100000;
#endif
    const char *limit_text = std::getenv("VANTOREL_SMALLEST_CORPUS_LIMIT");
    // Text that is not a number is read as 0 and so means no limit.
    const uintmax_t limit = limit_text != nullptr ? std::strtoull(limit_text, nullptr, 10) : kDefaultLimit;
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(corpus_folder()))
        if (entry.is_regular_file() && entry.path().extension() == ".gif" && (limit == 0 || entry.file_size() <= limit))
            files.push_back(entry.path());
    // The order of a directory walk is unspecified; sorting gives the failures the same order on
    // each run.
    std::sort(files.begin(), files.end());
    PngWriteOptions plain;
    plain.histogram_chunk = 1;
    plain.software_chunk = 1;
    PngWriteOptions smallest = plain;
    smallest.smallest = 1;

    // The process id keeps test processes running at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + "vantorel_smallest_corpus_" + std::to_string(getpid());
    fs::create_directories(folder);
    // One slot for each file. A thread writes only to the slot of the file it has claimed, so the
    // strings need no lock, and the vector must not change size while threads run.
    std::vector<std::string> faults(files.size());
    std::atomic<size_t> next{0}, checked{0};
    auto check_some = [&] {
        // fetch_add returns the value before the addition, so no two threads get the same file. A
        // thread stops at its first number past the end.
        for (size_t k; (k = next.fetch_add(1)) < files.size();) {
            const std::vector<uint8_t> gif = corpus_check::file_bytes(files[k]);
            const std::string name = fs::relative(files[k], corpus_folder()).string();
            std::string &why = faults[k];
            // Compares one default file (a) with its smallest counterpart (b). Faults are added to
            // the GIF's own text and asserted after the threads have finished. The smallest file
            // is also saved for the pngcheck run at the end.
            auto hold = [&](const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, bool exact, const std::string &what) {
                if (a.empty() != b.empty()) {
                    why += what + ": written in one mode only; ";
                    return;
                }
                // Both modes failed to write it: they agree, and it is not counted as checked.
                if (a.empty()) return;
                const std::string differences = png_compare::smallest_differences(a, b, exact);
                if (!differences.empty()) why += what + ": " + differences;
                if (b.size() > a.size()) why += what + ": " + std::to_string(b.size()) + " bytes against " + std::to_string(a.size()) + "; ";
                std::string stem = name + "_" + what;
                // Everything but letters and digits becomes an underscore, so a/b.gif and image 1
                // give a_b_gif_image_1 and all files lie in one flat folder. The cast is needed
                // because isalnum is undefined for negative char values.
                for (char &c : stem) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                std::ofstream(folder + "/" + stem + ".png", std::ios::binary)
                    .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
                ++checked;
            };
            const auto images = corpus_check::stored_images(gif, plain), small = corpus_check::stored_images(gif, smallest);
            if (images.size() != small.size()) why += "another number of images; ";
            // Runs to the shorter list: a difference in number is noted above and must not lead to
            // a read past the end.
            for (size_t i = 0; i < images.size() && i < small.size(); ++i) hold(images[i], small[i], true, "image " + std::to_string(i + 1));
            const apng_test::WholeFrames frames = apng_test::whole_frames(gif, plain);
            // A GIF of fewer than two frames is no animation, and its image was compared above.
            // One whose frames the default mode does not write is passed over as well.
            if (frames.status != PngWriteStatus::written || frames.files.size() < 2) continue;
            const apng_test::WholeFrames small_frames = apng_test::whole_frames(gif, smallest);
            if (small_frames.files.size() != frames.files.size()) why += "another number of frames; ";
            for (size_t i = 0; i < frames.files.size() && i < small_frames.files.size(); ++i)
                hold(frames.files[i], small_frames.files[i], false, "frame " + std::to_string(i + 1));
        }
    };
    // The calling thread works too, so 8 processors get 7 threads here. hardware_concurrency may
    // return 0 when the number is unknown; that counts as 1 and leaves the work to the caller
    // alone.
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (std::thread &thread : threads) thread = std::thread(check_some);
    check_some();
    // All threads must be joined before faults is read, as the strings are shared without a lock.
    for (std::thread &thread : threads) thread.join();
    for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(faults[k], "") << files[k];
    // pngcheck over every smallest file at once: it names each file it finds fault with.
    const std::string report = folder + ".txt";
    // Changing into the folder lets the shell expand short names. The report lies beside the
    // folder and is quoted if the check fails.
    const int status = std::system(("cd '" + folder + "' && pngcheck -q *.png > '" + report + "' 2>&1").c_str());
    EXPECT_EQ(status, 0) << std::ifstream(report).rdbuf();
    std::cout << files.size() << " GIF files, " << checked << " images and frames held against the default\n";
    // A failed EXPECT does not leave the test, so the folder and the report are removed in that
    // case too.
    fs::remove_all(folder);
    fs::remove(report);
}

}  // namespace
}  // namespace png_test


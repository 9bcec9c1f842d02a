// Several files decoded at once on different threads, each in a context of its own, give what each
// gives alone.
#include "corpus.h"
#include "gif_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// Everything a read leaves for the converter (the result, the screen, every block), as a hash.
uint64_t read_summary(const Bytes &gif) {
    GifFile file;
    file.options.recover_damaged = 1;
    uint64_t hash = 1469598103934665603u;  // FNV-1a
    auto add = [&hash](const void *bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<const uint8_t *>(bytes)[i]) * 1099511628211u;
    };
    const int32_t result = read_bytes(file, gif);
    add(&result, sizeof result);
    add(&file.screen, sizeof file.screen);
    for (GifBlock *b : list_blocks(file)) {
        add(&b->type, 1);
        add(&b->length, sizeof b->length);
        if (b->length > 0) add(b->data, size_t(b->length));
        if (b->image) add(b->image, sizeof *b->image);
    }
    return hash;
}

// Files of every kind the reader meets, made here: sizes and depths, interlaced and multi-image ones,
// local tables, extensions, damaged and cut-off data.
std::vector<Bytes> made_files() {
    using namespace gif_writer;
    std::vector<Bytes> files;
    for (int k = 0; k < 48; ++k) {
        const int colours = 2 << (k % 8);
        const uint16_t width = uint16_t(7 + 13 * (k % 5)), height = uint16_t(5 + 11 * (k % 4));
        auto pixels = [&](int seed) {
            std::vector<uint8_t> p(size_t(width) * height);
            for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i * (seed + 3) + i / width * seed) % colours);
            return p;
        };
        GifWriter gif;
        gif.header(k % 3 ? "89a" : "87a").screen(width, height, grey_map(colours), uint8_t(k % colours));
        if (k % 4 == 1) gif.netscape_loop(uint16_t(k)).comment(std::string(size_t(k) * 9, 'c'));
        for (int image = 0; image <= k % 3; ++image) {
            GifWriter::Image im;
            im.width = width;
            im.height = height;
            im.interlaced = (k + image) % 2 == 1;
            if (k % 5 == 2) im.local_map = grey_map(colours);
            im.pixels = pixels(k + image);
            im.lzw.clear_every = k % 7 == 3 ? 17 : 0;
            if (k % 6 == 5 && image == k % 3) im.lzw.truncate_at = long(k);  // data that breaks off
            gif.graphic_control(k % 2 ? image % colours : -1, uint16_t(image * 10), image % 4).image(im);
        }
        Bytes bytes = gif.trailer().bytes();
        if (k % 11 == 10) bytes.resize(bytes.size() / 2);  // a file cut short
        files.push_back(std::move(bytes));
    }
    return files;
}

// The made files, and with a corpus (see corpus.h) its smaller files as well.
TEST(Threads, ConcurrentReadsMatchSingleThreadedOnes) {
    std::vector<Bytes> files = made_files();
    if (!corpus_folder().empty()) {
        for (const auto &entry : std::filesystem::recursive_directory_iterator(corpus_folder())) {
            // The large files add time, not cases.
            if (entry.path().extension() != ".gif" || entry.file_size() > 100000) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    std::vector<uint64_t> alone;
    for (const Bytes &f : files) alone.push_back(read_summary(f));

    // Each thread starts at a different file, so different files are decoded at the same moment.
    constexpr size_t kThreads = 3;
    std::vector<std::vector<uint64_t>> together(kThreads, std::vector<uint64_t>(files.size()));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (size_t k = 0; k < files.size(); ++k) {
                const size_t i = (k + t * files.size() / kThreads) % files.size();
                together[t][i] = read_summary(files[i]);
            }
        });
    for (std::thread &th : threads) th.join();
    for (size_t t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(together[t][i], alone[i]) << "thread " << t << " file " << i;
}

}  // namespace

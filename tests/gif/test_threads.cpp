// Several files decoded at once on different threads, each in a context of its own, give what each
// gives alone.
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

TEST(Threads, ConcurrentReadsMatchSingleThreadedOnes) {
    std::vector<Bytes> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(VANTOREL_CORPUS)) {
        // The large files add time, not cases.
        if (entry.path().extension() != ".gif" || entry.file_size() > 100000) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(files.size(), 100u);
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

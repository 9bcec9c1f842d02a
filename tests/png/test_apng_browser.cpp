// A real browser judges the animated PNG writer: headless Chromium shows each GIF and its animated
// PNG, and every frame, every pixel, every duration and the repetition count must agree. The fixture
// table always; the animated files of the corpus when it is present (the undamaged ones must all
// agree; the damaged ones are counted and told). Skipped, with the reason, where no browser can be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "apng_fixtures.h"
#include "browser_oracle.h"
#include "corpus.h"
#include "gif.h"

namespace {

namespace fs = std::filesystem;

struct CorpusFile {
    bool damaged = false;  // the reader, with recovery off, does not read every image
};

// Everything compared in the one browser run of this program.
struct BrowserRun {
    std::string skip;     // why there is no browser
    std::string failure;  // why the browser could not compare
    std::map<std::string, browser_oracle::Verdict> verdicts;
    std::map<std::string, CorpusFile> corpus;  // the corpus's animated files, by their pair names
};

std::vector<uint8_t> file_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Images read by read_gif with recovery on or off, and whether every image the file holds was read.
int32_t read_images(const std::vector<uint8_t> &gif, int32_t recover, bool *whole) {
    ReadOptions options;
    options.recover_damaged = recover;
    GifFile file(options);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    const ReadResult read = read_gif(file, in);
    std::fclose(in);
    const int32_t images = read.usable ? read.images : -1;
    *whole = images >= 0 && read.images_seen == images;
    return images;
}

// One browser run over the fixtures, or over the corpus's animated files.
BrowserRun compare_in_browser(bool fixtures) {
    BrowserRun run;
    const std::string browser = browser_oracle::find_browser();
    if (browser.empty()) {
        run.skip = "no browser: install Debian's chromium (scripts/bootstrap.sh does) or name one in VANTOREL_BROWSER";
        return run;
    }
    PngWriteOptions options;  // the window's defaults: hIST and Software, which change no pixel
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    std::vector<browser_oracle::Pair> pairs;
    if (fixtures) {
        for (const apng_test::Animation &animation : apng_test::animations()) {
            const apng_test::Converted converted = apng_test::convert(animation.gif, options);
            pairs.push_back({animation.name, animation.gif, converted.png});
        }
    }
    const fs::path corpus = corpus_folder();
    if (!fixtures && !corpus.empty()) {
        std::vector<fs::path> files;
        for (const auto &entry : fs::recursive_directory_iterator(corpus))
            if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path &path : files) {
            const std::vector<uint8_t> gif = file_bytes(path);
            // Animated: two or more images with pixels, as the converter decides.
            ReadOptions read;
            read.recover_damaged = 1;
            GifFile file(read);
            FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
            const ReadResult read_result = read_gif(file, in);
            std::fclose(in);
            const int32_t images = read_result.usable ? read_result.images : -1;
            if (images <= 0 || images_with_pixels(file.block_head.next) < 2) continue;
            const apng_test::Converted converted = apng_test::convert(gif, options);
            if (converted.result.status != ApngStatus::written) continue;  // the structural tests see to it
            const std::string name = fs::relative(path, corpus).string();
            bool whole = false;
            const int32_t strict = read_images(gif, 0, &whole);
            run.corpus[name].damaged = strict < 0 || !whole;
            pairs.push_back({name, gif, converted.png});
        }
    }
    std::vector<browser_oracle::Verdict> verdicts;
    if (!browser_oracle::compare(browser, pairs, &verdicts, &run.failure) && run.failure.empty())
        run.failure = "the browser did not compare";
    for (browser_oracle::Verdict &verdict : verdicts) run.verdicts[verdict.name] = verdict;
    return run;
}

std::string problems_of(const browser_oracle::Verdict &verdict) {
    std::string text;
    for (const std::string &problem : verdict.problems) text += "\n  " + problem;
    return text;
}

TEST(BrowserOracle, EveryFixturePlaysAsItsGif) {
    const BrowserRun r = compare_in_browser(true);
    if (!r.skip.empty()) GTEST_SKIP() << r.skip;
    EXPECT_EQ(r.failure, "");
    for (const apng_test::Animation &animation : apng_test::animations()) {
        SCOPED_TRACE(animation.name);
        const auto found = r.verdicts.find(animation.name);
        ASSERT_NE(found, r.verdicts.end()) << "no verdict";
        EXPECT_TRUE(found->second.problems.empty()) << problems_of(found->second);
        EXPECT_EQ(found->second.frames, int64_t(animation.frames));
    }
}

TEST(BrowserOracle, EveryUndamagedCorpusAnimationPlaysAsItsGif) {
    SKIP_WITHOUT_CORPUS();
    const BrowserRun r = compare_in_browser(false);
    if (!r.skip.empty()) GTEST_SKIP() << r.skip;
    EXPECT_EQ(r.failure, "");
    int64_t files = 0, frames = 0, damaged = 0, damaged_alike = 0;
    for (const auto &[name, file] : r.corpus) {
        const auto found = r.verdicts.find(name);
        if (found == r.verdicts.end()) {
            ADD_FAILURE() << name << ": no verdict";
            continue;
        }
        const browser_oracle::Verdict &verdict = found->second;
        if (file.damaged) {
            ++damaged;
            damaged_alike += verdict.problems.empty() ? 1 : 0;
            if (!verdict.problems.empty()) std::cout << "damaged, shown otherwise: " << name << problems_of(verdict) << "\n";
            continue;
        }
        ++files;
        frames += verdict.frames;
        EXPECT_TRUE(verdict.problems.empty()) << name << problems_of(verdict);
    }
    EXPECT_GT(files, 0) << "no undamaged animated file in " << corpus_folder();
    std::cout << files << " undamaged animated files (" << frames << " frames) compared; " << damaged_alike << " of "
              << damaged << " damaged ones shown alike\n";
    testing::Test::RecordProperty("undamaged_files", int(files));
    testing::Test::RecordProperty("frames", int(frames));
    testing::Test::RecordProperty("damaged_alike", std::to_string(damaged_alike) + " of " + std::to_string(damaged));
}

}  // namespace

// Real browsers judge what an animated GIF becomes: headless Chromium and Firefox each show every GIF,
// its animated PNG and its whole frames, and the animated PNG must play as the GIF does (every frame,
// pixel and duration, and the repetition count) and the whole frames must be the GIF's frames (their
// count, sizes and pixels). The fixture table always; the animated files of the corpus when it is
// present (the undamaged ones must all agree; the damaged ones are counted and told). A test is
// skipped, with the reason, where its browser cannot be had.
//
// Where Firefox shows a GIF otherwise than Chromium does (it plays two loop extensions, or one after
// the later images, otherwise, and does not grow the canvas for a first image that reaches past the
// screen), the converter follows Chromium. Such a file passes in Firefox when Firefox shows the
// converter's output as Chromium shows the GIF; the cases are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "apng_fixtures.h"
#include "applications.h"
#include "browser_oracle.h"
#include "corpus.h"
#include "damaged_gifs.h"
#include "gif.h"
#include "gif_writer.h"

namespace {

namespace fs = std::filesystem;
using browser_oracle::Browser;
using browser_oracle::Pair;
using browser_oracle::Verdict;

// The window's defaults: hIST and Software, which change no pixel.
PngWriteOptions default_switches() {
    PngWriteOptions options;
    options.histogram_chunk = 1;
    options.software_chunk = 1;
    return options;
}

std::vector<uint8_t> file_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Images read by read_gif with recovery on or off, and whether every image the file holds was read.
int32_t read_images(const std::vector<uint8_t> &gif, int32_t recover, bool *whole, int64_t *with_pixels = nullptr) {
    ReadOptions options;
    options.recover_damaged = recover;
    GifFile file(options);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    const ReadResult read = read_gif(file, in);
    std::fclose(in);
    const int32_t images = read.usable ? read.images : -1;
    *whole = images >= 0 && read.images_seen == images;
    if (with_pixels != nullptr) *with_pixels = images > 0 ? images_with_pixels(file.block_head.next) : 0;
    return images;
}

// The smallest mode with the window's defaults.
PngWriteOptions smallest_switches() {
    PngWriteOptions options = default_switches();
    options.smallest = 1;
    return options;
}

// The pair of a GIF with its animated PNG and its whole frames (each left out when it could not be
// written: the structural tests see to that), written with switches; the smallest mode's pair is
// named after the GIF with " (smallest)".
Pair pair_of(const std::string &name, const std::vector<uint8_t> &gif, bool animated_png = true,
             const PngWriteOptions &switches = default_switches(), bool whole_frames = true) {
    Pair pair{switches.smallest ? name + " (smallest)" : name, gif, {}, {}};
    if (animated_png) {
        const apng_test::Converted converted = apng_test::convert(gif, switches);
        if (converted.result.status == PngWriteStatus::written) pair.png = converted.png;
    }
    if (whole_frames) {
        const apng_test::WholeFrames frames = apng_test::whole_frames(gif, switches);
        if (frames.status == PngWriteStatus::written) pair.frames = frames.files;
    }
    return pair;
}

// GIFs that only the whole frames are held against: one image, which gives the PNG of the image as
// the GIF stores it (covering the screen, with its transparency).
std::vector<Pair> frames_only_fixtures() {
    const std::vector<gif_writer::Rgb> colours = {{255, 0, 0}, {0, 0, 255}, {9, 9, 9}};
    const std::vector<uint8_t> one = gif_writer::GifWriter()
                                         .header()
                                         .screen(3, 2, colours)
                                         .graphic_control(2)
                                         .image(3, 2, {0, 1, 2, 2, 1, 0})
                                         .trailer()
                                         .bytes();
    return {pair_of("one image", one, false)};
}

// Everything one browser judged in one run, by pair name.
struct BrowserRun {
    std::string skip;     // why there is no browser
    std::string failure;  // why the browser could not compare
    std::map<std::string, Verdict> verdicts;
};

// Why a test that needs browser is skipped without it.
std::string missing(Browser browser) {
    return browser == Browser::firefox
               ? "no Firefox: install Debian's firefox-esr (scripts/bootstrap.sh does) or name one in VANTOREL_FIREFOX"
               : "no browser: install Debian's chromium (scripts/bootstrap.sh does) or name one in VANTOREL_BROWSER";
}

BrowserRun run_in(Browser browser, const std::vector<Pair> &pairs) {
    BrowserRun run;
    const std::string program = browser_oracle::find_browser(browser);
    if (program.empty()) {
        run.skip = missing(browser);
        return run;
    }
    std::vector<Verdict> verdicts;
    if (!browser_oracle::compare(program, pairs, &verdicts, &run.failure, browser) && run.failure.empty())
        run.failure = "the browser did not compare";
    for (Verdict &verdict : verdicts) run.verdicts[verdict.name] = verdict;
    return run;
}

std::vector<Pair> fixture_pairs() {
    std::vector<Pair> pairs;
    for (const apng_test::Animation &animation : apng_test::animations()) {
        pairs.push_back(pair_of(animation.name, animation.gif));
        pairs.push_back(pair_of(animation.name, animation.gif, true, smallest_switches()));
    }
    for (Pair &pair : frames_only_fixtures()) pairs.push_back(std::move(pair));
    return pairs;
}

// The smallest mode's animated PNG of the corpus's GIFs of up to this many bytes is judged too (its
// whole frames are held against the default ones, pixel for pixel, by test_png; the large animations
// take most of the mode's time). Not under the sanitizers, which the fixtures' smallest files meet.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uintmax_t kSmallestUpTo = 0;
#else
constexpr uintmax_t kSmallestUpTo = 100000;
#endif

// The corpus's animated files (two or more images with pixels, as the converter decides), each
// marked damaged when the reader, with recovery off, does not read every image; the smaller ones also
// in the smallest mode. Converted on every processor: the converter's work on the corpus takes longer
// than the browsers'.
std::vector<Pair> corpus_pairs(std::map<std::string, bool> *damaged) {
    const fs::path corpus = corpus_folder();
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Pair> converted(files.size()), smallest(files.size());
    std::vector<char> is_damaged(files.size(), 0);
    // The largest first, so that no thread is left with a large file at the end.
    std::vector<size_t> order(files.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&files](size_t a, size_t b) { return fs::file_size(files[a]) > fs::file_size(files[b]); });
    std::atomic<size_t> next{0};
    auto convert_some = [&] {
        for (size_t at; (at = next.fetch_add(1)) < files.size();) {
            const size_t k = order[at];
            const std::vector<uint8_t> gif = file_bytes(files[k]);
            bool whole = false;
            int64_t with_pixels = 0;
            if (read_images(gif, 1, &whole, &with_pixels) <= 0 || with_pixels < 2) continue;
            converted[k] = pair_of(fs::relative(files[k], corpus).string(), gif);
            if (gif.size() <= kSmallestUpTo)
                smallest[k] = pair_of(converted[k].name, gif, true, smallest_switches(), false);
            is_damaged[k] = read_images(gif, 0, &whole) < 0 || !whole;
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (std::thread &thread : threads) thread = std::thread(convert_some);
    convert_some();
    for (std::thread &thread : threads) thread.join();
    std::vector<Pair> pairs;
    for (size_t k = 0; k < files.size(); ++k) {
        for (Pair *pair : {&converted[k], &smallest[k]}) {
            if (pair->png.empty() && pair->frames.empty()) continue;
            (*damaged)[pair->name] = is_damaged[k] != 0;
            pairs.push_back(std::move(*pair));
        }
    }
    return pairs;
}

std::string lines_of(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += "\n  " + line;
    return text;
}

// Held against the GIF in one browser run: the animated PNG and the whole frames of every pair alike;
// otherwise the problems, as text (empty when alike).
std::string problems_of(const Pair &pair, const Verdict &verdict) {
    std::string text;
    if (!pair.png.empty() && !verdict.problems.empty()) text += "\n animated PNG:" + lines_of(verdict.problems);
    if (!pair.frames.empty() && !verdict.frame_problems.empty()) text += "\n whole frames:" + lines_of(verdict.frame_problems);
    return text;
}

// A view of an animation without its frames' durations: the two browsers give the same durations
// differently (Firefox makes a delay of 0 one of 100 ms, in a GIF and in an animated PNG alike).
std::vector<std::string> without_durations(const std::vector<std::string> &shown) {
    std::vector<std::string> lines;
    for (size_t k = 0; k < shown.size(); ++k) {
        const size_t first = shown[k].find(' '), last = shown[k].rfind(' ');
        lines.push_back(k == 0 || first == last ? shown[k] : shown[k].substr(0, first) + shown[k].substr(last));
    }
    return lines;
}

bool is_duration_problem(const std::string &problem) { return problem.find(": duration GIF ") != std::string::npos; }

// Firefox's problems with a pair that Chromium's view of the GIF explains: Firefox shows the GIF
// otherwise than Chromium (or not at all), and shows the converter's files as Chromium shows the GIF,
// with the durations it gives the GIF's frames itself. Empty when it does not explain them.
std::string explained_by_chromium(const Pair &pair, const Verdict &firefox, const Verdict &chromium) {
    if (chromium.gif_shown.empty() || without_durations(firefox.gif_shown) == without_durations(chromium.gif_shown))
        return "";
    if (!pair.png.empty() && !firefox.problems.empty() &&
        (without_durations(firefox.png_shown) != without_durations(chromium.gif_shown) ||
         std::any_of(firefox.problems.begin(), firefox.problems.end(), is_duration_problem)))
        return "";
    if (!pair.frames.empty() && !firefox.frame_problems.empty() &&
        firefox.frames_shown != browser_oracle::still_lines(chromium.gif_shown))
        return "";
    return pair.name + ": Firefox shows the GIF otherwise:" + lines_of(firefox.problems) + lines_of(firefox.frame_problems);
}

// Where Firefox's view of the converter's files first differs from Chromium's view of the GIF.
std::string differences(const Verdict &firefox, const Verdict &chromium) {
    auto first_difference = [](const char *what, const std::vector<std::string> &mine, const std::vector<std::string> &theirs) {
        for (size_t k = 0; k < std::max(mine.size(), theirs.size()); ++k) {
            const std::string a = k < mine.size() ? mine[k] : "(none)", b = k < theirs.size() ? theirs[k] : "(none)";
            if (a != b) return std::string("\n ") + what + " line " + std::to_string(k + 1) + ": Firefox " + a + ", Chromium's GIF " + b;
        }
        return std::string();
    };
    return first_difference("animated PNG", without_durations(firefox.png_shown), without_durations(chromium.gif_shown)) +
           first_difference("whole frames", firefox.frames_shown, browser_oracle::still_lines(chromium.gif_shown));
}

// The two browsers' runs over the same pairs, side by side on two threads.
struct BothRuns {
    BrowserRun chromium, firefox;
};

BothRuns run_in_both(const std::vector<Pair> &pairs) {
    BothRuns runs;
    std::thread firefox([&] { runs.firefox = run_in(Browser::firefox, pairs); });
    runs.chromium = run_in(Browser::chromium, pairs);
    firefox.join();
    return runs;
}

// Every pair alike in Chromium, and in Firefox alike or explained by Chromium's view; damaged files
// (by name) are only counted and told. Prints what was compared and where Firefox follows Chromium.
// Skipped, with the reason, without Chromium; without Firefox, skipped after Chromium's judgement.
void judge(const std::vector<Pair> &pairs, const std::map<std::string, bool> &damaged, const BothRuns &runs) {
    if (!runs.chromium.skip.empty()) GTEST_SKIP() << runs.chromium.skip;
    EXPECT_EQ(runs.chromium.failure, "") << "Chromium";
    const bool with_firefox = runs.firefox.skip.empty();
    if (with_firefox) {
        EXPECT_EQ(runs.firefox.failure, "") << "Firefox";
    }
    int64_t files = 0, frames = 0, damaged_files = 0, damaged_alike = 0, followed = 0;
    for (const Pair &pair : pairs) {
        const auto seen = runs.chromium.verdicts.find(pair.name);
        if (seen == runs.chromium.verdicts.end()) {
            ADD_FAILURE() << pair.name << ": no verdict from Chromium";
            continue;
        }
        const std::string problems = problems_of(pair, seen->second);
        if (damaged.count(pair.name) != 0 && damaged.at(pair.name)) {
            ++damaged_files;
            damaged_alike += problems.empty() ? 1 : 0;
            if (!problems.empty()) std::cout << "damaged, shown otherwise by Chromium: " << pair.name << problems << "\n";
            continue;
        }
        ++files;
        frames += seen->second.frames;
        EXPECT_TRUE(problems.empty()) << pair.name << " in Chromium" << problems;
        if (!with_firefox) continue;
        const auto shown = runs.firefox.verdicts.find(pair.name);
        if (shown == runs.firefox.verdicts.end()) {
            ADD_FAILURE() << pair.name << ": no verdict from Firefox";
            continue;
        }
        if (problems_of(pair, shown->second).empty()) continue;
        const std::string explained = explained_by_chromium(pair, shown->second, seen->second);
        if (explained.empty()) {
            ADD_FAILURE() << pair.name << " in Firefox" << problems_of(pair, shown->second)
                          << differences(shown->second, seen->second);
        } else {
            ++followed;
            std::cout << "follows Chromium: " << explained << "\n";
        }
    }
    EXPECT_GT(files, 0);
    std::cout << files << " files (" << frames << " frames) compared";
    if (with_firefox) std::cout << ", " << followed << " of them shown otherwise by Firefox and their outputs as Chromium shows them";
    if (damaged_files > 0) std::cout << "; " << damaged_alike << " of " << damaged_files << " damaged ones shown alike by Chromium";
    std::cout << "\n";
    testing::Test::RecordProperty("files", int(files));
    testing::Test::RecordProperty("frames", int(frames));
    if (!with_firefox && !testing::Test::HasFailure()) GTEST_SKIP() << runs.firefox.skip << " (Chromium's judgement passed)";
}

// The fixtures, written by default and in the smallest mode, each with as many frames in Chromium,
// whose view the converter follows, as the table says it has.
TEST(BrowserOracle, EveryFixtureInChromiumAndFirefox) {
    const std::vector<Pair> pairs = fixture_pairs();
    const BothRuns runs = run_in_both(pairs);
    for (const apng_test::Animation &animation : apng_test::animations()) {
        for (const std::string &name : {animation.name, animation.name + " (smallest)"}) {
            const auto found = runs.chromium.verdicts.find(name);
            if (found != runs.chromium.verdicts.end()) {
                EXPECT_EQ(found->second.frames, int64_t(animation.frames)) << name;
            }
        }
    }
    judge(pairs, {}, runs);
}

TEST(BrowserOracle, EveryUndamagedCorpusAnimationInChromiumAndFirefox) {
    SKIP_WITHOUT_CORPUS();
    std::map<std::string, bool> damaged;
    const std::vector<Pair> pairs = corpus_pairs(&damaged);
    judge(pairs, damaged, run_in_both(pairs));
}

// The damaged fixtures (tests/support/damaged_gifs.h) as both browsers show them, against the whole
// frames and the animated PNG (as each browser shows it): every frame both browsers show is there, and
// every pixel they show alike. Where the damage is an index past the colour table, the browsers decode
// on past it (Chromium draws the index black) while the converter breaks the image there: the damaged
// image's rectangle is left out of the count from its frame on. Chromium's ImageDecoder refuses a GIF
// whose first frame is only partly there; an <img> element shows that frame.
TEST(BrowserOracle, DamagedFixturesInChromiumAndFirefox) {
    const std::string chromium = browser_oracle::find_browser(Browser::chromium);
    const std::string firefox = browser_oracle::find_browser(Browser::firefox);
    if (chromium.empty()) GTEST_SKIP() << missing(Browser::chromium);
    if (firefox.empty()) GTEST_SKIP() << missing(Browser::firefox);
    const std::vector<damaged_gifs::Fixture> fixtures = damaged_gifs::damaged_fixtures();
    std::vector<browser_oracle::ShowFile> files;
    std::vector<std::vector<std::vector<uint8_t>>> whole_frames;
    for (const damaged_gifs::Fixture &fixture : fixtures) files.push_back({fixture.name, fixture.gif, "image/gif"});
    for (const damaged_gifs::Fixture &fixture : fixtures) {
        const apng_test::Converted converted = apng_test::convert(fixture.gif, default_switches());
        ASSERT_EQ(converted.result.status, PngWriteStatus::written) << fixture.name;
        files.push_back({fixture.name + " (animated PNG)", converted.png, "image/png"});
        const apng_test::WholeFrames frames = apng_test::whole_frames(fixture.gif, default_switches());
        ASSERT_EQ(frames.status, PngWriteStatus::written) << fixture.name;
        whole_frames.push_back(frames.files);
    }
    std::vector<browser_oracle::Shown> shown[2];
    std::string failure[2];
    std::thread in_firefox([&] { browser_oracle::show(firefox, files, &shown[1], &failure[1], Browser::firefox); });
    browser_oracle::show(chromium, files, &shown[0], &failure[0], Browser::chromium);
    in_firefox.join();
    ASSERT_EQ(failure[0], "") << "Chromium";
    ASSERT_EQ(failure[1], "") << "Firefox";
    const size_t count = fixtures.size();
    for (size_t k = 0; k < count; ++k) {
        const damaged_gifs::Fixture &fixture = fixtures[k];
        SCOPED_TRACE(fixture.name);
        std::cout << fixture.name << ": Chromium " << shown[0][k].frames.size()
                  << (shown[0][k].through_img ? " frame (an <img> element)" : " frames") << ", Firefox "
                  << shown[1][k].frames.size() << (shown[1][k].through_img ? " frame (an <img> element)" : " frames")
                  << "\n";
        for (const browser_oracle::Shown *view :
             {&shown[0][k], &shown[1][k], &shown[0][count + k], &shown[1][count + k]})
            EXPECT_EQ(view->error, "") << view->name;
        if (fixture.image == 1 && fixture.cut) {
            EXPECT_TRUE(shown[0][k].through_img);
        }
        const std::vector<browser_oracle::Picture> gif_in_chromium = browser_oracle::pictures_of(shown[0][k]),
                                                   gif_in_firefox = browser_oracle::pictures_of(shown[1][k]);
        std::function<bool(size_t, int32_t, int32_t)> skip;
        if (fixture.index_past_table) {
            const damaged_gifs::ImageSpan span = damaged_gifs::images_of(fixture.gif).at(size_t(fixture.image - 1));
            skip = [span, &fixture](size_t frame, int32_t x, int32_t y) {
                return int32_t(frame) + 1 >= fixture.image && x >= span.left && x < span.left + span.width &&
                       y >= span.top && y < span.top + span.height;
            };
        }
        const std::pair<const char *, std::vector<browser_oracle::Picture>> ours[] = {
            {"whole frames", browser_oracle::pictures_of(whole_frames[k])},
            {"animated PNG in Chromium", browser_oracle::pictures_of(shown[0][count + k])},
            {"animated PNG in Firefox", browser_oracle::pictures_of(shown[1][count + k])},
        };
        for (const auto &[way, pictures] : ours) {
            const browser_oracle::Held held = browser_oracle::hold(pictures, gif_in_chromium, gif_in_firefox, skip);
            EXPECT_GT(held.both_frames, 0) << way;
            EXPECT_GE(held.our_frames, held.both_frames) << way;
            EXPECT_EQ(held.other_sizes, 0) << way;
            EXPECT_GT(held.shown_alike, 0) << way;
            EXPECT_EQ(held.left_out, 0) << way << ": of " << held.shown_alike << " pixels" << held.first;
        }
    }
}

}  // namespace

// What the user chooses to write, judged by real browsers: headless Chromium and Firefox show each GIF,
// and the frames the converter picks, each cell cut from its sprite sheet (where its JSON says) and
// each frame scaled by 2 must be the frames the browsers show (a scaled pixel: a square of 2 x 2 of
// the GIF's); the animated PNG of a pick, shown by both browsers, must show the frames picked, each as
// long as the frames it stands for (in Chromium, which gives the GIF's delays as they are), and play
// as often as its plays say. The fixture table always, the corpus's undamaged animations of up to
// 100 KB when the corpus is present. Where Firefox shows a GIF otherwise than Chromium, the converter
// follows Chromium (see test_apng_browser.cpp), and the outputs are held against Chromium's view.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "apng_fixtures.h"
#include "applications.h"
#include "browser_oracle.h"
#include "composer.h"
#include "convert.h"
#include "corpus.h"
#include "gif.h"
#include "png_reader.h"

namespace {

namespace fs = std::filesystem;
using browser_oracle::Browser;
using browser_oracle::Picture;

class Quiet : public Reporter {
public:
    void status(Step, int, const std::string &) override {}
    void earlier_outputs(int, const EarlierOutputs &) override {}
};

std::vector<uint8_t> bytes_of(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_bytes(const fs::path &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// The frames picked of every animation: the first, every second from the third on, and the last.
FramePick the_pick() {
    FramePick pick;
    pick.every = 2;
    std::string error;
    EXPECT_TRUE(parse_frame_pick("1,3-,-1", &pick, &error)) << error;
    return pick;
}
constexpr int32_t kPlays = 3;
constexpr int32_t kScale = 2;

// One GIF and what the converter chose to write of it.
struct Chosen {
    std::string name;
    std::vector<uint8_t> gif;
    std::vector<int32_t> delays;       // of every frame, in hundredths
    std::vector<PickedFrame> picked;
    std::vector<size_t> whole_index;   // the frame of each whole frame written
    std::vector<Picture> whole;
    std::vector<size_t> cell_index;    // the frame of each cell of the sheet, as its JSON names it
    std::vector<Picture> cells;
    std::vector<Picture> scaled;       // every frame, scaled
    std::vector<uint8_t> apng;
    std::string failure;               // what went wrong on the converter's side
};

// The frame number in a whole frame's name, x-007.png: 6.
size_t frame_of_name(const std::string &name) {
    const size_t dash = name.rfind('-');
    return size_t(std::stoul(name.substr(dash + 1))) - 1;
}

Picture picture_of(const std::string &path) {
    const png_reader::PngImage png = png_reader::read_png_file(path);
    return png.ok ? Picture{int32_t(png.width), int32_t(png.height), png.colours()} : Picture{};
}

// Converts gif four ways in folder: the picked whole frames, their sheet, every frame scaled, the picked
// animated PNG.
void choose(Chosen &chosen, const fs::path &folder) {
    ReadOptions reading;
    reading.recover_damaged = 1;
    {
        GifFile file(reading);
        FILE *in = fmemopen(chosen.gif.data(), chosen.gif.size(), "rb");
        read_gif(file, in);
        std::fclose(in);
        for (const GifFrame &frame : gif_frames(file.screen, file.block_head.next)) chosen.delays.push_back(frame.delay);
    }
    chosen.picked = picked_frames(the_pick(), chosen.delays.size());
    Quiet quiet;
    OutputRegistry registry;
    const ConversionTarget target{quiet, registry};
    ConversionOptions options;
    options.read.recover_damaged = 1;
    const char *ways[] = {"frames", "sheet", "scaled", "apng"};
    for (const char *way : ways) {
        fs::create_directories(folder / way);
        const std::string source = (folder / way / "x.gif").string();
        put_bytes(source, chosen.gif);
        ConversionOptions o = options;
        const std::string w = way;
        o.pick = w == "scaled" ? FramePick{} : the_pick();
        o.animated = w == "sheet" ? AnimatedGif::sprite_sheet : w == "apng" ? AnimatedGif::animated_png : AnimatedGif::whole_frames;
        o.scale = w == "scaled" ? kScale : 1;
        o.write.plays = kPlays;
        const FileResult result = convert_file(source.c_str(), o, target);
        if (result.outcome != FileOutcome::converted) chosen.failure += w + ": " + failure_text(result.reason) + "; ";
    }
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder / "frames")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        if (name == "x.gif") continue;
        chosen.whole_index.push_back(frame_of_name(name));
        chosen.whole.push_back(picture_of((folder / "frames" / name).string()));
    }
    for (size_t k = 0; k < chosen.delays.size(); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "x-%03zu.png", k + 1);
        if (chosen.delays.size() >= 1000) std::snprintf(name, sizeof name, "x-%04zu.png", k + 1);
        chosen.scaled.push_back(picture_of((folder / "scaled" / name).string()));
    }
    const Picture sheet = picture_of((folder / "sheet" / "x-sheet.png").string());
    const std::vector<uint8_t> text = bytes_of(folder / "sheet" / "x-sheet.json");
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.contains("frames")) chosen.failure += "x-sheet.json: no JSON document with frames; ";
    for (const nlohmann::json &cell : json.is_discarded() ? nlohmann::json::array() : json.value("frames", nlohmann::json::array())) {
        const nlohmann::json &r = cell.at("frame");
        const int32_t x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
        Picture cut{w, h, {}};
        if (x < 0 || y < 0 || x + w > sheet.width || y + h > sheet.height) {
            chosen.failure += "a cell outside the sheet; ";
            continue;
        }
        for (int32_t v = 0; v < h; ++v)
            for (int32_t u = 0; u < w; ++u) cut.pixels.push_back(sheet.pixels[size_t(y + v) * size_t(sheet.width) + size_t(x + u)]);
        chosen.cell_index.push_back(frame_of_name(cell.at("filename")));
        chosen.cells.push_back(std::move(cut));
    }
    chosen.apng = bytes_of(folder / "apng" / "x.png");
}

// Empty when ours is the picture shown (scaled by factor), else where it is not.
std::string unlike(const Picture &ours, const Picture &shown, int32_t factor = 1) {
    if (ours.width != shown.width * factor || ours.height != shown.height * factor)
        return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + ", shown " +
               std::to_string(shown.width) + "x" + std::to_string(shown.height);
    for (int32_t y = 0; y < ours.height; ++y)
        for (int32_t x = 0; x < ours.width; ++x) {
            const uint32_t a = ours.pixels[size_t(y) * size_t(ours.width) + size_t(x)];
            const uint32_t b = shown.pixels[size_t(y / factor) * size_t(shown.width) + size_t(x / factor)];
            if (a != b) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %08x, shown %08x", x, y, a, b);
                return text;
            }
        }
    return "";
}

bool alike(const std::vector<Picture> &a, const std::vector<Picture> &b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!unlike(a[k], b[k]).empty()) return false;
    return true;
}

// The converter's choices of chosen against the frames shown (a view of the GIF).
void hold(const Chosen &chosen, const std::vector<Picture> &shown, const char *view) {
    SCOPED_TRACE(chosen.name + " against " + view);
    ASSERT_EQ(chosen.delays.size(), shown.size()) << "frames";
    ASSERT_EQ(chosen.whole.size(), chosen.picked.size());
    ASSERT_EQ(chosen.cells.size(), chosen.picked.size());
    for (size_t k = 0; k < chosen.picked.size(); ++k) {
        EXPECT_EQ(chosen.whole_index[k], chosen.picked[k].index);
        EXPECT_EQ(chosen.cell_index[k], chosen.picked[k].index);
        EXPECT_EQ(unlike(chosen.whole[k], shown[chosen.whole_index[k]]), "") << "whole frame " << chosen.whole_index[k] + 1;
        EXPECT_EQ(unlike(chosen.cells[k], shown[chosen.cell_index[k]]), "") << "sheet cell of frame " << chosen.cell_index[k] + 1;
    }
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(unlike(chosen.scaled[k], shown[k], kScale), "") << "scaled frame " << k + 1;
}

// The animated PNG of the pick as a browser shows it, against Chromium's frames of the GIF.
void hold_animation(const Chosen &chosen, const browser_oracle::Shown &png, const std::vector<Picture> &gif,
                    bool durations) {
    SCOPED_TRACE(png.name);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.repetitions, std::to_string(kPlays - 1)) << "plays " << kPlays;
    const std::vector<Picture> frames = browser_oracle::pictures_of(png);
    ASSERT_EQ(frames.size(), chosen.picked.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        const PickedFrame &picked = chosen.picked[k];
        EXPECT_EQ(unlike(frames[k], gif[picked.index]), "") << "frame " << k + 1 << " (the GIF's " << picked.index + 1 << ")";
        if (!durations) continue;
        int64_t length = 0;
        for (size_t j = picked.index; j < picked.index + picked.span; ++j) length += chosen.delays[j];
        EXPECT_EQ(png.frames[k].duration, double(length * 10000)) << "frame " << k + 1 << ", in microseconds";
    }
}

std::vector<Chosen> chosen_of(std::vector<Chosen> gifs) {
    char pattern[] = "/tmp/vantorel-choices-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return {};
    const fs::path root = pattern;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < gifs.size();) choose(gifs[k], root / std::to_string(k));
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (std::thread &thread : threads) thread = std::thread(work);
    work();
    for (std::thread &thread : threads) thread.join();
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return gifs;
}

// Images read with recovery off, and whether every image was read and two or more have pixels.
bool whole_animation(const std::vector<uint8_t> &gif) {
    GifFile file;
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    const ReadResult read = read_gif(file, in);
    std::fclose(in);
    return read.usable && read.images == read.images_seen && read.end == ReadEnd::trailer &&
           images_with_pixels(file.block_head.next) >= 2;
}

void judge(const std::vector<Chosen> &chosen) {
    const std::string chromium = browser_oracle::find_browser(Browser::chromium);
    const std::string firefox = browser_oracle::find_browser(Browser::firefox);
    if (chromium.empty()) GTEST_SKIP() << "no browser: install Debian's chromium (scripts/bootstrap.sh does)";
    std::vector<browser_oracle::ShowFile> files;
    for (const Chosen &c : chosen) files.push_back({c.name, c.gif, "image/gif"});
    for (const Chosen &c : chosen) files.push_back({c.name + " (picked, animated PNG)", c.apng, "image/png"});
    std::vector<browser_oracle::Shown> shown[2];
    std::string failure[2];
    std::thread in_firefox([&] {
        if (!firefox.empty()) browser_oracle::show(firefox, files, &shown[1], &failure[1], Browser::firefox);
    });
    browser_oracle::show(chromium, files, &shown[0], &failure[0], Browser::chromium);
    in_firefox.join();
    ASSERT_EQ(failure[0], "") << "Chromium";
    ASSERT_EQ(failure[1], "") << "Firefox";
    const size_t count = chosen.size();
    int64_t frames = 0, firefox_alike = 0;
    for (size_t k = 0; k < count; ++k) {
        const Chosen &c = chosen[k];
        EXPECT_EQ(c.failure, "") << c.name;
        ASSERT_EQ(shown[0][k].error, "") << c.name << " in Chromium";
        const std::vector<Picture> gif = browser_oracle::pictures_of(shown[0][k]);
        frames += int64_t(gif.size());
        hold(c, gif, "Chromium");
        hold_animation(c, shown[0][count + k], gif, true);
        if (firefox.empty()) continue;
        // Where Firefox shows the GIF as Chromium does, the outputs are held against its view too.
        if (alike(browser_oracle::pictures_of(shown[1][k]), gif)) {
            ++firefox_alike;
            hold(c, browser_oracle::pictures_of(shown[1][k]), "Firefox");
        }
        hold_animation(c, shown[1][count + k], gif, false);
    }
    std::cout << count << " GIFs (" << frames << " frames): picked frames, sheet cells, scaled frames and the picked "
              << "animated PNG held against Chromium";
    if (!firefox.empty()) std::cout << ", " << firefox_alike << " of them against Firefox's view too";
    std::cout << "\n";
    if (firefox.empty() && !testing::Test::HasFailure())
        GTEST_SKIP() << "no Firefox: install Debian's firefox-esr (Chromium's judgement passed)";
}

TEST(BrowserOracle, ChosenFramesOfEveryFixtureInChromiumAndFirefox) {
    std::vector<Chosen> gifs;
    for (const apng_test::Animation &animation : apng_test::animations())
        if (whole_animation(animation.gif)) gifs.push_back({animation.name, animation.gif, {}, {}, {}, {}, {}, {}, {}, {}, ""});
    ASSERT_GT(gifs.size(), 10u);
    judge(chosen_of(std::move(gifs)));
}

TEST(BrowserOracle, ChosenFramesOfTheCorpusInChromiumAndFirefox) {
    SKIP_WITHOUT_CORPUS();
    std::vector<Chosen> gifs;
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(corpus_folder()))
        if (entry.is_regular_file() && entry.path().extension() == ".gif" && entry.file_size() <= 100000)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path &file : files) {
        std::vector<uint8_t> gif = bytes_of(file);
        if (whole_animation(gif))
            gifs.push_back({fs::relative(file, corpus_folder()).string(), std::move(gif), {}, {}, {}, {}, {}, {}, {}, {}, ""});
    }
    judge(chosen_of(std::move(gifs)));
}

}  // namespace

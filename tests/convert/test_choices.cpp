// What the user chooses to write: the frames (or images) picked, the sprite sheet with its JSON, the
// pixels scaled, names with a real .png suffix, the GIF's times kept and the animated PNG's plays,
// through the driver, on disk, read back with libpng and an independent JSON reader (nlohmann-json).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "convert.h"
#include "damaged_gifs.h"
#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"

using namespace gif_writer;

namespace {

using Report = RecordingReporter::Report;

// Five frames on a 4 x 3 screen, each of its own colour, with delays of 10 to 50 hundredths and a loop
// count of 2; frame 3 is an image of 2 x 1 at 1, 1 over frame 2 (disposal 1 keeps the canvas), with a
// comment before it.
std::vector<uint8_t> five_frames() {
    const std::vector<Rgb> colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {9, 9, 9}};
    GifWriter gif;
    gif.header().screen(4, 3, colours).netscape_loop(2);
    for (int k = 0; k < 5; ++k) {
        gif.graphic_control(-1, uint16_t(10 * (k + 1)), 1);
        if (k == 2) {
            gif.comment("third");
            gif.image({1, 1, 2, 1, false, {}, {3, 5}, {}});
        } else {
            gif.image(4, 3, std::vector<uint8_t>(12, uint8_t(k + 1)));
        }
    }
    return gif.trailer().bytes();
}
constexpr int64_t kFiveFramesLength = 150;  // hundredths

class Choices : public testing::Test {
protected:
    void SetUp() override {
        folder = fresh_folder();
        source = folder + "/x.gif";
        options.write.histogram_chunk = 1;
        options.write.software_chunk = 1;
        options.read.recover_damaged = 1;
    }
    FileResult convert(const std::string &path, const ConversionOptions &switches, const char *output_base = nullptr) {
        return convert_file(path.c_str(), switches, ConversionTarget{reporter, registry}, output_base);
    }
    FileResult convert() { return convert(source, options); }
    // The names in the folder but the source.
    std::vector<std::string> outputs() const {
        std::vector<std::string> names = folder_names(folder);
        names.erase(std::remove(names.begin(), names.end(), "x.gif"), names.end());
        return names;
    }

    std::string folder, source;
    ConversionOptions options;
    RecordingReporter reporter;
    OutputRegistry registry;
};

FramePick pick_of(const char *list, int64_t every = 1) {
    FramePick pick;
    pick.every = every;
    std::string error;
    if (list != nullptr) {
        EXPECT_TRUE(parse_frame_pick(list, &pick, &error)) << error;
    }
    return pick;
}

uint32_t u32_at(const std::vector<uint8_t> &data, size_t at) {
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
}
uint32_t u16_at(const std::vector<uint8_t> &data, size_t at) { return uint32_t(data[at]) << 8 | data[at + 1]; }

// An animated PNG's frame count and plays (acTL) and each frame's delay in hundredths (fcTL).
struct Animation {
    uint32_t frames = 0, plays = 0;
    std::vector<uint32_t> delays;
    std::vector<std::string> rectangles;  // "WxH+X+Y" of each fcTL
};
Animation animation_of(const std::string &path) {
    Animation animation;
    const png_reader::ChunkWalk walk = png_reader::walk_chunks(read_file(path));
    for (const png_reader::PngChunk &chunk : walk.chunks) {
        if (chunk.type == "acTL") {
            animation.frames = u32_at(chunk.data, 0);
            animation.plays = u32_at(chunk.data, 4);
        } else if (chunk.type == "fcTL") {
            const uint32_t den = u16_at(chunk.data, 22);
            animation.delays.push_back(u16_at(chunk.data, 20) * 100 / (den == 0 ? 100 : den));
            animation.rectangles.push_back(std::to_string(u32_at(chunk.data, 4)) + "x" + std::to_string(u32_at(chunk.data, 8)) +
                                           "+" + std::to_string(u32_at(chunk.data, 12)) + "+" +
                                           std::to_string(u32_at(chunk.data, 16)));
        }
    }
    return animation;
}

// ---- the frames picked ---------------------------------------------------------------------------

TEST_F(Choices, APickChoosesTheOutputsOfEveryWayOfWriting) {
    struct Case {
        AnimatedGif way;
        const char *pick;  // nullptr: every frame
        int64_t every;
        std::vector<std::string> names;
        std::string failure;  // empty: converted
    };
    const std::vector<Case> cases = {
        {AnimatedGif::as_stored, "2,4", 1, {"x.p01", "x.p03"}, ""},
        {AnimatedGif::as_stored, "-1", 1, {"x.p04"}, ""},
        {AnimatedGif::as_stored, "2-", 2, {"x.p01", "x.p03"}, ""},
        {AnimatedGif::as_stored, "6-", 1, {}, "no image with pixels is picked (images in the file: 5)"},
        {AnimatedGif::whole_frames, "1", 1, {"x-001.png"}, ""},
        {AnimatedGif::whole_frames, "-1", 1, {"x-005.png"}, ""},
        {AnimatedGif::whole_frames, nullptr, 2, {"x-001.png", "x-003.png", "x-005.png"}, ""},
        {AnimatedGif::whole_frames, "9", 1, {}, "the frames picked are not in the file (it has 5 frames)"},
        {AnimatedGif::first_frame, "3", 1, {"x-001.png"}, ""},  // the window's choice: its own pick
        {AnimatedGif::animated_png, "2-4", 1, {"x.png"}, ""},
        {AnimatedGif::sprite_sheet, "1,3", 1, {"x-sheet.json", "x-sheet.png"}, ""},
        {AnimatedGif::sprite_sheet, "-9", 1, {}, "the frames picked are not in the file (it has 5 frames)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.way)) + " " + (c.pick != nullptr ? c.pick : "(all)") + " every " +
                     std::to_string(c.every));
        folder = fresh_folder();
        source = folder + "/x.gif";
        write_file(source, five_frames());
        options.animated = c.way;
        options.pick = pick_of(c.pick, c.every);
        const FileResult result = convert();
        EXPECT_EQ(outputs(), c.names);
        EXPECT_EQ(failure_text(result.reason), c.failure);
        EXPECT_EQ(result.outcome, c.failure.empty() ? FileOutcome::converted : FileOutcome::not_readable);
        EXPECT_EQ(result.written, c.way == AnimatedGif::sprite_sheet ? int64_t(c.names.size()) / 2 : int64_t(c.names.size()))
            << "a sheet's JSON is no PNG file";
        std::string report;
        std::vector<std::string> pngs;
        for (const std::string &name : c.names)
            if (name.size() > 4 && name.compare(name.size() - 5, 5, ".json") != 0) pngs.push_back(folder + "/" + name);
        if (!pngs.empty()) {
            EXPECT_TRUE(pngcheck_ok(pngs, &report)) << report;
        }
    }
}

// The picked whole frames are those of the whole animation, and each keeps its metadata.
TEST_F(Choices, PickedFramesAreTheFramesOfTheWholeAnimation) {
    write_file(source, five_frames());
    options.animated = AnimatedGif::whole_frames;
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    std::map<std::string, std::vector<uint8_t>> all;
    for (const std::string &name : outputs()) all[name] = read_file(folder + "/" + name);
    ASSERT_EQ(all.size(), 5u);

    options.pick = pick_of("3,5");
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"x-003.png", "x-005.png"}));
    for (const std::string &name : outputs()) EXPECT_EQ(read_file(folder + "/" + name), all[name]) << name;
    // The frames left out were this source's outputs: they go, as an earlier conversion's.
    const std::vector<Report> reports = reporter.reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        Report(89, "Removed 3 outputs of an earlier conversion of " + source + ": " + folder +
                                       "/x-001.png to " + folder + "/x-004.png")),
              reports.end());
}

// A range keeps its frames' delays; with a step each frame lasts as long as the frames it stands for,
// so the animation keeps its length. The loop count is the GIF's unless the plays are given.
TEST_F(Choices, TheAnimatedPngOfAPickKeepsItsTimeAndItsPlays) {
    struct Case {
        const char *pick;
        int64_t every;
        int32_t plays;  // -1: the GIF's
        std::vector<uint32_t> delays;
        uint32_t want_plays;
    };
    const Case cases[] = {
        {nullptr, 1, -1, {10, 20, 30, 40, 50}, 3},  // a loop count of 2 plays three times
        {"2-4", 1, -1, {20, 30, 40}, 3},
        {nullptr, 2, 0, {30, 70, 50}, 0},
        {"1,-1", 1, 1, {10, 50}, 1},
        {"1-", 3, 7, {60, 90}, 7},
    };
    write_file(source, five_frames());
    options.animated = AnimatedGif::animated_png;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pick != nullptr ? c.pick : "(all)") + " every " + std::to_string(c.every));
        options.pick = pick_of(c.pick, c.every);
        options.write.plays = c.plays;
        ASSERT_EQ(convert().outcome, FileOutcome::converted);
        const Animation animation = animation_of(folder + "/x.png");
        EXPECT_EQ(animation.frames, c.delays.size());
        EXPECT_EQ(animation.delays, c.delays);
        EXPECT_EQ(animation.plays, c.want_plays);
        uint32_t length = 0;
        for (uint32_t delay : animation.delays) length += delay;
        if (c.every > 1) {
            EXPECT_EQ(length, kFiveFramesLength);
        }
        EXPECT_TRUE(png_reader::read_png_file(folder + "/x.png").ok);
    }
}

// A still GIF is its own first frame; as stored a pick counts all images, those without pixels too.
TEST_F(Choices, AStillGifGivesItsOnePngWhenItsImageIsPicked) {
    write_file(source, gif_of_sizes({{0, 2}, {2, 2}}));
    options.animated = AnimatedGif::first_frame;
    EXPECT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), std::vector<std::string>{"x.p01"});
    options.animated = AnimatedGif::whole_frames;
    options.pick = pick_of("1");
    const FileResult result = convert();
    EXPECT_EQ(failure_text(result.reason), "no image with pixels is picked (images in the file: 2)");
    options.pick = pick_of("-1");
    EXPECT_EQ(convert().outcome, FileOutcome::converted);
}

// A pick whose frames all come before the rest reads no more of the file than it needs: the images after
// them are passed over undecoded, so neither their damage nor the budget's refusal of them reach the
// conversion, and nothing else changes.
TEST_F(Choices, APickReadsOnlyTheImagesItNeeds) {
    GifWriter gif;
    gif.header().screen(4, 3, {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {9, 9, 9}});
    gif.graphic_control(-1, 10).image(4, 3, std::vector<uint8_t>(12, 1));
    gif.graphic_control(-1, 20).image(4, 3, std::vector<uint8_t>(12, 2));
    gif.graphic_control(-1, 30).image(200, 200, std::vector<uint8_t>(40000, 3));  // past the budget below
    gif.descriptor(0, 0, 4, 3).image_codes(2, {4, 7, 7, 7, 5});                   // codes beyond the table
    write_file(source, gif.trailer().bytes());
    options.read.pixel_budget = 1000;

    // Every frame: the budget refuses image 3, and image 4 is damaged.
    options.animated = AnimatedGif::whole_frames;
    FileResult result = convert();
    EXPECT_EQ(result.outcome, FileOutcome::output_failed) << failure_text(result.reason);

    struct Case {
        AnimatedGif way;
        const char *pick;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {AnimatedGif::whole_frames, "1-2", {"x-001.png", "x-002.png"}},
        {AnimatedGif::first_frame, nullptr, {"x-001.png"}},
        {AnimatedGif::as_stored, "2", {"x.p01"}},
        {AnimatedGif::animated_png, "1,2", {"x.png"}},
        {AnimatedGif::sprite_sheet, "2,1", {"x-sheet.json", "x-sheet.png"}},
    };
    std::vector<uint8_t> second;  // the second frame of the pick
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.way));
        folder = fresh_folder();
        source = folder + "/x.gif";
        write_file(source, gif.bytes());
        options.animated = c.way;
        options.pick = pick_of(c.pick);
        result = convert();
        EXPECT_EQ(result.outcome, FileOutcome::converted) << failure_text(result.reason);
        EXPECT_EQ(outputs(), c.names);
        if (second.empty()) second = read_file(folder + "/x-002.png");
    }
    // The frames are those of the whole reading.
    options.read.pixel_budget = kDefaultPixelBudget;
    options.animated = AnimatedGif::whole_frames;
    options.pick = FramePick{};
    folder = fresh_folder();
    source = folder + "/x.gif";
    write_file(source, gif.bytes());
    EXPECT_EQ(convert().outcome, FileOutcome::recovered);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(read_file(folder + "/x-002.png"), second);
}

// A GIF stored under the name of its own output is replaced only by outputs that hold all it holds.
TEST_F(Choices, APickNeverReplacesTheGifItLeavesPartOf) {
    const std::string self = folder + "/x.png";
    write_file(self, gif_of_images(3));
    options.pick = pick_of("1");
    const FileResult result = convert(self, options);
    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(failure_text(result.reason),
              "the GIF stored as " + self + " was not replaced by its output: the frames picked leave the rest of it out");
    EXPECT_EQ(read_file(self), gif_of_images(3));
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"x.png"});
    // A pick of every image holds it all.
    options.pick = pick_of("1-");
    EXPECT_EQ(convert(self, options).outcome, FileOutcome::converted);
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.p01", "x.p02", "x.png"}));
    EXPECT_TRUE(png_reader::read_png_file(self).ok);
}

// ---- the sprite sheet ----------------------------------------------------------------------------

// An animation of count frames of w x h on its screen, frame k all of colour k % 7 + 1.
std::vector<uint8_t> frames_of_size(int count, uint16_t w, uint16_t h) {
    std::vector<Rgb> colours = {{0, 0, 0}};
    for (int k = 1; k < 8; ++k) colours.push_back({uint8_t(30 * k), uint8_t(255 - 20 * k), uint8_t(k * k)});
    GifWriter gif;
    gif.header().screen(w, h, colours);
    for (int k = 0; k < count; ++k) {
        gif.graphic_control(k % 3 == 0 ? 0 : -1, uint16_t(k + 3));
        std::vector<uint8_t> pixels(size_t(w) * h, uint8_t(k % 7 + 1));
        pixels[0] = 0;  // a transparent corner in every third frame
        gif.image(w, h, pixels);
    }
    return gif.trailer().bytes();
}

// The sheet's JSON parsed, its rectangles held against the sheet and each cell, cut from the sheet,
// against the whole frame it stands for.
TEST_F(Choices, TheSheetHoldsEachFrameWhereItsJsonSays) {
    struct Case {
        int frames;
        uint16_t width, height;
        int32_t columns;
        int64_t every;
        int want_columns, want_rows;
    };
    const Case cases[] = {
        {5, 4, 3, 0, 1, 2, 3},    // near square: 8 x 9, where three columns make 12 x 6
        {5, 4, 3, 3, 1, 3, 2},
        {4, 8, 2, 0, 1, 1, 4},    // near square in pixels: 8 x 8, where two columns make 16 x 4
        {7, 2, 2, 0, 3, 2, 2},    // three frames picked, each standing for three
        {3, 3, 3, 10, 1, 3, 1},   // more columns than frames: one row
        {2, 1, 9, 0, 1, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     ", columns " + std::to_string(c.columns) + ", every " + std::to_string(c.every));
        folder = fresh_folder();
        source = folder + "/x.gif";
        write_file(source, frames_of_size(c.frames, c.width, c.height));
        options.pick = pick_of(nullptr, c.every);
        options.animated = AnimatedGif::whole_frames;
        ASSERT_EQ(convert().outcome, FileOutcome::converted);
        options.animated = AnimatedGif::sprite_sheet;
        options.sheet_columns = c.columns;
        // The sheet's conversion removes the frames (an earlier conversion's outputs): read them first.
        std::map<std::string, png_reader::PngImage> frames;
        for (const std::string &name : outputs()) frames[name] = png_reader::read_png_file(folder + "/" + name);
        ASSERT_EQ(convert().outcome, FileOutcome::converted);
        EXPECT_EQ(outputs(), (std::vector<std::string>{"x-sheet.json", "x-sheet.png"}));

        const png_reader::PngImage sheet = png_reader::read_png_file(folder + "/x-sheet.png");
        ASSERT_TRUE(sheet.ok) << sheet.error;
        EXPECT_EQ(sheet.width, uint32_t(c.want_columns * c.width));
        EXPECT_EQ(sheet.height, uint32_t(c.want_rows * c.height));
        const std::vector<uint8_t> text = read_file(folder + "/x-sheet.json");
        const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << "x-sheet.json is no JSON document";
        EXPECT_EQ(json.at("meta").at("image"), "x-sheet.png");
        EXPECT_EQ(json.at("meta").at("size").at("w"), sheet.width);
        EXPECT_EQ(json.at("meta").at("size").at("h"), sheet.height);
        const nlohmann::json &cells = json.at("frames");
        ASSERT_TRUE(cells.is_array());
        ASSERT_EQ(cells.size(), frames.size());
        const std::vector<uint32_t> colours = sheet.colours();
        double length = 0;
        for (const nlohmann::json &cell : cells) {
            const std::string name = cell.at("filename");
            SCOPED_TRACE(name);
            ASSERT_EQ(frames.count(name), 1u);
            const nlohmann::json &r = cell.at("frame");
            const int x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= int(sheet.width) && y + h <= int(sheet.height)) << "inside the sheet";
            EXPECT_EQ(cell.at("sourceSize").at("w"), w);
            EXPECT_FALSE(cell.at("rotated").get<bool>());
            length += cell.at("duration").get<double>();
            const std::vector<uint32_t> frame = frames[name].colours();
            for (int v = 0; v < h; ++v)
                for (int u = 0; u < w; ++u)
                    ASSERT_EQ(colours[size_t(y + v) * sheet.width + size_t(x + u)], frame[size_t(v) * size_t(w) + size_t(u)])
                        << "at " << u << "," << v;
        }
        double animation = 0;
        for (int k = 0; k < c.frames; ++k) animation += 10.0 * (k + 3);
        EXPECT_EQ(length, animation) << "the durations add up to the animation's length, in ms";
        options.pick = FramePick{};
        options.sheet_columns = 0;
    }
}

// The JSON goes where the sheet goes and is guarded like every output.
TEST_F(Choices, TheSheetsJsonIsAnOutputLikeThePngFiles) {
    write_file(source, five_frames());
    options.animated = AnimatedGif::sprite_sheet;

    ConversionOptions dry = options;
    dry.dry_run = 1;
    ASSERT_EQ(convert(source, dry).outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), std::vector<std::string>{});
    std::vector<Report> reports = reporter.reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report(70, "Would write " + folder + "/x-sheet.json")),
              reports.end());

    // Into another folder, as -o puts it.
    const std::string elsewhere = folder + "/out";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0777), 0);
    ASSERT_EQ(convert(source, options, (elsewhere + "/x.gif").c_str()).outcome, FileOutcome::converted);
    EXPECT_EQ(folder_names(elsewhere), (std::vector<std::string>{"x-sheet.json", "x-sheet.png"}));
    ASSERT_EQ(std::system(("rm -r " + shell_quote(elsewhere)).c_str()), 0);

    // An existing JSON skips the file with -n.
    write_file(folder + "/x-sheet.json", {'{', '}'});
    ConversionOptions keep = options;
    keep.no_clobber = 1;
    EXPECT_EQ(convert(source, keep).outcome, FileOutcome::skipped);
    EXPECT_EQ(outputs(), std::vector<std::string>{"x-sheet.json"});

    // Written, then replaced by the images as stored: both go as an earlier conversion's outputs.
    ASSERT_EQ(std::remove((folder + "/x-sheet.json").c_str()), 0);
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"x-sheet.json", "x-sheet.png"}));
    options.animated = AnimatedGif::as_stored;
    reporter.clear();
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"x.p01", "x.p02", "x.p03", "x.p04", "x.png"}));
    reports = reporter.reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        Report(89, "Removed 2 outputs of an earlier conversion of " + source + ": " + folder +
                                       "/x-sheet.png and " + folder + "/x-sheet.json")),
              reports.end());
}

// A sheet that cannot be written leaves no JSON that describes it.
TEST_F(Choices, NoJsonWithoutItsSheet) {
    std::vector<Rgb> colours;
    for (int k = 0; k < 256; ++k) colours.push_back({uint8_t(k), uint8_t(k * 7), uint8_t(k * 13)});
    write_file(source, GifWriter()
                           .header()
                           .screen(64, 64, colours)
                           .image(64, 64, noisy_image_pixels())
                           .image(64, 64, noisy_image_pixels())
                           .trailer()
                           .bytes());
    options.animated = AnimatedGif::sprite_sheet;
    {
        const FileSizeLimit limit(4000);  // the sheet is larger, the JSON smaller
        const FileResult result = convert();
        EXPECT_EQ(result.outcome, FileOutcome::output_failed);
        EXPECT_EQ(failure_text(result.reason), "cannot write " + folder + "/x-sheet.png: File too large");
    }
    EXPECT_EQ(outputs(), std::vector<std::string>{}) << "no JSON and no temporary";

    // Past the budget (here the 64 MiB that the writers may hold beside a small pixel budget): refused
    // from its size before anything is made.
    write_file(source, GifWriter().header().screen(2000, 2000, colours).image(2, 2, {1, 2, 3, 4}).image(2, 2, {4, 3, 2, 1}).trailer().bytes());
    options.read.pixel_budget = 1000;
    const FileResult result = convert();
    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(failure_text(result.reason), "the sprite sheet " + folder +
                                               "/x-sheet.png (2000 x 4000 pixels) would take the file past the pixel budget");
    EXPECT_EQ(outputs(), std::vector<std::string>{});
}

// ---- scaled pixels -------------------------------------------------------------------------------

// Each pixel of small (its pixels read as colours) is the big's square of factor x factor.
void expect_scaled(const png_reader::PngImage &small, const png_reader::PngImage &big, uint32_t factor) {
    ASSERT_TRUE(small.ok && big.ok) << small.error << big.error;
    ASSERT_EQ(big.width, small.width * factor);
    ASSERT_EQ(big.height, small.height * factor);
    const std::vector<uint32_t> a = small.colours(), b = big.colours();
    for (uint32_t y = 0; y < big.height; ++y)
        for (uint32_t x = 0; x < big.width; ++x)
            ASSERT_EQ(b[size_t(y) * big.width + x], a[size_t(y / factor) * small.width + x / factor]) << x << "," << y;
}

// Two images: one of 3 x 5 at 2, 1 (oFFs), interlaced, with a transparent index; one of 4 x 4.
std::vector<uint8_t> offset_interlaced() {
    const std::vector<Rgb> colours = {{0, 0, 0}, {200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
    const std::vector<uint8_t> rows = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    GifWriter gif;
    gif.header().screen(6, 6, colours, 2, 17).graphic_control(0, 5);
    gif.image({2, 1, 3, 5, true, {}, interlace(rows, 3, 5), {}});
    gif.graphic_control(-1, 7, 2).image({1, 1, 4, 4, false, {}, std::vector<uint8_t>(16, 3), {}});
    return gif.trailer().bytes();
}

TEST_F(Choices, ScaledOutputsAreTheirPixelsInSquares) {
    // Where the data of a damaged image breaks off, the frames show what lies under it, in squares too.
    const damaged_gifs::Bytes whole = frames_of_size(3, 5, 4), interlaced = offset_interlaced();
    const std::vector<damaged_gifs::ImageSpan> spans = damaged_gifs::images_of(whole),
                                               interlaced_spans = damaged_gifs::images_of(interlaced);
    ASSERT_EQ(spans.size(), 3u);
    ASSERT_EQ(interlaced_spans.size(), 2u);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> gifs = {
        {"offsets and interlace", interlaced},
        {"cut in its last image", damaged_gifs::cut(whole, spans[2].data + 4)},
        {"cut in its interlaced image", damaged_gifs::cut(interlaced, interlaced_spans[0].data + 4)},
    };
    for (const auto &[what, gif] : gifs) {
        for (AnimatedGif way : {AnimatedGif::as_stored, AnimatedGif::whole_frames, AnimatedGif::animated_png}) {
            for (int32_t factor : {2, 3}) {
                SCOPED_TRACE(what + ", way " + std::to_string(int(way)) + ", scale " + std::to_string(factor));
                const std::string one = fresh_folder(), scaled = one + "/scaled";
                ASSERT_EQ(mkdir(scaled.c_str(), 0777), 0);
                write_file(one + "/x.gif", gif);
                options.animated = way;
                options.scale = 1;
                const FileOutcome outcome = convert(one + "/x.gif", options).outcome;
                options.scale = factor;
                EXPECT_EQ(convert(one + "/x.gif", options, (scaled + "/x.gif").c_str()).outcome, outcome);
                std::vector<std::string> names = folder_names(one);
                names.erase(std::remove_if(names.begin(), names.end(),
                                           [](const std::string &n) { return n == "x.gif" || n == "scaled"; }),
                            names.end());
                ASSERT_EQ(folder_names(scaled), names);
                for (const std::string &name : names) {
                    SCOPED_TRACE(name);
                    const png_reader::PngImage small = png_reader::read_png_file(one + "/" + name),
                                               big = png_reader::read_png_file(scaled + "/" + name);
                    EXPECT_EQ(big.has_offs, small.has_offs);
                    EXPECT_EQ(big.offs_x, small.offs_x * factor);
                    EXPECT_EQ(big.offs_y, small.offs_y * factor);
                    EXPECT_EQ(big.phys_x, small.phys_x) << "the aspect ratio stays";
                    EXPECT_EQ(big.phys_y, small.phys_y);
                    expect_scaled(small, big, uint32_t(factor));  // an animated PNG's first frame
                    if (way != AnimatedGif::animated_png) continue;
                    const Animation a = animation_of(one + "/" + name), b = animation_of(scaled + "/" + name);
                    EXPECT_EQ(b.delays, a.delays);
                    ASSERT_EQ(b.rectangles.size(), a.rectangles.size());
                }
            }
        }
    }
}

// The pixel budget counts the images at their scaled size.
TEST_F(Choices, TheBudgetCountsTheScaledPixels) {
    write_file(source, gif_of_sizes({{10, 10}}));
    options.read.pixel_budget = 300;
    options.scale = 2;
    const FileResult result = convert();
    EXPECT_EQ(failure_text(result.reason), "image 1 (400 pixels) would take the file past the pixel budget of 300 pixels");
    options.scale = 1;
    EXPECT_EQ(convert().outcome, FileOutcome::converted);
}

// ---- names with a .png suffix --------------------------------------------------------------------

TEST_F(Choices, PngNamesFollowEveryRuleOfNames) {
    write_file(source, gif_of_images(3));
    options.png_names = 1;
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"x.p01.png", "x.p02.png", "x.png"}));

    // The names of the other naming are an earlier conversion's outputs, and back again.
    options.png_names = 0;
    reporter.clear();
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"x.p01", "x.p02", "x.png"}));
    std::vector<Report> reports = reporter.reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        Report(89, "Removed 2 outputs of an earlier conversion of " + source + ": " + folder +
                                       "/x.p01.png and " + folder + "/x.p02.png")),
              reports.end());
    options.png_names = 1;
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    EXPECT_EQ(outputs(), (std::vector<std::string>{"x.p01.png", "x.p02.png", "x.png"}));

    // -n: an existing name of this naming skips the file.
    options.no_clobber = 1;
    EXPECT_EQ(convert().outcome, FileOutcome::skipped);
    options.no_clobber = 0;

    // A GIF stored under its own first output name is replaced last.
    const std::string self = folder + "/y.png";
    write_file(self, gif_of_images(2));
    EXPECT_EQ(convert(self, options).outcome, FileOutcome::converted);
    EXPECT_TRUE(png_reader::read_png_file(self).ok);
    EXPECT_TRUE(png_reader::read_png_file(folder + "/y.p01.png").ok);
}

// ---- the GIF's times -----------------------------------------------------------------------------

TEST_F(Choices, EveryOutputCanKeepTheGifsTimes) {
    const timespec times[2] = {{1420070400, 123456789}, {1425427200, 987654321}};  // 2015-01-01, 2015-03-04
    struct Case {
        AnimatedGif way;
        bool elsewhere;  // into another folder (-o)
        bool trash;      // -d
    };
    const Case cases[] = {{AnimatedGif::as_stored, false, false},
                          {AnimatedGif::whole_frames, true, false},
                          {AnimatedGif::sprite_sheet, false, true},
                          {AnimatedGif::animated_png, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.way));
        folder = fresh_folder();
        source = folder + "/x.gif";
        write_file(source, five_frames());
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        const std::string into = c.elsewhere ? folder + "/out" : folder;
        if (c.elsewhere) {
            ASSERT_EQ(mkdir(into.c_str(), 0777), 0);
        }
        options.animated = c.way;
        options.delete_source = c.trash ? 1 : 0;
        options.keep_times = 1;
        ASSERT_EQ(convert(source, options, c.elsewhere ? (into + "/x.gif").c_str() : nullptr).outcome,
                  FileOutcome::converted);
        EXPECT_EQ(exists(source), !c.trash);
        int outputs_seen = 0;
        for (const std::string &name : folder_names(into)) {
            if (name == "x.gif" || name == "out") continue;
            ++outputs_seen;
            struct stat info;
            ASSERT_EQ(stat((into + "/" + name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec) << name;
            EXPECT_EQ(info.st_mtim.tv_nsec, times[1].tv_nsec) << name;
            EXPECT_EQ(info.st_atim.tv_sec, times[0].tv_sec) << name;
        }
        EXPECT_GT(outputs_seen, 0);
    }
    // Without the switch, an output is made now.
    folder = fresh_folder();
    source = folder + "/x.gif";
    write_file(source, gif_of_images(1));
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    options = ConversionOptions{};
    ASSERT_EQ(convert().outcome, FileOutcome::converted);
    struct stat info;
    ASSERT_EQ(stat((folder + "/x.png").c_str(), &info), 0);
    EXPECT_GT(info.st_mtim.tv_sec, times[1].tv_sec);
}

}  // namespace

// The driver with the two ways of writing an animated GIF: one animated x.png, or the whole frames
// x-001.png, x-002.png, ..., for a GIF of two or more images with pixels, written and guarded like
// every other output; today's output for a GIF of one image with pixels.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "convert.h"
#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"

namespace {

using Report = RecordingReporter::Report;

// Three images of 2 x 2 pixels on a screen of 4200 x 4200, whose canvas (4 bytes a pixel) alone takes
// more than the 64 MiB that the writers may hold beside a small pixel budget.
std::vector<uint8_t> gif_on_a_large_screen() {
    gif_writer::GifWriter gif;
    gif.header().screen(4200, 4200, {{0, 0, 0}, {255, 255, 255}});
    for (int k = 0; k < 3; ++k) gif.image(2, 2, {0, 1, 1, 0});
    return gif.trailer().bytes();
}

class AnimatedOutput : public testing::Test {
protected:
    void SetUp() override {
        folder = fresh_folder();
        source = folder + "/x.gif";
        options.write.histogram_chunk = 1;
        options.write.software_chunk = 1;
        options.read.recover_damaged = 1;
        options.animated = AnimatedGif::animated_png;
    }
    // One conversion with this test's reporter and a record of outputs of its own.
    FileResult convert(const std::string &path, const ConversionOptions &switches) {
        OutputRegistry registry;
        return convert_file(path.c_str(), switches, ConversionTarget{reporter, registry});
    }

    // Frames in the acTL of path, or -1 when it has none.
    static int64_t frames_of(const std::string &path) {
        const png_reader::ChunkWalk walk = png_reader::walk_chunks(read_file(path));
        const png_reader::PngChunk *actl = walk.find("acTL");
        if (!walk.complete || actl == nullptr) return -1;
        return int64_t(actl->data[0]) << 24 | actl->data[1] << 16 | actl->data[2] << 8 | actl->data[3];
    }

    std::string folder, source;
    ConversionOptions options;
    RecordingReporter reporter;
};

TEST_F(AnimatedOutput, OneAnimatedPngTakesThePlaceOfThePngsOfTheImages) {
    write_file(source, gif_of_sizes({{2, 2}, {4, 4}, {0, 2}, {3, 1}}));

    EXPECT_EQ(convert(source, options).outcome, FileOutcome::converted);

    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.png"})) << "no x.p01 and no temporary";
    EXPECT_EQ(frames_of(folder + "/x.png"), 4) << "the image without pixels is a frame too";
    EXPECT_TRUE(png_reader::read_png_file(folder + "/x.png").ok);
    const std::vector<Report> want = {{0, "Opening " + source},
                                      {50, "Writing " + folder + "/x.png"},
                                      {50, "written " + folder + "/x.png"},
                                      {100, "Done."}};
    EXPECT_EQ(reporter.reports(), want);
    // In between only the percentage moves, once per frame written.
    EXPECT_EQ(reporter.progress_reports(), 4);
}

TEST_F(AnimatedOutput, OneImageWithPixelsGivesTheOutputOfTheSwitchOff) {
    const std::vector<std::vector<uint8_t>> gifs = {gif_of_images(1), gif_of_sizes({{2, 2}, {0, 3}}),
                                                    gif_of_sizes({{0, 1}, {3, 3}, {1, 0}})};
    for (size_t k = 0; k < 2 * gifs.size(); ++k) {
        SCOPED_TRACE(k);
        options.animated = k < gifs.size() ? AnimatedGif::animated_png : AnimatedGif::whole_frames;
        const std::string off = fresh_folder(), on = fresh_folder();
        write_file(off + "/x.gif", gifs[k % gifs.size()]);
        write_file(on + "/x.gif", gifs[k % gifs.size()]);
        ConversionOptions plain = options;
        plain.animated = AnimatedGif::as_stored;
        ASSERT_EQ(convert(off + "/x.gif", plain).outcome, FileOutcome::converted);
        ASSERT_EQ(convert(on + "/x.gif", options).outcome, FileOutcome::converted);
        ASSERT_EQ(folder_names(on), folder_names(off));
        for (const std::string &name : folder_names(off)) EXPECT_EQ(read_file(on + "/" + name), read_file(off + "/" + name)) << name;
    }
}

TEST_F(AnimatedOutput, TheSourceGoesToTheTrashOnlyWhenTheAnimationIsWritten) {
    options.delete_source = 1;
    // The image without pixels is a frame of the animation: nothing of the file is left out.
    write_file(source, gif_of_sizes({{2, 2}, {0, 1}, {2, 2}}));

    EXPECT_EQ(convert(source, options).outcome, FileOutcome::converted);

    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"x.png"});
    EXPECT_EQ(frames_of(folder + "/x.png"), 3);
    const std::vector<Report> reports = reporter.reports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], Report(90, "Deleting " + source));
}

// The animated PNG is x.png whatever its first image: one of 0 x 0 pixels (a valid GIF) is its first
// frame, and gives no x.p01.
TEST_F(AnimatedOutput, TheAnimatedPngIsXPngAlsoAfterAnEmptyFirstImage) {
    write_file(source, gif_of_sizes({{0, 0}, {2, 2}, {3, 3}}));
    EXPECT_EQ(convert(source, options).outcome, FileOutcome::converted);
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.png"}));
    EXPECT_EQ(frames_of(folder + "/x.png"), 3);
    const std::vector<Report> reports = reporter.reports();
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[1], Report(50, "Writing " + folder + "/x.png"));
}

// What the animated writers hold (canvases, frames, their compressors) is counted in bytes beside the
// pixels: a pixel budget that holds the images admits an animation of 100 x 100 x 5 both ways, where a
// fixed 2 MiB of each writer once counted as pixels.
TEST_F(AnimatedOutput, ASmallPixelBudgetAdmitsTheAnimationsOfItsImages) {
    for (const AnimatedGif way : {AnimatedGif::animated_png, AnimatedGif::whole_frames}) {
        SCOPED_TRACE(way == AnimatedGif::animated_png ? "animated PNG" : "whole frames");
        const std::string dir = fresh_folder();
        write_file(dir + "/x.gif", gif_of_sizes(std::vector<std::pair<int, int>>(5, {100, 100})));
        ConversionOptions o = options;
        o.animated = way;
        o.read.pixel_budget = 5 * 100 * 100;
        EXPECT_EQ(convert(dir + "/x.gif", o).outcome, FileOutcome::converted);
        EXPECT_EQ(folder_names(dir).size(), way == AnimatedGif::animated_png ? 2u : 6u);
    }
}

// Each way the animated PNG or the whole frames can fail keeps the source (even with the trash switch
// on), leaves no temporary file and no output, names the failure and reports no "Done.".
TEST_F(AnimatedOutput, AFailedAnimationKeepsTheSourceAndLeavesNoPartialFile) {
    options.delete_source = 1;
    const std::vector<uint8_t> other_gif = gif_of_images(1);
    auto budget = [](const std::string &dir, ConversionOptions &o) {
        o.read.pixel_budget = 1000;
        write_file(dir + "/x.gif", gif_on_a_large_screen());
    };
    auto folder_at = [](const char *name) {
        return [name](const std::string &dir, ConversionOptions &) { mkdir((dir + "/" + name).c_str(), 0755); };
    };
    auto gif_at = [&other_gif](const char *name) {
        return [name, &other_gif](const std::string &dir, ConversionOptions &) { write_file(dir + "/" + name, other_gif); };
    };
    auto nothing = [](const std::string &, ConversionOptions &) {};
    struct Case {
        const char *name;
        AnimatedGif way;
        std::function<void(const std::string &folder, ConversionOptions &)> arrange;
        std::string error;  // the failure's text; "@" stands for the folder
        std::vector<std::string> names;
        std::string other_gif;  // the name under which the other GIF stays, if any
        int64_t file_limit;     // ulimit -f in bytes (0: none): a full disk
    };
    const AnimatedGif apng = AnimatedGif::animated_png, frames = AnimatedGif::whole_frames;
    const std::vector<Case> cases = {
        {"the budget holds the images but not the canvases", apng, budget,
         "the animation's canvases would take the file past the pixel budget", {"x.gif"}, "", 0},
        {"the budget holds the images but not the frames' canvases", frames, budget,
         "the animation's canvases would take the file past the pixel budget", {"x.gif"}, "", 0},
        {"a folder where x.png goes", apng, folder_at("x.png"), "will not replace @/x.png (a folder)",
         {"x.gif", "x.png"}, "", 0},
        {"a folder where the third frame goes", frames, folder_at("x-003.png"),
         "will not replace @/x-003.png (a folder)", {"x-003.png", "x.gif"}, "", 0},
        {"another GIF named x.png", apng, gif_at("x.png"), "will not replace @/x.png (a GIF file)",
         {"x.gif", "x.png"}, "x.png", 0},
        {"another GIF named like the second frame", frames, gif_at("x-002.png"),
         "will not replace @/x-002.png (a GIF file)", {"x-002.png", "x.gif"}, "x-002.png", 0},
        {"a full disk", apng, nothing, "cannot write @/x.png: File too large", {"x.gif"}, "", 100},
        {"a full disk", frames, nothing, "cannot write @/x-001.png: File too large", {"x.gif"}, "", 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.way == apng ? ", animated PNG" : ", whole frames"));
        const std::string dir = fresh_folder();
        write_file(dir + "/x.gif", gif_of_images(3));
        ConversionOptions o = options;
        o.animated = c.way;
        c.arrange(dir, o);
        reporter.clear();
        FileResult result;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.file_limit != 0) limit = std::make_unique<FileSizeLimit>(c.file_limit);
            result = convert(dir + "/x.gif", o);
        }
        EXPECT_EQ(result.outcome, FileOutcome::output_failed);
        EXPECT_EQ(folder_names(dir), c.names);
        std::string want = c.error;
        const size_t at = want.find('@');
        if (at != std::string::npos) want.replace(at, 1, dir);
        EXPECT_EQ(failure_text(result.reason), want);
        if (!c.other_gif.empty()) {
            EXPECT_EQ(read_file(dir + "/" + c.other_gif), other_gif) << "the other GIF stays";
        }
        const std::vector<Report> reports = reporter.reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_NE(reports.back().second, "Done.");
    }
}

// ---- whole frames --------------------------------------------------------------------------------

class WholeFrameOutput : public AnimatedOutput {
protected:
    void SetUp() override {
        AnimatedOutput::SetUp();
        options.animated = AnimatedGif::whole_frames;
    }
};

// One file per frame, the image without pixels too (it shows what is left), each reported in order at
// the percentage of its number; each the whole canvas.
TEST_F(WholeFrameOutput, OneFilePerFrameInPlayingOrder) {
    write_file(source, gif_of_sizes({{2, 2}, {4, 4}, {0, 2}, {3, 1}}));

    EXPECT_EQ(convert(source, options).outcome, FileOutcome::converted);

    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x-001.png", "x-002.png", "x-003.png", "x-004.png", "x.gif"}));
    std::vector<Report> want = {{0, "Opening " + source}};
    for (int k = 1; k <= 4; ++k) {
        const std::string name = folder + "/x-00" + std::to_string(k) + ".png";
        want.push_back({50 + 10 * (k - 1), "Writing " + name});
        want.push_back({50 + 10 * (k - 1), "written " + name});
        const png_reader::PngImage png = png_reader::read_png_file(name);
        ASSERT_TRUE(png.ok) << name << ": " << png.error;
        EXPECT_EQ(png.width, 4u) << "the canvas, grown to take in the first image";
        EXPECT_EQ(png.height, 4u);
    }
    want.push_back({100, "Done."});
    EXPECT_EQ(reporter.reports(), want);
    std::string report;
    EXPECT_TRUE(pngcheck_ok({folder + "/x-001.png", folder + "/x-004.png"}, &report)) << report;
}

// The source goes to the trash only once every frame is in place, an image without pixels being a
// frame too (the ways the frames can fail, which keep it, are AnimatedOutput's table).
TEST_F(WholeFrameOutput, TheSourceGoesToTheTrashOnlyWhenEveryFrameIsInPlace) {
    options.delete_source = 1;
    write_file(source, gif_of_sizes({{2, 2}, {0, 1}, {2, 2}}));
    EXPECT_EQ(convert(source, options).outcome, FileOutcome::converted);
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x-001.png", "x-002.png", "x-003.png"}));
}

// A dry run names every frame and writes nothing; -n skips a GIF one of whose frames exists, whole.
TEST_F(WholeFrameOutput, DryRunAndNoClobberSeeEveryFrame) {
    write_file(source, gif_of_images(3));
    ConversionOptions dry = options;
    dry.dry_run = 1;
    dry.delete_source = 1;
    EXPECT_EQ(convert(source, dry).outcome, FileOutcome::converted);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"x.gif"});
    EXPECT_EQ(reporter.reports(), (std::vector<Report>{{0, "Opening " + source},
                                                       {50, "Would write " + folder + "/x-001.png"},
                                                       {63, "Would write " + folder + "/x-002.png"},
                                                       {76, "Would write " + folder + "/x-003.png"},
                                                       {90, "Would move " + source + " to the trash"}}));

    write_file(folder + "/x-003.png", {1, 2, 3});
    ConversionOptions keep = options;
    keep.no_clobber = 1;
    const FileResult result = convert(source, keep);
    EXPECT_EQ(result.outcome, FileOutcome::skipped);
    EXPECT_EQ(failure_text(result.reason), "skipped: " + folder + "/x-003.png exists");
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x-003.png", "x.gif"}));
    EXPECT_EQ(read_file(folder + "/x-003.png"), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace

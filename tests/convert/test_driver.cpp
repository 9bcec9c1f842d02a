// The per-file driver: output names, status texts and percentages, files on disk, the trash step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "convert.h"
#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"

using namespace gif_writer;

namespace {

using Report = RecordingReporter::Report;

class ConvertFile : public testing::Test {
protected:
    void SetUp() override {
        folder = fresh_folder();
        options = ConversionOptions{};
        options.write.histogram_chunk = 1;
        options.write.software_chunk = 1;
        options.read.recover_damaged = 1;
    }
    // One conversion with this test's reporter and record of outputs.
    FileResult convert(const std::string &path, const ConversionOptions &switches) {
        return convert_file(path.c_str(), switches, ConversionTarget{reporter, registry});
    }
    FileResult convert(const std::string &path) { return convert(path, options); }

    std::string folder;
    ConversionOptions options;
    RecordingReporter reporter;
    OutputRegistry registry;
};

bool is_png(const std::string &path) { return png_reader::read_png_file(path).ok; }

TEST(OutputName, FollowsTheSuffixRules) {
    struct Case {
        const char *path;
        const char *first;
    };
    const Case cases[] = {
        {"/img/cat.gif", "/img/cat.png"},        {"/img/cat.GIF", "/img/cat.png"},
        {"/img/cat_gif", "/img/cat.png"},        {"/img/cat_GIF", "/img/cat.png"},
        {"/img/cat.Gif", "/img/cat.png"},        {"/img/a.b.c", "/img/a.b.png"},
        {"/img/cat.", "/img/cat.png"},           {"/img.old/cat", "/img.old/cat.png"},
        {"/img/cat_Gif", "/img/cat_Gif.png"},    {"cat", "cat.png"},
        {"C:\\img.old\\cat", "C:\\img.old\\cat.png"}, {"C:\\img\\cat.Gif", "C:\\img\\cat.png"},
        {"/img/x.png", "/img/x.png"},            {".gif", ".png"},
        {"gif", "gif.png"},                      {"", ".png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(first_output_name(c.path), c.first);
    }
    EXPECT_EQ(output_name("/img/cat.gif", 2), "/img/cat.p01");
    EXPECT_EQ(output_name("/img/cat.gif", 11), "/img/cat.p10");
    EXPECT_EQ(output_name("/img/cat.gif", 101), "/img/cat.p100");
    // No length limit: the name keeps every byte of a path far past any fixed buffer.
    const std::string long_path = "/" + std::string(5000, 'd') + "/cat.gif";
    EXPECT_EQ(output_name(long_path, 3), long_path.substr(0, long_path.size() - 4) + ".p02");
}

TEST_F(ConvertFile, ReportsEachStepWithItsPercentage) {
    struct Case {
        const char *name;
        int images;  // 0: not a GIF, -1: no such file
        FileOutcome result;
        std::vector<Report> want;  // "@" stands for the folder
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        {"one", 1, FileOutcome::converted, {{0, "Opening @/x.gif"}, {50, "Writing @/x.png"}, {100, "Done."}}, {"x.gif", "x.png"}},
        {"three",
         3,
         FileOutcome::converted,
         {{0, "Opening @/x.gif"}, {50, "Writing @/x.png"}, {63, "Writing @/x.p01"}, {76, "Writing @/x.p02"},
          {100, "Done."}},
         {"x.gif", "x.p01", "x.p02", "x.png"}},
        {"not a GIF", 0, FileOutcome::not_readable, {{0, "Opening @/x.gif"}}, {"x.gif"}},
        {"missing", -1, FileOutcome::open_failed, {{0, "Opening @/x.gif"}, {0, "Failed to open @/x.gif"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        if (c.images > 0) write_file(dir + "/x.gif", gif_of_images(c.images));
        if (c.images == 0) write_file(dir + "/x.gif", {'P', 'K', 3, 4, 0, 0, 0, 0});
        reporter.clear();

        EXPECT_EQ(convert(dir + "/x.gif").outcome, c.result);

        std::vector<Report> want = c.want;
        for (Report &report : want) {
            const size_t at = report.second.find('@');
            if (at != std::string::npos) report.second.replace(at, 1, dir);
        }
        EXPECT_EQ(reporter.reports(), want);
        // Also no temporary file left behind.
        EXPECT_EQ(folder_names(dir), c.files);
        for (const std::string &name : c.files) {
            if (name != "x.gif") {
                EXPECT_TRUE(is_png(dir + "/" + name)) << name;
            }
        }
    }
}

TEST_F(ConvertFile, ZeroSizeImageKeepsItsNumberButWritesNothing) {
    write_file(folder + "/z.gif", gif_of_sizes({{2, 2}, {0, 3}, {2, 2}}));

    EXPECT_EQ(convert(folder + "/z.gif").outcome, FileOutcome::converted);

    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"z.gif", "z.p02", "z.png"}));
    const std::vector<Report> want = {
        {0, "Opening " + folder + "/z.gif"},
        {50, "Writing " + folder + "/z.png"},
        {76, "Writing " + folder + "/z.p02"},
        {100, "Done."},
    };
    EXPECT_EQ(reporter.reports(), want);
}

TEST_F(ConvertFile, GifOfOnlyEmptyImagesIsDoneButNeverTrashed) {
    options.delete_source = 1;
    write_file(folder + "/e.gif", gif_of_sizes({{0, 3}, {4, 0}}));

    EXPECT_EQ(convert(folder + "/e.gif").outcome, FileOutcome::converted);

    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"e.gif"}));
    const std::vector<Report> want = {{0, "Opening " + folder + "/e.gif"}, {100, "Done."}};
    EXPECT_EQ(reporter.reports(), want);
}

// The window's text for a source that is no regular file, at once (a FIFO would wait for a writer).
TEST_F(ConvertFile, OnlyRegularFilesAreRead) {
    const std::string fifo = folder + "/fifo.gif";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string &path : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        reporter.clear();
        EXPECT_EQ(convert(path).outcome, FileOutcome::open_failed);
        const std::vector<Report> want = {{0, "Opening " + path}, {0, "Failed to open " + path}};
        EXPECT_EQ(reporter.reports(), want);
    }
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"fifo.gif"});
}

TEST_F(ConvertFile, GifNamedLikeItsOutputIsReplacedAndNeverTrashed) {
    options.delete_source = 1;
    struct Case {
        const char *name;   // the source's name
        int images;
        const char *first;  // its first output
    };
    const Case cases[] = {{"pic.png", 1, "pic.png"}, {"pic.p01", 2, "pic.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        const std::string source = dir + "/" + c.name;
        write_file(source, gif_of_images(c.images));
        reporter.clear();

        EXPECT_EQ(convert(source).outcome, FileOutcome::converted);

        EXPECT_TRUE(is_png(source)) << "the output took the source's place";
        EXPECT_TRUE(is_png(dir + "/" + c.first));
        const std::vector<Report> reports = reporter.reports();
        EXPECT_EQ(reports.back(), Report(100, "Done."));
        for (const Report &report : reports) EXPECT_NE(report.second.rfind("Deleting", 0), 0u) << report.second;
    }
}

TEST_F(ConvertFile, OutputThatCannotBeCreatedEndsTheFile) {
    options.delete_source = 1;
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_images(3));
    // A folder standing where the second output goes: it cannot be replaced by a file, even by root.
    ASSERT_EQ(mkdir((folder + "/x.p01").c_str(), 0755), 0);

    EXPECT_EQ(convert(source).outcome, FileOutcome::output_failed);

    EXPECT_EQ(reporter.failures(), std::vector<std::string>{folder + "/x.p01: Is a directory"});
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p01", "x.png"}));
    EXPECT_TRUE(is_png(folder + "/x.png"));
    const std::vector<Report> reports = reporter.reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report(63, "Writing " + folder + "/x.p01"));
}

TEST_F(ConvertFile, UnwritableFolderGivesNoOutput) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not stop root";
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_images(2));
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    convert(source);
    chmod(folder.c_str(), 0755);

    EXPECT_EQ(reporter.failures(), std::vector<std::string>{folder + "/x.png: Permission denied"});
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"x.gif"});
    EXPECT_EQ(reporter.reports().size(), 1u);
}

// Files past a size limit fail to write (EFBIG) as on a full disk, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(ConvertFile, FailedImageLeavesNoPartialFileNoDoneAndTheSourceInPlace) {
    options.delete_source = 1;
    const std::string source = folder + "/x.gif";
    std::vector<Rgb> colours(256);
    for (int k = 0; k < 256; ++k) colours[static_cast<size_t>(k)] = {uint8_t(k), uint8_t(k * 7), uint8_t(k * 13)};
    // Small, too big for the limit, small: the walk goes on past the failed image.
    write_file(source, GifWriter()
                           .header()
                           .screen(64, 64, colours)
                           .image(1, 1, {1})
                           .image(64, 64, noisy_image_pixels())
                           .image(1, 1, {2})
                           .trailer()
                           .bytes());
    const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    write_file(folder + "/x.p01", earlier);

    FileResult result;
    {
        FileSizeLimit limit(2048);
        result = convert(source);
    }

    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(result.reason.kind, Failure::image_not_written);
    EXPECT_EQ(result.reason.name, folder + "/x.p01");
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p01", "x.p02", "x.png"}));
    EXPECT_EQ(read_file(folder + "/x.p01"), earlier);
    EXPECT_TRUE(is_png(folder + "/x.png"));
    EXPECT_TRUE(is_png(folder + "/x.p02"));
    const std::vector<Report> reports = reporter.reports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.back(), Report(76, "Writing " + folder + "/x.p02"));
}

TEST_F(ConvertFile, DeleteSourceMovesItToTheTrash) {
    options.delete_source = 1;
    // A name that is not UTF-8 must reach the trash unchanged.
    for (const std::string name : {"plain.gif", "caf\xe9-\xff.gif"}) {
        SCOPED_TRACE(name);
        const std::string dir = fresh_folder();
        const std::string source = dir + "/" + name;
        write_file(source, gif_of_images(1));
        reporter.clear();

        EXPECT_EQ(convert(source).outcome, FileOutcome::converted);

        const std::vector<Report> reports = reporter.reports();
        ASSERT_EQ(reports.size(), 4u);
        EXPECT_EQ(reports[2], Report(90, "Deleting " + source));
        EXPECT_EQ(reports[3], Report(100, "Done."));
        EXPECT_FALSE(exists(source));
        EXPECT_TRUE(is_png(output_name(source, 1)));
        EXPECT_TRUE(exists(trash_folder() + "/files/" + name));
        EXPECT_TRUE(exists(trash_folder() + "/info/" + name + ".trashinfo"));
    }
    EXPECT_EQ(recycle_file((folder + "/no-such-file.gif").c_str()), 1);
}

// Two different files converted at the same moment on two threads, each with switches of its own,
// give the bytes each gives when converted alone.
TEST_F(ConvertFile, TwoFilesAtOnceOnTwoThreadsMatchOneAtATime) {
    const std::vector<uint8_t> gifs[2] = {gif_of_sizes({{300, 200}, {64, 64}, {1, 1}, {120, 90}}), gif_of_images(6)};
    ConversionOptions switches[2] = {options, options};
    switches[1].write.interlace = 1;
    switches[1].write.histogram_chunk = 0;
    auto outputs_of = [](const std::string &source) {
        std::vector<std::vector<uint8_t>> outputs;
        for (int64_t image = 1; exists(output_name(source, image)); ++image)
            outputs.push_back(read_file(output_name(source, image)));
        return outputs;
    };
    std::vector<std::vector<uint8_t>> alone[2];
    for (int i = 0; i < 2; ++i) {
        const std::string source = folder + "/alone" + std::to_string(i) + ".gif";
        write_file(source, gifs[i]);
        ASSERT_EQ(convert(source, switches[i]).outcome, FileOutcome::converted);
        alone[i] = outputs_of(source);
        ASSERT_FALSE(alone[i].empty());
    }
    for (int round = 0; round < 3; ++round) {
        std::string sources[2];
        FileOutcome outcomes[2];
        for (int i = 0; i < 2; ++i) {
            sources[i] = folder + "/together" + std::to_string(round) + std::to_string(i) + ".gif";
            write_file(sources[i], gifs[i]);
        }
        std::thread other([&] { outcomes[1] = convert(sources[1], switches[1]).outcome; });
        outcomes[0] = convert(sources[0], switches[0]).outcome;
        other.join();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(outcomes[i], FileOutcome::converted);
            EXPECT_TRUE(outputs_of(sources[i]) == alone[i]) << "file " << i << ", round " << round;
        }
    }
}

}  // namespace

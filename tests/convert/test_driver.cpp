// The per-file driver: output names, status texts and percentages, files on disk, the trash step.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "convert.h"
#include "damaged_gifs.h"
#include "digest.h"
#include "fixtures.h"
#include "output_registry.h"
#include "temporaries.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "source_file.h"
#include "wording.h"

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

// Whole frames sort in playing order: three digits, more from 1,000 frames on.
TEST(OutputName, WholeFramesHaveAsManyDigitsAsTheirCountNeeds) {
    const struct {
        int64_t frame, frames;
        const char *name;
    } cases[] = {{1, 2, "/img/cat-001.png"},     {45, 45, "/img/cat-045.png"},     {999, 999, "/img/cat-999.png"},
                 {1, 1000, "/img/cat-0001.png"}, {1000, 1000, "/img/cat-1000.png"}, {7, 10000, "/img/cat-00007.png"}};
    for (const auto &c : cases) EXPECT_EQ(frame_name_of_stem(output_stem("/img/cat.gif"), c.frame, c.frames), c.name);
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
        {"one",
         1,
         FileOutcome::converted,
         {{0, "Opening @/x.gif"}, {50, "Writing @/x.png"}, {50, "written @/x.png"}, {100, "Done."}},
         {"x.gif", "x.png"}},
        {"three",
         3,
         FileOutcome::converted,
         {{0, "Opening @/x.gif"},
          {50, "Writing @/x.png"},
          {50, "written @/x.png"},
          {63, "Writing @/x.p01"},
          {63, "written @/x.p01"},
          {76, "Writing @/x.p02"},
          {76, "written @/x.p02"},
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
        {50, "written " + folder + "/z.png"},
        {76, "Writing " + folder + "/z.p02"},
        {76, "written " + folder + "/z.p02"},
        {100, "Done."},
    };
    EXPECT_EQ(reporter.reports(), want);
}

TEST_F(ConvertFile, GifOfOnlyEmptyImagesIsAFailureAndNeverTrashed) {
    options.delete_source = 1;
    write_file(folder + "/e.gif", gif_of_sizes({{0, 3}, {4, 0}}));

    const FileResult result = convert(folder + "/e.gif");

    EXPECT_EQ(result.outcome, FileOutcome::not_readable);
    EXPECT_EQ(failure_text(result.reason), "no image with pixels (every image is 0 pixels wide or high)");
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"e.gif"}));
    const std::vector<Report> want = {{0, "Opening " + folder + "/e.gif"}};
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

TEST_F(ConvertFile, GifNamedLikeItsOutputIsReplacedLastAndNeverTrashed) {
    options.delete_source = 1;
    struct Case {
        const char *name;   // the source's name
        int images;
        const char *first;  // its first output
    };
    const Case cases[] = {{"pic.png", 1, "pic.png"}, {"pic.p01", 2, "pic.png"}, {"pic.png", 3, "pic.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.images));
        const std::string dir = fresh_folder();
        const std::string source = dir + "/" + c.name;
        write_file(source, gif_of_images(c.images));
        reporter.clear();

        EXPECT_EQ(convert(source).outcome, FileOutcome::converted);

        EXPECT_TRUE(is_png(source)) << "the output took the source's place";
        EXPECT_TRUE(is_png(dir + "/" + c.first));
        const std::vector<Report> reports = reporter.reports();
        EXPECT_EQ(reports.back(), Report(100, "Done."));
        // Put in place last of all.
        EXPECT_EQ(reports[reports.size() - 2].second, "written " + source);
        for (const Report &report : reports) EXPECT_NE(report.second.rfind("Deleting", 0), 0u) << report.second;
    }
}

// A GIF stored under one of its own output names is replaced only when every image was read: otherwise
// it stays, with the outputs of what could be read beside it.
TEST_F(ConvertFile, GifNamedLikeItsOutputStaysWhenAnImageFails) {
    const GifWriter::Image whole{0, 0, 2, 2, false, {}, {0, 1, 1, 0}, {}};
    GifWriter::Image broken = whole;
    broken.pixels = {3, 0, 0, 0};  // index 3 in a 2-entry table at the first pixel: nothing decoded
    broken.lzw.min_code_size = 2;
    GifWriter::Image no_data = whole;  // the data ends before the first pixel; the reading goes on
    no_data.lzw.truncate_at = 0;
    const GifWriter::Image big{0, 0, 3, 3, false, {}, std::vector<uint8_t>(9, 1), {}};
    struct Case {
        const char *name;
        std::vector<GifWriter::Image> images;
        int64_t budget;        // 0: the default
        const char *reason;    // "@" stands for the folder
        std::vector<std::string> files;  // afterwards
    };
    // (The images after a broken one are read, and keep their numbers.)
    const Case cases[] = {
        {"x.png", {whole, broken, whole}, 0,
         "the GIF stored as @/x.png was not replaced by its output: recovered: only 2 of 3 images could be read (image 2: LZW "
         "code 3 out of range)",
         {"x.p02", "x.png"}},
        {"y.p01", {whole, whole, broken}, 0,
         "the GIF stored as @/y.p01 was not replaced by its output: recovered: only 2 of 3 images could be read (image 3: LZW "
         "code 3 out of range)",
         {"y.p01", "y.png"}},
        {"x.png", {whole, whole, whole}, 8,
         "the GIF stored as @/x.png was not replaced by its output: only 2 of 3 images could be read (image 3 exceeds the pixel budget)",
         {"x.p01", "x.png"}},
        // Damage and the budget: the first image that was not read says why.
        {"x.png", {whole, no_data, big}, 8,
         "the GIF stored as @/x.png was not replaced by its output: only 1 of 3 images could be read (image 2: its data ends before its last pixel)",
         {"x.png"}},
        {"x.png", {whole, big, no_data}, 8,
         "the GIF stored as @/x.png was not replaced by its output: only 1 of 3 images could be read (image 2 exceeds the pixel budget)",
         {"x.png"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(&c - cases));
        const std::string dir = fresh_folder();
        const std::string source = dir + "/" + c.name;
        GifWriter writer;
        writer.header().screen(2, 2, grey_map(2));
        for (const GifWriter::Image &image : c.images) writer.image(image);
        const std::vector<uint8_t> gif = writer.trailer().bytes();
        write_file(source, gif);
        ConversionOptions switches = options;
        if (c.budget != 0) switches.read.pixel_budget = c.budget;
        reporter.clear();

        const FileResult result = convert(source, switches);

        EXPECT_TRUE(failed(result.outcome));
        std::string reason = c.reason;
        reason.replace(reason.find('@'), 1, dir);
        EXPECT_EQ(failure_text(result.reason), reason);
        EXPECT_EQ(read_file(source), gif) << "the source is kept whole";
        EXPECT_EQ(folder_names(dir), c.files);
        for (const Report &report : reporter.reports()) EXPECT_NE(report.second, "Done.");
    }
}

// Every output name is checked before anything is written: one that stands in the way stops the file
// with nothing written, whatever its place.
TEST_F(ConvertFile, AnOutputNameInTheWayStopsTheFileBeforeAnyIsWritten) {
    options.delete_source = 1;
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_images(3));
    // A folder standing where the second output goes: it cannot be replaced by a file, even by root.
    ASSERT_EQ(mkdir((folder + "/x.p01").c_str(), 0755), 0);

    const FileResult result = convert(source);

    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(failure_text(result.reason), "will not replace " + folder + "/x.p01 (a folder)");
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p01"}));
    EXPECT_EQ(reporter.reports(), (std::vector<Report>{{0, "Opening " + source}}));
}

// A folder in which no file can be made, for root too: mounted read-only over itself where the system
// lets this process mount (root), else without write permission (which stops any other user).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::string &folder) : m_folder(folder) {
        if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
                m_error = EROFS;
                return;
            }
            m_why_not = std::string("the bind mount would not become read-only: ") + std::strerror(errno);
        } else if (geteuid() != 0 && chmod(folder.c_str(), 0555) == 0) {
            m_chmodded = true;
            m_error = EACCES;
        } else {
            m_why_not = std::string("root, and no read-only bind mount could be made here: ") + std::strerror(errno);
        }
    }
    ~UnwritableFolder() {
        if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
        if (m_chmodded) chmod(m_folder.c_str(), 0755);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    int error() const { return m_error; }  // what making a file there fails with; 0: it is not unwritable
    const std::string &why_not() const { return m_why_not; }

private:
    std::string m_folder;
    bool m_mounted = false, m_chmodded = false;
    int m_error = 0;
    std::string m_why_not;
};

TEST_F(ConvertFile, UnwritableFolderGivesNoOutput) {
    options.delete_source = 1;
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_images(2));
    FileResult result;
    {
        const UnwritableFolder unwritable(folder);
        if (unwritable.error() == 0) GTEST_SKIP() << unwritable.why_not();
        result = convert(source);
        EXPECT_EQ(failure_text(result.reason), "cannot create " + folder + "/x.png: " + std::strerror(unwritable.error()));
    }
    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"x.gif"});
    EXPECT_EQ(read_file(source), gif_of_images(2));
    EXPECT_EQ(reporter.reports(), (std::vector<Report>{{0, "Opening " + source}}));
}

// A write that fails for lack of room (here past the file size limit) stops the file there: the image's
// temporary goes, the earlier file under its name stays, and no later output appears (the room the
// failed temporary gave back would otherwise let the next one in, leaving a gap).
TEST_F(ConvertFile, FailedWriteLeavesNoPartialFileNoLaterOutputNoDoneAndTheSourceInPlace) {
    options.delete_source = 1;
    const std::string source = folder + "/x.gif";
    std::vector<Rgb> colours(256);
    for (int k = 0; k < 256; ++k) colours[static_cast<size_t>(k)] = {uint8_t(k), uint8_t(k * 7), uint8_t(k * 13)};
    // Small, too big for the limit, small.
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
    EXPECT_EQ(failure_text(result.reason), "cannot write " + folder + "/x.p01: File too large");
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p01", "x.png"}));
    EXPECT_EQ(read_file(folder + "/x.p01"), earlier);
    EXPECT_TRUE(is_png(folder + "/x.png"));
    EXPECT_EQ(reporter.reports(), (std::vector<Report>{{0, "Opening " + source},
                                                       {50, "Writing " + folder + "/x.png"},
                                                       {50, "written " + folder + "/x.png"},
                                                       {63, "Writing " + folder + "/x.p01"}}));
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
        ASSERT_EQ(reports.size(), 5u);
        EXPECT_EQ(reports[3], Report(90, "Deleting " + source));
        EXPECT_EQ(reports[4], Report(100, "Done."));
        EXPECT_FALSE(exists(source));
        EXPECT_TRUE(is_png(output_name(source, 1)));
        EXPECT_TRUE(exists(trash_folder() + "/files/" + name));
        EXPECT_TRUE(exists(trash_folder() + "/info/" + name + ".trashinfo"));
    }
    EXPECT_EQ(recycle_file((folder + "/no-such-file.gif").c_str()), 1);
}

// What each kind of damage is called: the one text the tool's line, the window's list and the
// window program's line all show. With recovery on, the images before the damage are written and the
// file is recovered; a file that is whole but cannot be read whole fails.
TEST_F(ConvertFile, EveryFailureSaysWhatWentWrong) {
    const GifWriter::Image good{0, 0, 2, 2, false, {}, {0, 1, 1, 0}, {}};
    auto start = [] { return GifWriter().header().screen(2, 2, grey_map(2)); };
    GifWriter::Image bad_code = good;
    bad_code.pixels = {3, 0, 0, 0};  // index 3 in a 2-entry table at the first pixel...
    bad_code.lzw.min_code_size = 2;  // ...written as a root code of a 4-entry code space
    GifWriter::Image cut = good;
    cut.lzw.truncate_at = 1;
    cut.lzw.end_code = false;
    GifWriter::Image no_data = good;  // its data ends before the first pixel: lost, but the reader passes
    no_data.lzw.truncate_at = 0;      // its terminator and reads the next block as it is
    GifWriter::Image big{0, 0, 3, 3, false, {}, std::vector<uint8_t>(9, 1), {}};
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        FileOutcome outcome;
        int64_t written;
        const char *reason;
        int recover = 1;
        int64_t budget = 0;  // 0: the default
    };
    const Case cases[] = {
        {"empty", {}, FileOutcome::not_readable, 0, "the file is empty"},
        {"not a GIF", {'P', 'K', 3, 4}, FileOutcome::not_readable, 0, "not a GIF file"},
        {"header cut", {'G', 'I', 'F', '8', '9', 'a', 2, 0}, FileOutcome::not_readable, 0,
         "the file ends inside its header"},
        {"no image", start().trailer().bytes(), FileOutcome::not_readable, 0, "the file holds no image"},
        {"cut before any image", start().bytes(), FileOutcome::not_readable, 0, "the file ends before its first image"},
        {"bad code in the only image", start().image(bad_code).trailer().bytes(), FileOutcome::not_readable, 0,
         "image 1: LZW code 3 out of range"},
        // Damage: what could be read is written, and the file is recovered, not failed.
        {"bad code in the second image", start().image(good).image(bad_code).trailer().bytes(),
         FileOutcome::recovered, 1, "recovered: only 1 of 2 images could be read (image 2: LZW code 3 out of range)"},
        {"unknown block", start().image(good).byte(0x99).trailer().bytes(), FileOutcome::recovered, 1,
         "recovered: the reading stopped at a block of unknown type after image 1"},
        {"cut in the last image", start().image(good).image(cut).bytes(), FileOutcome::recovered, 2,
         "recovered: image 2: its data ends before its last pixel; the file ends there"},
        {"the last image completed, then the trailer", start().image(good).image(cut).trailer().bytes(),
         FileOutcome::recovered, 2, "recovered: image 2: its data ends before its last pixel"},
        {"completed, then cut after a later image", start().image(good).image(cut).image(good).bytes(),
         FileOutcome::recovered, 3, "recovered: image 2: its data ends before its last pixel; the file ends after image 3"},
        // A code past the entry being made: every pixel decoded (the code as that entry), but said.
        {"code beyond the string table", start().descriptor(0, 0, 2, 2).image_codes(2, {4, 1, 7, 0, 5}).trailer().bytes(),
         FileOutcome::recovered, 1, "recovered: image 1: LZW code 7 beyond the string table"},
        {"strict: code beyond the string table",
         start().descriptor(0, 0, 2, 2).image_codes(2, {4, 1, 7, 0, 5}).trailer().bytes(), FileOutcome::not_readable, 0,
         "image 1: LZW code 7 beyond the string table", 0},
        // No damage, but a block the reading does not pass over: a failure.
        {"plain text after the first image", start().image(good).plain_text("hi").image(good).trailer().bytes(),
         FileOutcome::incomplete, 1,
         "the reading stopped at a plain text extension after image 1 (plain text is not converted)"},
        {"zero width", start().image(0, 3, {}).trailer().bytes(), FileOutcome::not_readable, 0,
         "no image with pixels (every image is 0 pixels wide or high)"},
        // Damage and a stop together. The rest of a broken image's data is passed over, so the next
        // block is the file's own: the images after it are read, and a plain text extension there
        // stops the reading, a failure.
        {"bad code, then an image", start().image(good).image(bad_code).image(good).trailer().bytes(),
         FileOutcome::recovered, 2, "recovered: only 2 of 3 images could be read (image 2: LZW code 3 out of range)"},
        {"no data, then plain text", start().image(good).image(no_data).plain_text("hi").image(good).trailer().bytes(),
         FileOutcome::incomplete, 1,
         "only 1 of 2 images could be read (image 2: its data ends before its last pixel); the reading stopped at a "
         "plain text extension after image 2 (plain text is not converted)"},
        {"completed, then plain text", start().image(good).image(cut).plain_text("hi").image(good).trailer().bytes(),
         FileOutcome::incomplete, 2,
         "the reading stopped at a plain text extension after image 2 (plain text is not converted)"},
        {"strict: bad code, then an image", start().image(good).image(bad_code).image(good).trailer().bytes(),
         FileOutcome::incomplete, 2, "only 2 of 3 images could be read (image 2: LZW code 3 out of range)", 0},
        {"strict: no data, then plain text", start().image(good).image(no_data).plain_text("hi").trailer().bytes(),
         FileOutcome::not_readable, 0, "a plain text extension after image 2 (plain text is not converted)", 0},
        // Damage and the budget together: the budget's refusal fails the file and names the image.
        {"over the budget, then no data", start().image(good).image(big).image(no_data).trailer().bytes(),
         FileOutcome::output_failed, 1, "image 2 (9 pixels) would take the file past the pixel budget of 8 pixels", 1, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        write_file(dir + "/x.gif", c.bytes);
        ConversionOptions switches = options;
        switches.read.recover_damaged = c.recover;
        if (c.budget != 0) switches.read.pixel_budget = c.budget;
        const FileResult result = convert(dir + "/x.gif", switches);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(failure_text(result.reason), c.reason);
        const bool done = reporter.reports().back().second == "Done.";
        EXPECT_EQ(done, c.outcome == FileOutcome::converted) << "only a whole file says Done.";
        reporter.clear();
    }
}

// Words that mark each text they give by writing it in capitals ("%1" stays "%1"), so that a word of a
// failure that did not come through them shows in small letters.
class CapitalWording : public Wording {
public:
    std::string pattern(const char *english) const override {
        std::string text(english);
        for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

std::string lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A failure said in other words is the English failure, word for word, with every word of it (the
// details other modules give included) coming from those words.
TEST_F(ConvertFile, EveryWordOfAFailureComesThroughTheWordsGiven) {
    auto failure = [](Failure kind, std::string detail = "", std::string name = "/P/X.PNG") {
        FileFailure f;
        f.kind = kind;
        f.name = std::move(name);
        f.detail = std::move(detail);
        return f;
    };
    std::vector<std::pair<const char *, FileFailure>> cases;
    for (ReadEnd end : {ReadEnd::empty, ReadEnd::not_a_gif, ReadEnd::header_cut, ReadEnd::stream_cut,
                        ReadEnd::unknown_block, ReadEnd::unknown_extension, ReadEnd::plain_text, ReadEnd::over_budget,
                        ReadEnd::out_of_memory}) {
        FileFailure f = failure(Failure::not_readable);
        f.read.end = end;
        f.read.images_seen = 2;
        cases.push_back({"a reading that stopped", f});
        f.kind = Failure::incomplete;
        f.read.images = 1;
        f.read.usable = true;
        cases.push_back({"a reading that stopped early", f});
    }
    FileFailure damaged = failure(Failure::incomplete);
    damaged.read = ReadResult{};
    damaged.read.end = ReadEnd::trailer;
    damaged.read.images = 1;
    damaged.read.images_seen = 2;
    damaged.read.usable = true;
    damaged.read.damage = ImageDamage{ImageFault::bad_code, 2, 300, false};
    cases.push_back({"a damaged image", damaged});
    damaged.read.end = ReadEnd::unknown_block;
    cases.push_back({"a damaged image and a stop after it", damaged});
    FileFailure recovered = failure(Failure::recovered);
    recovered.read.end = ReadEnd::stream_cut;
    recovered.read.images = 3;
    recovered.read.images_seen = 3;
    recovered.read.usable = true;
    recovered.read.damage = ImageDamage{ImageFault::data_ended, 3, 0, true};
    cases.push_back({"recovered, the file ends there", recovered});
    recovered.read.images_seen = 4;
    cases.push_back({"recovered, the file ends later", recovered});
    recovered.read.end = ReadEnd::unknown_block;
    recovered.read.damage = ImageDamage{ImageFault::beyond_table, 3, 300, true};
    cases.push_back({"recovered, the reading stopped", recovered});
    recovered.read.end = ReadEnd::stream_cut;
    recovered.read.damage = ImageDamage{};
    recovered.read.images_seen = 3;
    cases.push_back({"recovered, cut between images", recovered});
    FileFailure budget = failure(Failure::over_budget);
    budget.read.refused_image = 2;
    budget.read.refused_area = 60000;
    budget.budget = 1000;
    cases.push_back({"the budget", budget});
    cases.push_back({"no pixels", failure(Failure::no_pixels)});
    cases.push_back({"a folder in the way", failure(Failure::output_refused, detail_words::kFolder)});
    cases.push_back({"a GIF in the way", failure(Failure::output_refused, detail_words::kGifFile)});
    cases.push_back({"read-only", failure(Failure::output_refused, detail_words::kReadOnly)});
    cases.push_back({"written in this run",
                     failure(Failure::output_refused, fill(detail_words::kWrittenInRun, {"/P/Y.GIF"}))});
    cases.push_back({"written by another", failure(Failure::output_refused, fill(detail_words::kWrittenFrom, {"/P/Y.GIF"}))});
    cases.push_back({"written by another program meanwhile",
                     failure(Failure::output_refused, detail_words::kWrittenByAnother)});
    cases.push_back({"the source rewritten meanwhile",
                     failure(Failure::output_refused, detail_words::kChangedInConversion)});
    cases.push_back({"an empty image keeps the source",
                     failure(Failure::source_kept, fill(detail_words::kImageWithoutPixels, {"2"}), "")});
    cases.push_back({"the trash refused", failure(Failure::trash_refused, detail_words::kTrashRefused)});
    cases.push_back({"changed meanwhile", failure(Failure::source_changed)});
    FileFailure gone = failure(Failure::source_changed);
    gone.error = ENOENT;
    cases.push_back({"deleted meanwhile", gone});
    FileFailure not_regular = failure(Failure::open_failed);
    not_regular.error = kNotRegularFile;
    cases.push_back({"not a regular file", not_regular});
    FileFailure library = failure(Failure::image_not_written);
    library.write.status = PngWriteStatus::library_error;
    library.write.message = detail_words::kCompressionFailed;
    cases.push_back({"the compressor failed", library});

    // And from a real conversion: a GIF stored under its output's name, kept for an image that broke.
    const GifWriter::Image whole{0, 0, 2, 2, false, {}, {0, 1, 1, 0}, {}};
    GifWriter::Image broken = whole;
    broken.pixels = {3, 0, 0, 0};
    broken.lzw.min_code_size = 2;
    write_file(folder + "/x.png", GifWriter().header().screen(2, 2, grey_map(2)).image(whole).image(broken).trailer().bytes());
    const FileResult kept = convert(folder + "/x.png");
    ASSERT_EQ(kept.reason.kind, Failure::source_kept);
    cases.push_back({"a GIF stored as its output", kept.reason});
    write_file(folder + "/y.gif", GifWriter().header().screen(2, 2, grey_map(2)).image(whole).image(broken).trailer().bytes());
    ConversionOptions trash = options;
    trash.delete_source = 1;
    const FileResult recovered_kept = convert(folder + "/y.gif", trash);
    ASSERT_EQ(recovered_kept.reason.kind, Failure::source_kept);
    cases.push_back({"a recovered file's source kept", recovered_kept.reason});

    // (The values of these failures are in capitals too; the real conversion's file is left out.)
    const std::string source = folder + "/x.png";
    const CapitalWording capitals;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const std::string english = failure_text(c.second);
        std::string said = failure_text(c.second, capitals);
        ASSERT_FALSE(english.empty());
        EXPECT_EQ(lower(said), lower(english)) << said;
        for (size_t at; (at = said.find(source)) != std::string::npos;) said.erase(at, source.size());
        EXPECT_EQ(said.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << said;
    }
}

// Damaged files as users meet them: cut in the middle of an image, cut between two images, an image
// whose codes go bad and the rest of the file unreadable after it. Each is recovered (every image
// that could be read is written, with the reason) and its source is never lost: -d keeps it and says
// why, an output never replaces it, under its own output's name or as a hard link there.
TEST_F(ConvertFile, DamagedFilesAreRecoveredAndTheirSourcesStay) {
    const GifWriter::Image good{0, 0, 2, 2, false, {}, {0, 1, 1, 0}, {}};
    auto start = [] { return GifWriter().header().screen(2, 2, grey_map(2)); };
    GifWriter::Image cut = good;  // its data breaks off after a byte, and so does the file
    cut.lzw.truncate_at = 1;
    cut.lzw.end_code = false;
    cut.lzw.terminator = false;
    struct Damage {
        const char *name;
        std::vector<uint8_t> gif;
        int64_t images;      // PNG files written from it
        const char *reason;  // the recovered text
    };
    const Damage damages[] = {
        {"cut in image 3", start().image(good).image(good).image(cut).bytes(), 3,
         "image 3: its data ends before its last pixel; the file ends there"},
        {"cut between images 2 and 3", start().image(good).image(good).raw({0x2C, 0, 0}).bytes(), 2,
         "the file ends after image 2"},
        // Clear, 0, then 3: past the two colours; then a byte that begins no block.
        {"garbled codes in image 2",
         start().image(good).descriptor(0, 0, 2, 2).image_codes(2, {4, 0, 3, 0, 0}).byte(0x99).image(good).trailer().bytes(),
         2, "image 2: LZW code 3 out of range; the reading stopped at a block of unknown type after image 2"},
        // Clear, 1, then 7 past entry 6: every pixel decoded, but the file is damaged all the same.
        {"a code beyond the string table in image 2",
         start().image(good).descriptor(0, 0, 2, 2).image_codes(2, {4, 1, 7, 0, 5}).trailer().bytes(), 2,
         "image 2: LZW code 7 beyond the string table"},
    };
    enum class Way { plain, delete_source, self_named, linked };
    for (const Damage &d : damages) {
        for (Way way : {Way::plain, Way::delete_source, Way::self_named, Way::linked}) {
            SCOPED_TRACE(std::string(d.name) + ", way " + std::to_string(int(way)));
            const std::string dir = fresh_folder();
            const std::string source = dir + (way == Way::self_named ? "/x.png" : "/x.gif");
            write_file(source, d.gif);
            if (way == Way::linked) {
                ASSERT_EQ(link(source.c_str(), (dir + "/x.png").c_str()), 0);
            }
            ConversionOptions switches = options;
            switches.delete_source = way == Way::plain ? 0 : 1;
            reporter.clear();

            const FileResult result = convert(source, switches);

            EXPECT_EQ(read_file(source), d.gif) << "the source stays whole, where it was";
            for (const Report &report : reporter.reports()) EXPECT_NE(report.second, "Done.");
            const std::string recovered = std::string("recovered: ") + d.reason;
            switch (way) {
            case Way::plain:
                EXPECT_EQ(result.outcome, FileOutcome::recovered);
                EXPECT_FALSE(failed(result.outcome));
                EXPECT_EQ(failure_text(result.reason), recovered);
                EXPECT_EQ(result.written, d.images);
                for (int64_t image = 1; image <= d.images; ++image) EXPECT_TRUE(is_png(output_name(source, image)));
                break;
            case Way::delete_source:
                EXPECT_EQ(result.outcome, FileOutcome::output_failed);
                EXPECT_EQ(failure_text(result.reason), "not moved to the trash: " + recovered);
                EXPECT_EQ(result.written, d.images);
                break;
            case Way::self_named:
            case Way::linked:
                EXPECT_TRUE(failed(result.outcome));
                EXPECT_EQ(failure_text(result.reason),
                          "the GIF stored as " + dir + "/x.png was not replaced by its output: " + recovered);
                EXPECT_EQ(read_file(dir + "/x.png"), d.gif);
                EXPECT_EQ(result.written, d.images - 1);
                break;
            }
        }
    }
    // --strict, as before: a cut file gives nothing.
    const std::string dir = fresh_folder();
    write_file(dir + "/x.gif", damages[1].gif);
    ConversionOptions strict = options;
    strict.read.recover_damaged = 0;
    const FileResult result = convert(dir + "/x.gif", strict);
    EXPECT_EQ(result.outcome, FileOutcome::not_readable);
    EXPECT_EQ(failure_text(result.reason), "the file ends after image 2");
}

// The damaged fixtures (tests/support/damaged_gifs.h) as stored, with -d, with --strict and as whole
// frames: the outputs, their sizes and the pixels of the rows read, the line, whether the file counts
// as failed (the tool's exit status 1). Every byte of a cut sub-block is read; the images after a
// broken one are read and keep their numbers; nothing claims images that the file may never have held.
TEST_F(ConvertFile, DamagedFixturesGiveWhatCouldBeRead) {
    struct Expected {
        std::vector<std::string> outputs;  // as stored
        const char *line;                  // the recovered line without "recovered: "
        FileOutcome strict;
        std::vector<std::string> strict_outputs;
        const char *strict_line;
        size_t frames;  // files written as whole frames
    };
    const std::vector<std::string> all = {"x.p01", "x.p02", "x.p03", "x.png"};
    const std::map<std::string, Expected> expected = {
        {"cut in the first sub-block of image 1",
         {{"x.png"}, "image 1: its data ends before its last pixel; the file ends there", FileOutcome::not_readable, {},
          "image 1: its data ends before its last pixel", 1}},
        {"cut in the middle of image 1's third sub-block",
         {{"x.png"}, "image 1: its data ends before its last pixel; the file ends there", FileOutcome::not_readable, {},
          "image 1: its data ends before its last pixel", 1}},
        {"cut in the first sub-block of image 3",
         {{"x.p01", "x.p02", "x.png"}, "image 3: its data ends before its last pixel; the file ends there",
          FileOutcome::not_readable, {}, "image 3: its data ends before its last pixel", 3}},
        {"cut after image 3's descriptor",
         {{"x.p01", "x.p02", "x.png"}, "image 3: its data ends before its last pixel; the file ends there",
          FileOutcome::not_readable, {}, "image 3: its data ends before its last pixel", 3}},
        {"a code beyond the string table in image 2",
         {all, "image 2: LZW code 11 beyond the string table", FileOutcome::incomplete, {"x.p02", "x.p03", "x.png"},
          "only 3 of 4 images could be read (image 2: LZW code 11 beyond the string table)", 4}},
        {"a bad index at the first pixel of image 3",
         {{"x.p01", "x.p03", "x.png"}, "only 3 of 4 images could be read (image 3: LZW code 5 out of range)",
          FileOutcome::incomplete, {"x.p01", "x.p03", "x.png"},
          "only 3 of 4 images could be read (image 3: LZW code 5 out of range)", 4}},
        {"a bad index in the last image, then the trailer",
         {all, "image 4: LZW code 5 out of range", FileOutcome::incomplete, {"x.p01", "x.p02", "x.png"},
          "only 3 of 4 images could be read (image 4: LZW code 5 out of range)", 4}},
    };
    // The outputs of one conversion, without the source.
    auto outputs_in = [](const std::string &dir) {
        std::vector<std::string> names = folder_names(dir);
        names.erase(std::remove(names.begin(), names.end(), "x.gif"), names.end());
        return names;
    };
    const std::vector<damaged_gifs::Fixture> fixtures = damaged_gifs::damaged_fixtures();
    ASSERT_EQ(fixtures.size(), expected.size());
    for (const damaged_gifs::Fixture &fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        ASSERT_EQ(expected.count(fixture.name), 1u);
        const Expected &want = expected.at(fixture.name);
        const std::string root = fresh_folder();
        auto convert_with = [&](const char *way, const std::function<void(ConversionOptions &)> &set) {
            const std::string dir = root + "/" + way;
            EXPECT_EQ(mkdir(dir.c_str(), 0755), 0);
            write_file(dir + "/x.gif", fixture.gif);
            ConversionOptions switches = options;
            set(switches);
            return std::make_pair(dir, convert(dir + "/x.gif", switches));
        };

        const auto [dir, result] = convert_with("stored", [](ConversionOptions &) {});
        EXPECT_EQ(result.outcome, FileOutcome::recovered);
        EXPECT_FALSE(failed(result.outcome));
        EXPECT_EQ(failure_text(result.reason), std::string("recovered: ") + want.line);
        const std::vector<std::string> names = outputs_in(dir);
        EXPECT_EQ(names, want.outputs);
        std::vector<std::string> paths;
        for (const std::string &name : names) {
            paths.push_back(dir + "/" + name);
            // x.png is image 1, x.p01 image 2 ...; each as the animation holds it, the damaged one up
            // to the pixel where its data breaks off.
            const int32_t image = name == "x.png" ? 1 : 1 + std::atoi(name.c_str() + 3);
            std::vector<uint8_t> want_pixels = damaged_gifs::fixture_pixels(image);
            size_t read = want_pixels.size();
            if (image == fixture.image) {
                read = size_t(fixture.decoded);
                if (!fixture.cut && !fixture.index_past_table) std::fill_n(want_pixels.begin(), 3, uint8_t(1));
            }
            const png_reader::PngImage png = png_reader::read_png_file(dir + "/" + name);
            ASSERT_TRUE(png.ok) << name << ": " << png.error;
            EXPECT_EQ(png.width * png.height, want_pixels.size()) << name;
            const std::vector<uint32_t> colours = png.colours();
            for (size_t k = 0; k < read && k < colours.size(); ++k)
                ASSERT_EQ(colours[k], 0xFF000000u | 0x010101u * uint32_t(want_pixels[k] * 85)) << name << " pixel " << k;
        }
        std::string report;
        EXPECT_TRUE(pngcheck_ok(paths, &report)) << report;

        // -d keeps the source, and so the file fails; --strict gives nothing of a cut file and drops a
        // broken image, the others keeping their numbers.
        const auto [trash_dir, trashed] = convert_with("trash", [](ConversionOptions &o) { o.delete_source = 1; });
        EXPECT_TRUE(failed(trashed.outcome));
        EXPECT_EQ(failure_text(trashed.reason), std::string("not moved to the trash: recovered: ") + want.line);
        EXPECT_TRUE(exists(trash_dir + "/x.gif"));
        const auto [strict_dir, strict] = convert_with("strict", [](ConversionOptions &o) { o.read.recover_damaged = 0; });
        EXPECT_EQ(strict.outcome, want.strict);
        EXPECT_TRUE(failed(strict.outcome));
        EXPECT_EQ(failure_text(strict.reason), want.strict_line);
        EXPECT_EQ(outputs_in(strict_dir), want.strict_outputs);
        // As whole frames: a frame for every image a browser shows a frame for, the lost one too.
        const auto [frames_dir, frames] =
            convert_with("frames", [](ConversionOptions &o) { o.animated = AnimatedGif::whole_frames; });
        EXPECT_EQ(frames.outcome, FileOutcome::recovered);
        EXPECT_EQ(outputs_in(frames_dir).size(), want.frames);
    }
}

TEST_F(ConvertFile, TheBudgetSaysWhichImageAndHowMuch) {
    write_file(folder + "/x.gif", gif_of_sizes({{2, 2}, {300, 200}, {2, 2}}));
    options.read.pixel_budget = 1000;
    const FileResult result = convert(folder + "/x.gif");
    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(failure_text(result.reason), "image 2 (60000 pixels) would take the file past the pixel budget of 1000 pixels");
    EXPECT_EQ(result.written, 2) << "the images within the budget are written";
}

// Whether the file system of the scratch folder keeps extended attributes in the user namespace.
bool keeps_user_attributes(const std::string &folder) {
    const std::string probe = folder + "/.probe";
    write_file(probe, {1});
    const bool kept = setxattr(probe.c_str(), "user.vantorel.probe", "1", 1, 0) == 0;
    unlink(probe.c_str());
    return kept;
}

// Outputs say which source they came from, so that another process (here: another run, with a record
// of its own) never replaces the output of a source of another name, not even once that source has
// gone to the trash (the output is its only copy outside it); the same source made anew may replace
// its own outputs. A mark of the first form (the source alone) cannot tell a copy from the output
// itself, so its source claims the output only while it is where the mark says.
TEST_F(ConvertFile, OutputsOfAnotherSourceAreRefusedAcrossRuns) {
    if (!keeps_user_attributes(folder)) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
    const std::string lower = folder + "/a.gif", upper = folder + "/a.GIF";
    write_file(lower, gif_of_images(3));
    write_file(upper, gif_of_images(1));
    options.delete_source = 1;
    ASSERT_EQ(convert(lower).outcome, FileOutcome::converted);
    ASSERT_FALSE(exists(lower)) << "in the trash";
    const std::vector<uint8_t> first = read_file(folder + "/a.png");

    OutputRegistry other_run;
    const FileResult result = convert_file(upper.c_str(), options, ConversionTarget{reporter, other_run});
    EXPECT_EQ(result.outcome, FileOutcome::output_failed);
    EXPECT_EQ(failure_text(result.reason), "will not replace " + folder + "/a.png (written from " + lower + ")");
    EXPECT_EQ(read_file(folder + "/a.png"), first);
    EXPECT_TRUE(exists(upper));

    // a.gif made anew (a new file under the same name) takes its outputs back.
    write_file(lower, gif_of_images(1));
    OutputRegistry third_run;
    options.delete_source = 0;
    EXPECT_EQ(convert_file(lower.c_str(), options, ConversionTarget{reporter, third_run}).outcome,
              FileOutcome::converted);

    // Under a mark of the first form, a.gif claims a.png while it is there, and no more once it is gone.
    struct stat source;
    ASSERT_EQ(stat(lower.c_str(), &source), 0);
    const std::string mark = std::to_string(source.st_dev) + " " + std::to_string(source.st_ino) + " " + lower;
    ASSERT_EQ(setxattr((folder + "/a.png").c_str(), "user.vantorel.source", mark.data(), mark.size(), 0), 0);
    OutputRegistry fourth_run;
    EXPECT_EQ(convert_file(upper.c_str(), options, ConversionTarget{reporter, fourth_run}).outcome,
              FileOutcome::output_failed);
    ASSERT_EQ(unlink(lower.c_str()), 0);
    OutputRegistry fifth_run;
    EXPECT_EQ(convert_file(upper.c_str(), options, ConversionTarget{reporter, fifth_run}).outcome,
              FileOutcome::converted);
}

// The digest of the marks: the standard's examples, the bytes given in pieces of any size.
TEST(Sha256, GivesTheStandardsDigests) {
    const std::string million(1000000, 'a');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &[text, digest] : cases) {
        Sha256 whole;
        whole.update(text.data(), text.size());
        EXPECT_EQ(whole.hex(), digest) << text.size() << " bytes";
        Sha256 pieces;  // 1, 2, 3 ... bytes at a time, across the blocks' edges
        for (size_t at = 0, piece = 1; at < text.size(); at += piece, ++piece)
            pieces.update(text.data() + at, std::min(piece, text.size() - at));
        EXPECT_EQ(pieces.hex(), digest) << text.size() << " bytes in pieces";
    }
}

// A stream whose device is full takes every write as failed, small and large, and says why: the
// writers' blocks larger than its buffer included, which a negative count from the stream's write
// once made the C library copy from past them.
TEST(DigestingStream, AFullDeviceFailsEveryWriteWithItsReason) {
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    for (const size_t first : {size_t(0), size_t(100)}) {
        SCOPED_TRACE(first);
        DigestingStream stream(fd);
        ASSERT_NE(stream.file(), nullptr);
        const std::vector<char> bytes(3 * BUFSIZ + 17, 'x');
        if (first > 0) std::fwrite(bytes.data(), 1, first, stream.file());
        EXPECT_LT(std::fwrite(bytes.data(), 1, bytes.size(), stream.file()), bytes.size());
        EXPECT_NE(std::ferror(stream.file()), 0);
        EXPECT_EQ(stream.finish(), ENOSPC);
        EXPECT_EQ(stream.size(), 0);
    }
    close(fd);
}

// The value of the extended attribute name of path, or "" when it has none.
std::string attribute(const std::string &path, const char *name) {
    char value[8192];
    const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
    return length > 0 ? std::string(value, size_t(length)) : std::string();
}

// Each output's mark names its source and the run that wrote it, and proves the output: its own
// device and inode, its size and the SHA-256 of its bytes as written (here against sha256sum). The
// source's part is the same for every output of the source.
TEST_F(ConvertFile, TheMarkProvesTheOutputWritten) {
    if (!keeps_user_attributes(folder)) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_sizes({{64, 64}, {2, 2}}));
    ASSERT_EQ(convert(source).outcome, FileOutcome::converted);
    struct stat from;
    ASSERT_EQ(stat(source.c_str(), &from), 0);
    EXPECT_EQ(attribute(folder + "/x.png", "user.vantorel.source"), attribute(folder + "/x.p01", "user.vantorel.source"));
    for (const char *name : {"x.png", "x.p01"}) {
        const std::string output = folder + "/" + name;
        std::istringstream marked(attribute(output, "user.vantorel.source"));
        std::string version, device, inode, birth, writer, path;
        marked >> version >> device >> inode >> birth >> writer;
        std::getline(marked >> std::ws, path);
        EXPECT_EQ(version, "v2");
        EXPECT_EQ(device + " " + inode, std::to_string(from.st_dev) + " " + std::to_string(from.st_ino));
        EXPECT_EQ(path, source);
        EXPECT_EQ(writer.substr(0, writer.rfind('/')), process_tag());

        struct stat file;
        ASSERT_EQ(stat(output.c_str(), &file), 0);
        std::istringstream facts(attribute(output, "user.vantorel.output"));
        std::string output_device, output_inode, size, digest;
        facts >> output_device >> output_inode >> size >> digest;
        EXPECT_EQ(output_device + " " + output_inode, std::to_string(file.st_dev) + " " + std::to_string(file.st_ino));
        EXPECT_EQ(size, std::to_string(file.st_size));
        FILE *sum = popen(("sha256sum " + shell_quote(output)).c_str(), "r");
        ASSERT_NE(sum, nullptr);
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, sum) != nullptr;
        pclose(sum);
        ASSERT_TRUE(read);
        EXPECT_EQ(digest, std::string(line, 32)) << name << ": the first 128 bits of its SHA-256";
    }
}

// Outputs of an earlier conversion of the same source (they carry its mark) that a new conversion
// does not write are removed once its outputs are in place, and the report says how many; files
// under its output names that it cannot know as its outputs stay and are named; another source's
// outputs and GIF files stay unnamed. A dry run says it, keeping existing files keeps them, and a
// damaged file removes nothing (the earlier outputs may hold images it has lost).
TEST_F(ConvertFile, OutputsOfAnEarlierConversionAreCleared) {
    if (!keeps_user_attributes(folder)) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
    GifWriter::Image cut_image{0, 0, 2, 2, false, {}, {0, 1, 1, 0}, {}};  // the file ends in its data
    cut_image.lzw.truncate_at = 1;
    cut_image.lzw.end_code = false;
    cut_image.lzw.terminator = false;
    GifWriter cut;
    cut.header().screen(2, 2, grey_map(2)).image(2, 2, {0, 1, 1, 0}).image(cut_image);
    struct Case {
        const char *name;
        std::vector<uint8_t> earlier, now;  // the GIF converted first (one PNG per image), then again
        AnimatedGif animated;               // the second conversion's way of writing an animation
        int dry_run, no_clobber;
        std::function<void(const std::string &dir)> between;  // done between the two, or null
        std::vector<std::string> reports;   // "cleared" reports of the second; "@" stands for the folder
        std::vector<std::string> files;     // afterwards
        AnimatedGif first = AnimatedGif::as_stored;  // the first conversion's
    };
    constexpr AnimatedGif as_stored = AnimatedGif::as_stored, frames = AnimatedGif::whole_frames,
                          animated = AnimatedGif::animated_png;
    const std::vector<Case> cases = {
        {"per image, then animated", gif_of_images(3), gif_of_images(3), animated, 0, 0, nullptr,
         {"Removed 2 outputs of an earlier conversion of @/x.gif: @/x.p01 and @/x.p02"}, {"x.gif", "x.png"}},
        {"fewer images now", gif_of_images(5), gif_of_images(2), as_stored, 0, 0, nullptr,
         {"Removed 3 outputs of an earlier conversion of @/x.gif: @/x.p02 to @/x.p04"}, {"x.gif", "x.p01", "x.png"}},
        {"a gap left by an image without pixels", gif_of_sizes({{2, 2}, {0, 2}, {0, 2}, {2, 2}}),
         gif_of_sizes({{2, 2}, {0, 2}, {0, 2}, {2, 2}}), animated, 0, 0, nullptr,
         {"Removed 1 output of an earlier conversion of @/x.gif: @/x.p03"}, {"x.gif", "x.png"}},
        {"a dry run says it", gif_of_images(3), gif_of_images(3), animated, 1, 0, nullptr,
         {"Would remove 2 outputs of an earlier conversion of @/x.gif: @/x.p01 and @/x.p02"},
         {"x.gif", "x.p01", "x.p02", "x.png"}},
        {"keeping existing files keeps them", gif_of_images(3), gif_of_images(3), animated, 0, 1,
         [](const std::string &dir) { unlink((dir + "/x.png").c_str()); },
         {"Kept 2 outputs of an earlier conversion of @/x.gif: @/x.p01 and @/x.p02 (existing files are kept)"},
         {"x.gif", "x.p01", "x.p02", "x.png"}},
        {"... and a dry run says so", gif_of_images(3), gif_of_images(3), animated, 1, 1,
         [](const std::string &dir) { unlink((dir + "/x.png").c_str()); },
         {"Would keep 2 outputs of an earlier conversion of @/x.gif: @/x.p01 and @/x.p02 (existing files are kept)"},
         {"x.gif", "x.p01", "x.p02"}},
        {"files it cannot know as its outputs stay", gif_of_images(4), gif_of_images(4), animated, 0, 0,
         [](const std::string &dir) {
             write_file(dir + "/x.p01", {'m', 'i', 'n', 'e'});                       // a new file: no mark
             std::vector<uint8_t> bytes = read_file(dir + "/x.p02");
             bytes[0] = 'X';
             write_file(dir + "/x.p02", bytes);                                    // marked, rewritten in place
             write_file(dir + "/x.p03", gif_of_images(1));                         // a GIF
         },
         {"Left @/x.p01, @/x.p02: output names of @/x.gif, but no known outputs of it"},
         {"x.gif", "x.p01", "x.p02", "x.p03", "x.png"}},
        {"a damaged file removes nothing", gif_of_images(3), cut.bytes(), as_stored, 0, 0, nullptr, {},
         {"x.gif", "x.p01", "x.p02", "x.png"}},
        {"per image, then whole frames", gif_of_images(3), gif_of_images(3), frames, 0, 0, nullptr,
         {"Removed 3 outputs of an earlier conversion of @/x.gif: @/x.png to @/x.p02"},
         {"x-001.png", "x-002.png", "x-003.png", "x.gif"}},
        {"whole frames, then fewer of them", gif_of_images(4), gif_of_images(2), frames, 0, 0, nullptr,
         {"Removed 2 outputs of an earlier conversion of @/x.gif: @/x-003.png and @/x-004.png"},
         {"x-001.png", "x-002.png", "x.gif"}, frames},
        {"whole frames, then as stored", gif_of_images(2), gif_of_images(2), as_stored, 0, 0, nullptr,
         {"Removed 2 outputs of an earlier conversion of @/x.gif: @/x-001.png and @/x-002.png"},
         {"x.gif", "x.p01", "x.png"}, frames},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        const std::string source = dir + "/x.gif";
        write_file(source, c.earlier);
        ConversionOptions first = options;
        first.animated = c.first;
        ASSERT_FALSE(failed(convert(source, first).outcome));
        if (c.between) c.between(dir);
        write_file(source, c.now);
        ConversionOptions switches = options;
        switches.animated = c.animated;
        switches.dry_run = c.dry_run;
        switches.no_clobber = c.no_clobber;
        RecordingReporter second;
        const FileResult result = convert_file(source.c_str(), switches, ConversionTarget{second, registry});
        EXPECT_FALSE(failed(result.outcome)) << failure_text(result.reason);

        std::vector<std::string> cleared;
        for (const Report &report : second.reports())
            if (report.first == 89) cleared.push_back(report.second);
        std::vector<std::string> want = c.reports;
        for (std::string &text : want)
            for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir);
        EXPECT_EQ(cleared, want);
        EXPECT_EQ(folder_names(dir), c.files);
    }
    // Another source's outputs are that source's.
    const std::string dir = fresh_folder();
    write_file(dir + "/x.p01", gif_of_images(3));  // a GIF under an output name of x.gif: it gives x.png to x.p02
    ASSERT_FALSE(failed(convert(dir + "/x.p01").outcome));
    write_file(dir + "/x.gif", gif_of_images(1));
    ASSERT_EQ(unlink((dir + "/x.png").c_str()), 0);
    RecordingReporter other;
    EXPECT_EQ(convert_file((dir + "/x.gif").c_str(), options, ConversionTarget{other, registry}).outcome,
              FileOutcome::converted);
    for (const Report &report : other.reports()) EXPECT_NE(report.first, 89) << report.second;
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"x.gif", "x.p01", "x.p02", "x.png"}));
}

// Sets or clears the immutable flag of path (which root may set, and nobody may remove a file that
// has it); false where the file system or the user cannot.
bool set_immutable(const std::string &path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

// An earlier output that cannot be removed stays and is named with the system's reason, after those
// that were removed.
TEST_F(ConvertFile, AnEarlierOutputThatCannotBeRemovedIsNamed) {
    if (!keeps_user_attributes(folder)) GTEST_SKIP() << "the scratch folder's file system keeps no user attributes";
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_images(3));
    ASSERT_EQ(convert(source).outcome, FileOutcome::converted);
    if (!set_immutable(folder + "/x.p02", true)) GTEST_SKIP() << "no file can be made immutable here";
    struct Unfix {
        std::string path;
        ~Unfix() { set_immutable(path, false); }
    } unfix{folder + "/x.p02"};
    write_file(source, gif_of_images(1));
    RecordingReporter second;
    EXPECT_EQ(convert_file(source.c_str(), options, ConversionTarget{second, registry}).outcome,
              FileOutcome::converted);
    std::vector<std::string> cleared;
    for (const Report &report : second.reports())
        if (report.first == 89) cleared.push_back(report.second);
    EXPECT_EQ(cleared, (std::vector<std::string>{"Removed 1 output of an earlier conversion of " + source + ": " + folder +
                                                 "/x.p01; " + folder + "/x.p02 could not be removed (" +
                                                 std::strerror(EPERM) + ")"}));
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p02", "x.png"}));
}

// Keeping existing files skips a file whole; a dry run reads the file and says what it would write.
TEST_F(ConvertFile, NoClobberSkipsAndADryRunWritesNothing) {
    const std::string source = folder + "/x.gif";
    write_file(source, gif_of_images(2));
    const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
    write_file(folder + "/x.p01", mine);

    ConversionOptions keep = options;
    keep.no_clobber = 1;
    const FileResult skipped = convert(source, keep);
    EXPECT_EQ(skipped.outcome, FileOutcome::skipped);
    EXPECT_FALSE(failed(skipped.outcome));
    EXPECT_EQ(failure_text(skipped.reason), "skipped: " + folder + "/x.p01 exists");
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p01"}));

    reporter.clear();
    ConversionOptions dry = options;
    dry.dry_run = 1;
    dry.delete_source = 1;
    const FileResult planned = convert(source, dry);
    EXPECT_EQ(planned.outcome, FileOutcome::converted);
    EXPECT_EQ(planned.written, 0);
    const std::vector<Report> want = {{0, "Opening " + source},
                                      {50, "Would write " + folder + "/x.png"},
                                      {70, "Would write " + folder + "/x.p01"},
                                      {90, "Would move " + source + " to the trash"}};
    EXPECT_EQ(reporter.reports(), want);
    EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"x.gif", "x.p01"}));
    EXPECT_EQ(read_file(folder + "/x.p01"), mine);
}

// An executor that does something to the source while its images are being written.
class ChangingExecutor : public ImageExecutor {
public:
    explicit ChangingExecutor(std::function<void()> change) : m_change(std::move(change)) {}
    unsigned helpers() const override { return 1; }
    void run(std::function<void()> task) override {
        m_change();
        task();
    }

private:
    std::function<void()> m_change;
};

// A source changed or deleted during its conversion with -d is not trashed, and the reason says which.
TEST_F(ConvertFile, ASourceChangedOrDeletedDuringItsConversionIsNotTrashedAndSaysWhich) {
    const std::string source = folder + "/x.gif";
    struct Case {
        const char *name;
        std::function<void()> change;
        const char *reason;
        bool stays;
    };
    const Case cases[] = {
        {"changed",
         [&] {
             std::vector<uint8_t> bytes = read_file(source);
             bytes.push_back(0);  // a byte after the trailer: the same GIF, another file
             write_file(source, bytes);
         },
         "not moved to the trash: it changed during its conversion", true},
        {"deleted", [&] { unlink(source.c_str()); },
         "not moved to the trash: it was deleted or moved away during its conversion", false},
        {"moved away", [&] { rename(source.c_str(), (folder + "/elsewhere.gif").c_str()); },
         "not moved to the trash: it was deleted or moved away during its conversion", false},
    };
    options.delete_source = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(source, gif_of_images(2));
        ChangingExecutor changing(c.change);
        OutputRegistry own;
        const FileResult result = convert_file(source.c_str(), options, ConversionTarget{reporter, own, &changing});
        EXPECT_EQ(result.outcome, FileOutcome::output_failed);
        EXPECT_EQ(failure_text(result.reason), c.reason);
        EXPECT_EQ(exists(source), c.stays);
        EXPECT_EQ(result.written, 2);
    }
}

// A reporter that runs an action once, at the report whose text is when.
class ActingReporter : public RecordingReporter {
public:
    ActingReporter(std::string when, std::function<void()> action) : m_when(std::move(when)), m_action(std::move(action)) {}
    void status(Step step, int percent, const std::string &name) override {
        RecordingReporter::status(step, percent, name);
        if (step_trace(step, name) == m_when && m_action) std::exchange(m_action, nullptr)();
    }

private:
    std::string m_when;
    std::function<void()> m_action;
};

// Waits until the clock that stamps files has passed the change time of path (to the second, or to
// its tick).
void wait_past_change_of(const std::string &path, bool whole_second) {
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                         (now.tv_sec < info.st_ctim.tv_sec ||
                          (now.tv_sec == info.st_ctim.tv_sec && (whole_second || now.tv_nsec <= info.st_ctim.tv_nsec)));)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A GIF stored under its own output's name and rewritten there while it converts (in place, the same
// inode, as cp does; or replaced by another file) holds another picture now: it is never replaced,
// neither at the check nor at the rename, and the file fails saying why.
TEST_F(ConvertFile, ASourceRewrittenUnderItsOutputNameIsNeverReplaced) {
    const std::vector<uint8_t> other = gif_of_sizes({{5, 5}});
    enum class Rewrite {
        in_place,  // truncated and written anew, the same inode (as cp does)
        same_size_and_time,  // in place with as many bytes, its modification time put back: only its
                             // change time tells
        new_file,  // another file takes the name
    };
    struct Case {
        const char *name;
        int images;
        const char *when;  // the report at which the source is rewritten; "@" stands for the folder
        Rewrite rewrite;
        const char *reason;
        int64_t written;
    };
    const Case cases[] = {
        {"in place, before its output is renamed", 1, "Writing @/x.png", Rewrite::in_place,
         "will not replace @/x.png (it changed during its conversion)", 0},
        {"in place, once the other outputs are in place", 3, "written @/x.p02", Rewrite::in_place,
         "will not replace @/x.png (it changed during its conversion)", 2},
        {"in place, the same size and modification time", 1, "Writing @/x.png", Rewrite::same_size_and_time,
         "will not replace @/x.png (it changed during its conversion)", 0},
        {"a new file under the name", 2, "written @/x.p01", Rewrite::new_file, "will not replace @/x.png (a GIF file)", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        const std::string source = dir + "/x.png";
        write_file(source, gif_of_images(c.images));
        auto here = [&dir](std::string text) {
            text.replace(text.find('@'), 1, dir);
            return text;
        };
        std::vector<uint8_t> rewritten = other;
        ActingReporter acting(here(c.when), [&] {
            switch (c.rewrite) {
            case Rewrite::in_place:
                write_file(source, other);
                break;
            case Rewrite::same_size_and_time: {
                struct stat before;
                ASSERT_EQ(stat(source.c_str(), &before), 0);
                rewritten = read_file(source);
                rewritten[13] ^= 0xFF;  // the first colour of the global table
                wait_past_change_of(source, false);  // so that its change time differs
                write_file(source, rewritten);
                const timespec times[2] = {before.st_atim, before.st_mtim};
                ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
                break;
            }
            case Rewrite::new_file:
                write_file(dir + "/new", other);
                ASSERT_EQ(rename((dir + "/new").c_str(), source.c_str()), 0);
                break;
            }
        });
        const FileResult result = convert_file(source.c_str(), options, ConversionTarget{acting, registry});
        EXPECT_EQ(result.outcome, FileOutcome::output_failed);
        EXPECT_EQ(failure_text(result.reason), here(c.reason));
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(read_file(source), rewritten) << "the new picture stays";
        for (const std::string &name : folder_names(dir)) EXPECT_NE(name.rfind(".vantorel-", 0), 0u) << name;
    }
}

SourceIdentity identity_of(const std::string &path) {
    struct stat info{};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return source_identity(path, info);
}

// The run's record knows an output by its inode and the time that inode last changed: once another
// file has the inode (an inode freed and used again, or the file rewritten since), it is no output of
// this run, and another source may have the name.
TEST(OutputRegistry, AnOutputIsKnownByItsInodeAndItsChangeTime) {
    const std::string dir = fresh_folder();
    write_file(dir + "/a.gif", gif_of_images(1));
    write_file(dir + "/b.gif", gif_of_images(1));
    const SourceIdentity a = identity_of(dir + "/a.gif"), b = identity_of(dir + "/b.gif");
    const std::string output = dir + "/x.png";
    write_file(output, {'p'});
    OutputRegistry run;
    run.record(output, a);
    mode_t mode = 0;
    std::string reason;
    EXPECT_EQ(run.check(output, a, &mode, &reason), OutputCheck::free_to_write);
    EXPECT_EQ(run.check(output, b, &mode, &reason), OutputCheck::refused);
    EXPECT_EQ(reason, fill(detail_words::kWrittenInRun, {a.path}));

    wait_past_change_of(output, false);
    write_file(output, {'q'});  // the same inode, another file
    reason.clear();
    EXPECT_EQ(run.check(output, b, &mode, &reason), OutputCheck::free_to_write) << reason;
}

// Where the file system keeps no marks (a ramfs), a file under an output name that changed in a
// second before the run began is replaced, saying that its source is unknown; one that changed in a
// later second than the run's start was written by another program meanwhile, and is refused.
TEST(OutputRegistry, WithoutMarksTheChangeTimeTellsAnotherProgramsOutput) {
    const std::string dir = fresh_folder() + "/ram";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    if (mount("vantorel-test", dir.c_str(), "ramfs", 0, nullptr) != 0)
        GTEST_SKIP() << "no ramfs could be mounted here (" << std::strerror(errno) << ")";
    struct Unmount {
        std::string dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    write_file(dir + "/a.gif", gif_of_images(2));
    const SourceIdentity source = identity_of(dir + "/a.gif");
    write_file(dir + "/a.png", {'p'});
    wait_past_change_of(dir + "/a.png", true);
    OutputRegistry run;
    mode_t mode = 0;
    std::string reason;
    EXPECT_EQ(run.check(dir + "/a.png", source, &mode, &reason), OutputCheck::replaces_unmarked) << reason;

    const std::string began = dir + "/began";
    write_file(began, {'b'});  // changed when the run had begun, or later
    wait_past_change_of(began, true);
    write_file(dir + "/a.p01", {'q'});
    EXPECT_EQ(run.check(dir + "/a.p01", source, &mode, &reason), OutputCheck::refused);
    EXPECT_EQ(reason, detail_words::kWrittenByAnother);
}

// A process killed outright leaves its temporaries. The first time a run writes into that folder it
// removes those of processes that have ended, and nothing else: not a live process's, not one of
// another boot (or machine) or of another process namespace (a container), not one named without the
// process's parts. The folders a run has cleared are the run's: it looks at each once, and another
// run (another registry, also in this process) looks again.
TEST(Temporaries, ThoseOfAnEndedProcessGoWhenARunFirstWritesInTheirFolder) {
    const std::string tag = process_tag();
    if (tag.empty()) GTEST_SKIP() << "no /proc here to tell processes apart";
    const std::string dir = fresh_folder();
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    struct stat folder_file;
    ASSERT_EQ(fstat(folder, &folder_file), 0);
    // A child that makes a temporary and ends without removing it (as a killed process), or stays
    // until told.
    auto child_temporary = [&](bool stays, pid_t *pid, int *release) {
        int name_pipe[2], stay_pipe[2];
        EXPECT_EQ(pipe(name_pipe), 0);
        EXPECT_EQ(pipe(stay_pipe), 0);
        *pid = fork();
        if (*pid == 0) {
            std::string name;
            const int fd = create_temporary(folder, ".vantorel-", &name);
            const ssize_t sent = write(name_pipe[1], name.c_str(), name.size());
            close(name_pipe[1]);
            close(stay_pipe[1]);
            char byte;
            if (stays) (void)read(stay_pipe[0], &byte, 1);
            _exit(fd >= 0 && sent == ssize_t(name.size()) ? 0 : 1);
        }
        close(name_pipe[1]);
        close(stay_pipe[0]);
        char name[256];
        const ssize_t length = read(name_pipe[0], name, sizeof name);
        close(name_pipe[0]);
        *release = stay_pipe[1];
        return std::string(name, size_t(length > 0 ? length : 0));
    };
    pid_t ended = 0, alive = 0;
    int release_ended = -1, release_alive = -1;
    const std::string of_ended = child_temporary(false, &ended, &release_ended);
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    ASSERT_EQ(status, 0);
    close(release_ended);
    const std::string of_alive = child_temporary(true, &alive, &release_alive);
    ASSERT_EQ(of_ended.rfind(".vantorel-", 0), 0u);
    // The same parts but another boot's; this process's number with another start (a number used
    // again); this process's own; the name of an earlier version.
    const std::string other_boot = ".vantorel-00000000" + of_ended.substr(18);
    const size_t start_at = tag.rfind('-') + 1;
    const std::string reused = ".vantorel-" + tag.substr(0, start_at) + "1-Ab3dE9";
    const std::string own = ".vantorel-" + tag + "-Zz9yX8";
    // The ended process's parts, but in another process namespace (a container): the number is not
    // one of this namespace's.
    const size_t namespace_end = of_ended.find('-', 19);
    const std::string other_namespace = of_ended.substr(0, 19) + "1" + of_ended.substr(namespace_end);
    for (const std::string &name : {other_boot, reused, own, other_namespace, std::string(".vantorel-Ab3dE9")})
        write_file(dir + "/" + name, {'t'});

    std::vector<std::string> want = {of_ended, other_boot, reused, own, other_namespace, of_alive, ".vantorel-Ab3dE9"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(folder_names(dir), want) << "making a temporary removes nothing";
    OutputRegistry run;
    run.clear_abandoned_temporaries(dir, folder_file, ".vantorel-");
    want = {other_boot, own, other_namespace, of_alive, ".vantorel-Ab3dE9"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(folder_names(dir), want);

    // Left by a process that ended after the run had looked: the same run does not look again, the
    // next one does.
    const std::string of_ended_later = child_temporary(false, &ended, &release_ended);
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    close(release_ended);
    run.clear_abandoned_temporaries(dir, folder_file, ".vantorel-");
    EXPECT_TRUE(exists(dir + "/" + of_ended_later));
    OutputRegistry next_run;
    next_run.clear_abandoned_temporaries(dir, folder_file, ".vantorel-");
    EXPECT_FALSE(exists(dir + "/" + of_ended_later));
    EXPECT_EQ(folder_names(dir), want);

    close(release_alive);
    ASSERT_EQ(waitpid(alive, &status, 0), alive);
    close(folder);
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

// The headless tool, run as a separate process: options, exit statuses, its lines, and the corpus.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "corpus.h"
#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"

// Starts the command-line tool as a child process and judges it by what a shell would see: its
// exit status, its two output streams and the files it leaves. A test usually lays out GIF files
// in a fresh folder, passes options and paths to run_cli, and gets back the status with the
// captured text. Where the PNG files matter, it then reads them back from disk. The captures go to
// two fixed files in the scratch folder, so runs have to follow one another.
extern char **environ;

namespace fs = std::filesystem;
using namespace gif_writer;

namespace {

struct CliRun {
    int status = -1;  // exit status, or -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Blocks until the tool ends. Both streams go to files instead of pipes, so a tool that prints a
// lot cannot stall on a full pipe while this process waits. O_TRUNC drops the text of the run
// before.
CliRun run_cli(const std::vector<std::string> &arguments) {
    const std::string out = scratch_root() + "/cli-stdout";
    const std::string err = scratch_root() + "/cli-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The first entry is the program's own name, by convention. The pointers borrow from the
    // strings in arguments, which have to stay alive and unchanged until the spawn returns;
    // posix_spawn does not write through them, hence the casts.
    std::vector<char *> argv = {const_cast<char *>(VANTOREL_CLI)};
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    // posix_spawn returns its error number directly. The child gets this process's environment
    // and, with no attributes given, its umask too.
    const int spawned = posix_spawn(&pid, VANTOREL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without a child there is no pid to wait for; the status stays -1, which no test expects, so
    // the caller's check fails.
    if (spawned != 0) return run;
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    // A tool killed by a signal, as in a crash, has no exit status and leaves -1.
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    // Read only after waitpid, when the child has written all it will write.
    const std::vector<uint8_t> out_bytes = read_file(out), err_bytes = read_file(err);
    run.out.assign(out_bytes.begin(), out_bytes.end());
    run.err.assign(err_bytes.begin(), err_bytes.end());
    return run;
}

// An empty part is found in every text, so a table row with "" checks nothing here; tests that
// need an empty stream compare it separately.
bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(Cli, RefusesBadUsageAndAnswersHelpAndVersion) {
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        int status;
        std::string out;  // part of standard output
        std::string err;  // part of standard error
    };
    // The rows also cover the ways of giving a value: attached (-j0), after an equals sign
    // (--jobs=many) and as the next argument, where -5 has to be refused as a bad value of
    // --max-pixels.
    const std::vector<Case> cases = {
        {"no file", {}, 2, "", "Usage: vantorel-cli"},
        {"only options", {"-q", "-i"}, 2, "", "no file"},
        {"unknown option", {"--frobnicate", "x.gif"}, 2, "", "unknown option --frobnicate"},
        {"missing value", {"x.gif", "--jobs"}, 2, "", "needs a value"},
        {"zero jobs", {"-j0", "x.gif"}, 2, "", "--jobs"},
        {"jobs not a number", {"--jobs=many", "x.gif"}, 2, "", "--jobs"},
        {"pixels not a number", {"--max-pixels", "-5", "x.gif"}, 2, "", "--max-pixels"},
        {"value on a switch", {"--quiet=1", "x.gif"}, 2, "", "takes no value"},
        {"help", {"--help"}, 0, "Usage: vantorel-cli", ""},
        {"version", {"--version"}, 0, "1.4.0\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = run_cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(contains(run.out, c.out)) << run.out;
        EXPECT_TRUE(contains(run.err, c.err)) << run.err;
        // Refused usage has to keep standard output empty, so that a caller reading it gets no
        // stray text.
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
        }
    }
    // The table looks only for a part of the text; this pins the whole output.
    EXPECT_EQ(run_cli({"--version"}).out, "1.4.0\n");
}

TEST(Cli, ExitsWithOneWhenAnyFileIsNotConverted) {
    const std::string dir = fresh_folder();
    write_file(dir + "/good.gif", gif_of_images(1));
    write_file(dir + "/text.gif", {'h', 'e', 'l', 'l', 'o'});
    // Ends after its image without a trailer: damage that recovery forgives.
    write_file(dir + "/cut.gif", GifWriter().header().screen(2, 2, {{0, 0, 0}, {9, 9, 9}}).image(2, 2, {0, 1, 1, 0}).bytes());
    // 4 x 4 is 16 pixels, so the limit is tested from both sides: a budget of 16 still lets the
    // file through, 15 does not.
    write_file(dir + "/big.gif", gif_of_sizes({{4, 4}}));

    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        int status;
        std::string err;  // part of standard error
    };
    // good.gif goes along with text.gif to show that one failure is enough for status 1. cut.gif
    // appears with and without --strict, so only the switch can explain the different status.
    const std::vector<Case> cases = {
        {"converted", {dir + "/good.gif", dir + "/cut.gif"}, 0, ""},
        {"not a GIF", {dir + "/good.gif", dir + "/text.gif"}, 1, dir + "/text.gif: not a readable GIF file"},
        {"missing", {dir + "/none.gif"}, 1, dir + "/none.gif"},
        {"strict refuses damage", {"--strict", dir + "/cut.gif"}, 1, "cut.gif: not a readable GIF file"},
        {"within the pixel budget", {"--max-pixels", "16", dir + "/big.gif"}, 0, ""},
        {"over the pixel budget", {"--max-pixels=15", dir + "/big.gif"}, 1, "big.gif: not a readable GIF file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = run_cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_TRUE(contains(run.err, c.err)) << run.err;
        // A run without failures prints nothing at all on standard error.
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(Cli, SwitchesReachTheOutput) {
    struct Case {
        const char *name;
        std::vector<std::string> options;
        int interlace;
        bool software;
        bool histogram;
    };
    const std::vector<Case> cases = {
        {"defaults", {}, 0, true, true},
        {"interlace", {"-i"}, 1, true, true},
        {"no software", {"--no-software"}, 0, false, true},
        {"no histogram", {"--no-histogram", "--interlace"}, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row, so that the PNG read below cannot be one left by the row before.
        const std::string dir = fresh_folder();
        write_file(dir + "/x.gif", gif_of_images(1));
        std::vector<std::string> arguments = c.options;
        arguments.push_back(dir + "/x.gif");
        ASSERT_EQ(run_cli(arguments).status, 0);

        const png_reader::PngImage png = png_reader::read_png_file(dir + "/x.png");
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.interlace, c.interlace);
        const bool software = std::any_of(png.texts.begin(), png.texts.end(),
                                          [](const png_reader::PngText &text) { return text.key == "Software"; });
        EXPECT_EQ(software, c.software);
        // The histogram switch is seen through the hist chunk: the reader's list is empty when the
        // PNG has none.
        EXPECT_EQ(!png.hist.empty(), c.histogram);
        EXPECT_TRUE(exists(dir + "/x.gif"));
    }
}

TEST(Cli, OutputsGetTheModeOfANewFile) {
    const std::string dir = fresh_folder();
    write_file(dir + "/x.gif", gif_of_images(2));
    // The umask belongs to the whole process and is inherited by the child. It is put back before
    // the first assertion, since a failed ASSERT returns at once and would leave it set for later
    // tests.
    const mode_t saved = umask(027);
    const CliRun run = run_cli({dir + "/x.gif"});
    umask(saved);
    ASSERT_EQ(run.status, 0);
    for (const char *name : {"/x.png", "/x.p01"}) {
        struct stat info;
        ASSERT_EQ(stat((dir + name).c_str(), &info), 0);
        // An ordinary new file asks for 0666, and 0666 without the bits of 027 is 0640. Outputs
        // left with the private 0600 of a typical temporary file would fail here.
        EXPECT_EQ(info.st_mode & 0777, 0640u) << name;
    }
}

TEST(Cli, DeleteSourceTrashesConvertedFilesOnly) {
    const std::string dir = fresh_folder();
    write_file(dir + "/moved.gif", gif_of_images(1));
    write_file(dir + "/self.png", gif_of_images(1));  // a GIF whose output takes its own name
    write_file(dir + "/junk.gif", {'j', 'u', 'n', 'k'});

    // The unreadable junk.gif makes the status 1, yet must not keep the other two from being
    // converted.
    const CliRun run = run_cli({"-d", dir + "/moved.gif", dir + "/self.png", dir + "/junk.gif"});

    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(exists(dir + "/moved.gif"));
    EXPECT_TRUE(exists(trash_folder() + "/files/moved.gif"));
    EXPECT_TRUE(png_reader::read_png_file(dir + "/self.png").ok);
    EXPECT_TRUE(exists(dir + "/junk.gif"));
    EXPECT_TRUE(contains(run.out, "Deleting " + dir + "/moved.gif\n"));
    // The output has already replaced this source under its own name, so moving that name to the
    // trash would throw away the new PNG.
    EXPECT_FALSE(contains(run.out, "Deleting " + dir + "/self.png"));
}

// With four jobs the files may finish in any order, so the test fixes only that the lines of one
// file are adjacent and in sequence.
TEST(Cli, KeepsEachFilesLinesTogether) {
    const std::string dir = fresh_folder();
    std::vector<std::string> arguments = {"--jobs", "4"};
    for (int k = 0; k < 12; ++k) {
        const std::string path = dir + "/f" + std::to_string(k) + ".gif";
        write_file(path, gif_of_images(3));
        arguments.push_back(path);
    }
    const CliRun run = run_cli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(run.out.substr(start, end - start));
    }
    // Each file of three images gives five lines: Opening, three times Writing, Done.
    ASSERT_EQ(lines.size(), 12u * 5u);
    for (size_t k = 0; k < lines.size(); k += 5) {
        ASSERT_EQ(lines[k].rfind("Opening " + dir + "/f", 0), 0u) << lines[k];
        // Cuts the 8 characters of "Opening " and the 4 of ".gif": from "Opening /t/f3.gif", 17
        // characters, it takes 5 from position 8, "/t/f3". The block itself thus says which file
        // the next four lines must name.
        const std::string stem = lines[k].substr(8, lines[k].size() - 8 - 4);
        EXPECT_EQ(lines[k + 1], "Writing " + stem + ".png");
        EXPECT_EQ(lines[k + 2], "Writing " + stem + ".p01");
        EXPECT_EQ(lines[k + 3], "Writing " + stem + ".p02");
        EXPECT_EQ(lines[k + 4], "Done.");
    }
}

// Every GIF of the corpus converted four at a time: each output is a PNG that pngcheck and libpng
// accept. Converted again one at a time, the outputs are the same bytes (the largest files are left
// out of that second run to keep it quick).
TEST(Cli, ConvertsTheCorpusAlikeWithAnyNumberOfJobs) {
    SKIP_WITHOUT_CORPUS();
    const fs::path corpus = corpus_folder();
    const std::string dir = fresh_folder();
    const std::string four = dir + "/four", one = dir + "/one";
    // Outputs are written beside their sources, so the tool works on a copy and the corpus stays
    // as it is.
    fs::copy(corpus, four, fs::copy_options::recursive);
    std::vector<std::string> four_arguments = {"-q", "--jobs=4"}, one_arguments = {"-q", "-j1"};
    std::vector<std::string> compared;  // sources converted by both runs, relative to the copy
    for (const auto &entry : fs::recursive_directory_iterator(four)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".gif") continue;
        four_arguments.push_back(entry.path().string());
        if (entry.file_size() > 256 * 1024) continue;
        const fs::path relative = fs::relative(entry.path(), four);
        // copy_file does not create missing folders.
        fs::create_directories(one / relative.parent_path());
        fs::copy_file(entry.path(), one / relative);
        one_arguments.push_back((one / relative).string());
        compared.push_back(relative.string());
    }
    // The list starts with two options, so more than two entries means at least one GIF was found.
    ASSERT_GT(four_arguments.size(), 2u) << "no .gif file in " << corpus;

    const CliRun run_four = run_cli(four_arguments);
    const CliRun run_one = run_cli(one_arguments);
    // A corpus may hold files damaged beyond reading, which do not convert (status 1).
    EXPECT_TRUE(run_four.status == 0 || run_four.status == 1) << run_four.status;
    EXPECT_EQ(run_one.status, run_four.status);
    EXPECT_EQ(run_four.out, "");

    auto outputs_in = [](const std::string &copy) {
        std::vector<std::string> names;
        for (const auto &entry : fs::recursive_directory_iterator(copy)) {
            const std::string extension = entry.path().extension().string();
            // Takes .png as well as .p01 and longer numbers such as .p100. The names are relative
            // to the copy so that both copies can be compared, and sorted because a directory walk
            // has no fixed order.
            if (entry.is_regular_file() && extension.size() >= 4 && extension.compare(0, 2, ".p") == 0) {
                names.push_back(fs::relative(entry.path(), copy).string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> outputs = outputs_in(four);
    ASSERT_FALSE(outputs.empty());
    std::vector<std::string> paths;
    for (const std::string &name : outputs) {
        SCOPED_TRACE(name);
        paths.push_back(four + "/" + name);
        const png_reader::PngImage png = png_reader::read_png_file(paths.back());
        EXPECT_TRUE(png.ok) << png.error;
    }
    std::string report;
    EXPECT_TRUE(pngcheck_ok(paths, &report)) << report;

    size_t compared_outputs = 0;
    for (const std::string &name : outputs_in(one)) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_file(one + "/" + name), read_file(four + "/" + name));
        ++compared_outputs;
    }
    // binary_search below needs sorted names.
    std::sort(compared.begin(), compared.end());
    size_t expected_outputs = 0;
    for (const std::string &name : outputs) {
        const std::string stem = name.substr(0, name.rfind('.'));
        // Counts the outputs of the first run whose source was also in the second: a/x.p01 counts
        // when a/x.gif is in compared. The loop above sees only files the second run did write, so
        // this count is what reveals a missing one.
        expected_outputs += std::binary_search(compared.begin(), compared.end(), stem + ".gif") ? 1 : 0;
    }
    EXPECT_EQ(compared_outputs, expected_outputs);
}

}  // namespace

// What the headless tool tells people and scripts, run as a process: the bytes of the closing line
// against the files on disk, the report of every file (read back by an independent JSON reader) at
// any -j, in a dry run and in a run ended by a signal, a GIF through a pipe, a watched folder, and the
// time left on the progress line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"
#include "summary.h"
#include "temporaries_seen.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using nlohmann::json;

// The tool in folder dir with these arguments (and environment), its streams the files of start().
Launch launch_in(const std::string &dir, std::vector<std::string> arguments,
                 std::vector<std::pair<std::string, std::string>> environment = {}) {
    Launch launch;
    launch.cwd = dir;
    launch.arguments = std::move(arguments);
    launch.environment = std::move(environment);
    return launch;
}

int64_t size_of(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? int64_t(info.st_size) : -1;
}

std::string text_of(const std::string &path) {
    const Bytes bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// The records of a report, one JSON object a line; every line must parse, and end with its line end.
std::vector<json> records_of(const std::string &report) {
    std::vector<json> records;
    size_t start = 0;
    for (size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        records.push_back(json::parse(report.substr(start, end - start)));
    EXPECT_EQ(start, report.size()) << "a record without its line end";
    return records;
}

// The closing line's "N PNG files written: A from B of GIF", for the amounts the files on disk make.
std::string bytes_said(int64_t png_bytes, int64_t gif_bytes) {
    ShownBytes png, gif;
    shown_pair(png_bytes, gif_bytes, &png, &gif);
    return bytes_words(png) + " from " + bytes_words(gif) + " of GIF";
}

// A pipe whose reading end the tool gets as standard input; the test writes through the other.
struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() {
        int ends[2];
        if (pipe(ends) == 0) read_end = ends[0], write_end = ends[1];
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    void close_read() {
        if (read_end >= 0) close(read_end);
        read_end = -1;
    }
    void close_write() {
        if (write_end >= 0) close(write_end);
        write_end = -1;
    }
    // Writes bytes in chunks with a pause after each, so that the tool reads them as they come; stops
    // where the tool has gone without reading them all (a usage error).
    void write_slowly(const Bytes &bytes, size_t chunk, std::chrono::milliseconds pause) {
        signal(SIGPIPE, SIG_IGN);
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            const size_t count = std::min(chunk, bytes.size() - at);
            if (write(write_end, bytes.data() + at, count) != ssize_t(count)) break;
            std::this_thread::sleep_for(pause);
        }
        close_write();
    }
};

// The tool run with gif through a pipe on its standard input, written slowly, in folder dir.
ToolRun run_piped(const std::string &dir, std::vector<std::string> arguments, const Bytes &gif) {
    Pipe in;
    Launch launch = launch_in(dir, std::move(arguments));
    launch.in_fd = in.read_end;
    const std::string out = dir + "/../piped.out", err = dir + "/../piped.err";
    const pid_t pid = start(launch, out, err);
    in.close_read();
    std::thread writer([&] { in.write_slowly(gif, std::max<size_t>(1, gif.size() / 4), std::chrono::milliseconds(5)); });
    ToolRun run = finish(pid, out, err);
    writer.join();
    return run;
}

// A terminal for the tool's standard input or output (the other end stays open with the test).
struct Terminal {
    int master = -1, slave = -1;
    Terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Terminal() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
};

// Names of the files in dir (and below) that the tool made: PNG outputs, as opposed to the GIFs.
std::vector<std::string> outputs_in(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, std::regex(R"(.*(\.png|\.p[0-9]+))")))
            names.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// -- the bytes ------------------------------------------------------------------------------------

// The closing line says the bytes of the PNG files written and of the GIF files they came from, as
// the files on disk weigh them: in every way of writing, with a failure (whose GIF counts nowhere)
// and a skipped file among them.
TEST(Scripts, TheClosingLineSaysTheBytesOfTheFilesOnDisk) {
    struct Case {
        const char *name;
        std::vector<std::string> switches;
    };
    const std::vector<Case> cases = {{"as stored", {}}, {"animated PNG", {"-a"}}, {"whole frames", {"-F"}},
                                     {"smallest", {"-O", "--no-histogram"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        write_file(dir + "/anim.gif", noisy_gif(3, 40));
        write_file(dir + "/still.gif", gif_of_images(1));
        write_file(dir + "/text.gif", {'n', 'o'});
        write_file(dir + "/kept.gif", gif_of_images(1));
        write_file(dir + "/kept.png", {'o', 'l', 'd'});
        std::vector<std::string> arguments = c.switches;
        for (const char *name : {"-n", "-j3", "anim.gif", "still.gif", "text.gif", "kept.gif"}) arguments.push_back(name);
        const ToolRun run = run_tool(launch_in(dir, arguments));
        EXPECT_EQ(run.status, 1) << run.err;
        int64_t png_bytes = 0;
        std::vector<std::string> written = outputs_in(dir);
        written.erase(std::remove(written.begin(), written.end(), "kept.png"), written.end());
        for (const std::string &name : written) png_bytes += size_of(dir + "/" + name);
        const int64_t gif_bytes = size_of(dir + "/anim.gif") + size_of(dir + "/still.gif");
        const std::string count = std::to_string(written.size()) + " PNG files written: ";
        EXPECT_TRUE(contains(run.err, "vantorel-cli: 2 files converted, 1 failed, 1 skipped, " + count +
                                          bytes_said(png_bytes, gif_bytes) + "\n"))
            << run.err;
    }
}

// -- the report -----------------------------------------------------------------------------------

// A report holds one record a file, in the order of the names at any -j: its outcome from the fixed
// set, the words of its line, its outputs with their bytes on disk, the bytes of its GIF, what an
// earlier conversion left and was removed, and whether the source went to the trash. Names that
// are no UTF-8 stay JSON that any reader takes.
TEST(Scripts, TheReportHasARecordOfEveryFileInTheOrderOfTheNames) {
    const std::string odd = std::string("odd\n\xff") + "name.gif";
    auto make = [&](const std::string &dir) {
        write_file(dir + "/two.gif", gif_of_images(2));
        write_file(dir + "/cut.gif", gif_cut_in_image_3());
        write_file(dir + "/text.gif", {'n', 'o'});
        write_file(dir + "/kept.gif", gif_of_images(1));
        write_file(dir + "/kept.png", {'o', 'l', 'd'});
        write_file(dir + "/" + odd, gif_of_images(1));
        fs::create_directories(dir + "/folder");
        for (int k = 0; k < 8; ++k) write_file(dir + "/f" + std::to_string(k) + ".gif", noisy_gif(1 + k % 3, 30 + 20 * k));
    };
    std::vector<std::string> names = {"f0.gif", "two.gif", "cut.gif", "text.gif", "none.gif", "kept.gif", "folder", odd};
    for (int k = 1; k < 8; ++k) names.push_back("f" + std::to_string(k) + ".gif");

    std::string first_report;
    for (const char *jobs : {"-j1", "-j4"}) {
        SCOPED_TRACE(jobs);
        const std::string dir = fresh_folder();
        make(dir);
        std::vector<std::string> arguments = {jobs, "-n", "--report", "report.jsonl"};
        arguments.insert(arguments.end(), names.begin(), names.end());
        const ToolRun run = run_tool(launch_in(dir, arguments));
        EXPECT_EQ(run.status, 1) << run.err;
        const std::string report = text_of(dir + "/report.jsonl");
        const std::vector<json> records = records_of(report);
        ASSERT_EQ(records.size(), names.size()) << report;
        for (size_t k = 0; k < names.size(); ++k) {
            const json &record = records[k];
            SCOPED_TRACE(record.dump());
            const std::string source = record.at("source");
            EXPECT_EQ(source, names[k] == odd ? std::string("odd\n\xEF\xBF\xBDname.gif") : names[k]);
            EXPECT_FALSE(record.at("dry_run").get<bool>());
            EXPECT_FALSE(record.at("trashed").get<bool>());
            EXPECT_TRUE(record.at("removed").empty());
            EXPECT_TRUE(record.at("note").is_null());
            const std::string outcome = record.at("outcome");
            EXPECT_TRUE(outcome == "converted" || outcome == "recovered" || outcome == "failed" || outcome == "skipped");
            // Each output as it is on disk.
            for (const json &output : record.at("outputs")) {
                const std::string name = output.at("name");
                EXPECT_EQ(output.at("bytes").get<int64_t>(), size_of(dir + "/" + (names[k] == odd ? odd.substr(0, 5) + "name.png" : name)))
                    << name;
            }
            const int64_t gif_size = size_of(dir + "/" + names[k]);
            if (gif_size >= 0 && names[k] != "folder") {
                EXPECT_EQ(record.at("bytes_read").get<int64_t>(), gif_size);
            } else {
                EXPECT_TRUE(record.at("bytes_read").is_null());
            }
        }
        auto record_of = [&](const std::string &name) {
            return records[size_t(std::find(names.begin(), names.end(), name) - names.begin())];
        };
        EXPECT_EQ(record_of("two.gif").at("outcome"), "converted");
        EXPECT_EQ(record_of("two.gif").at("text"), "Done.");
        EXPECT_EQ(record_of("two.gif").at("outputs").size(), 2u);
        EXPECT_EQ(record_of("two.gif").at("outputs")[1].at("name"), "two.p01");
        EXPECT_EQ(record_of("cut.gif").at("outcome"), "recovered");
        EXPECT_TRUE(contains(run.err, "vantorel-cli: cut.gif: " + record_of("cut.gif").at("text").get<std::string>() + "\n"));
        EXPECT_EQ(record_of("cut.gif").at("text"),
                  "recovered: image 3: its data ends before its last pixel; the file ends there");
        for (const char *failed : {"text.gif", "none.gif", "folder"}) {
            EXPECT_EQ(record_of(failed).at("outcome"), "failed") << failed;
            EXPECT_TRUE(record_of(failed).at("outputs").empty());
            EXPECT_TRUE(contains(run.err, std::string("vantorel-cli: ") + failed + ": " +
                                              record_of(failed).at("text").get<std::string>() + "\n"))
                << failed;
        }
        EXPECT_EQ(record_of("text.gif").at("text"), "not a GIF file");
        EXPECT_EQ(record_of("none.gif").at("text"), "No such file or directory");
        EXPECT_EQ(record_of("kept.gif").at("outcome"), "skipped");
        EXPECT_EQ(record_of("kept.gif").at("text"), "skipped: kept.png exists");
        EXPECT_EQ(record_of(odd).at("outputs")[0].at("name"), "odd\n\xEF\xBF\xBDname.png");
        // The same records at any -j.
        if (first_report.empty())
            first_report = report;
        else
            EXPECT_EQ(report, first_report);
    }

    // Converted again as one animated PNG with -d: its earlier x.p01 is removed, the source goes to
    // the trash; a dry run says what it would write (no bytes known), remove and move.
    const std::string dir = fresh_folder();
    write_file(dir + "/two.gif", gif_of_images(2));
    ASSERT_EQ(run_tool(launch_in(dir, {"-q", "two.gif"})).status, 0);
    write_file(dir + "/three.gif", gif_of_images(3));
    struct stat earlier;
    ASSERT_EQ(stat((dir + "/two.p01").c_str(), &earlier), 0);
    ASSERT_TRUE(wait_past(earlier.st_ctim));  // two.p01 is older than the runs below
    const ToolRun dry = run_tool(launch_in(dir, {"-q", "-a", "-d", "--dry-run", "--report", "dry.jsonl", "two.gif"}));
    EXPECT_EQ(dry.status, 0) << dry.err;
    const std::vector<json> planned = records_of(text_of(dir + "/dry.jsonl"));
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].at("outcome"), "converted");
    EXPECT_EQ(planned[0].at("text"), "would be converted");
    EXPECT_TRUE(planned[0].at("dry_run").get<bool>());
    EXPECT_EQ(planned[0].at("outputs"), json::parse(R"([{"name":"two.png","bytes":null}])"));
    EXPECT_EQ(planned[0].at("removed"), json::parse(R"(["two.p01"])"));
    EXPECT_TRUE(planned[0].at("trashed").get<bool>());
    EXPECT_TRUE(exists(dir + "/two.p01")) << "a dry run removes nothing";

    const ToolRun real = run_tool(launch_in(dir, {"-q", "-a", "-d", "--report", "real.jsonl", "two.gif", "three.gif"}));
    EXPECT_EQ(real.status, 0) << real.err;
    const std::vector<json> done = records_of(text_of(dir + "/real.jsonl"));
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].at("removed"), json::parse(R"(["two.p01"])"));
    EXPECT_TRUE(done[0].at("trashed").get<bool>());
    EXPECT_EQ(done[0].at("outputs")[0].at("bytes").get<int64_t>(), size_of(dir + "/two.png"));
    EXPECT_FALSE(exists(dir + "/two.p01"));
    EXPECT_FALSE(exists(dir + "/two.gif"));
}

// A run ended by a signal leaves a report of every file finished before it, each record whole and
// flushed, and none of the file it cut short.
TEST(Scripts, AnInterruptedRunsReportHoldsTheFilesFinishedBeforeIt) {
    const std::string dir = fresh_folder();
    write_file(dir + "/a.gif", gif_of_images(2));
    write_file(dir + "/b.gif", gif_of_images(1));
    write_file(dir + "/big.gif", noisy_gif(40, 400));
    write_file(dir + "/c.gif", gif_of_images(1));
    const std::string out = dir + ".out", err = dir + ".err";
    const pid_t pid = start(launch_in(dir, {"-j1", "--report", "report.jsonl", "a.gif", "b.gif", "big.gif", "c.gif"}), out, err);
    // a and b are done, in the report, and big is being written.
    const auto lines = [&] {
        const std::string report = text_of(dir + "/report.jsonl");
        return std::count(report.begin(), report.end(), '\n');
    };
    ASSERT_TRUE(wait_for([&] { return lines() == 2 && temporaries_written(pid, dir) > 0; }));
    kill(pid, SIGTERM);
    const ToolRun run = finish(pid, out, err);
    EXPECT_EQ(run.signal, SIGTERM);
    const std::vector<json> records = records_of(text_of(dir + "/report.jsonl"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("source"), "a.gif");
    EXPECT_EQ(records[1].at("source"), "b.gif");
    EXPECT_EQ(temporaries_in(dir), 0);
}

// A report that cannot be written fails the run as standard output does; one that cannot be made
// fails it before anything is converted; on standard output it needs the status lines off.
TEST(Scripts, AReportThatCannotBeWrittenFailsTheRun) {
    const std::string dir = fresh_folder();
    write_file(dir + "/a.gif", gif_of_images(1));
    const ToolRun full = run_tool(launch_in(dir, {"-q", "--report", "/dev/full", "a.gif"}));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "vantorel-cli: --report /dev/full: No space left on device\n");
    EXPECT_TRUE(exists(dir + "/a.png"));

    const std::string fresh = fresh_folder();
    write_file(fresh + "/a.gif", gif_of_images(1));
    const ToolRun missing = run_tool(launch_in(fresh, {"--report", "no/such/report.jsonl", "a.gif"}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vantorel-cli: --report no/such/report.jsonl: No such file or directory\n");
    EXPECT_FALSE(exists(fresh + "/a.png"));

    const ToolRun loud = run_tool(launch_in(fresh, {"--report", "-", "a.gif"}));
    EXPECT_EQ(loud.status, 2);
    EXPECT_EQ(loud.err, "vantorel-cli: --report - needs -q: standard output carries the status lines\n"
                        "Try 'vantorel-cli --help' for more information.\n");
    const ToolRun quiet = run_tool(launch_in(fresh, {"-q", "--report", "-", "a.gif"}));
    EXPECT_EQ(quiet.status, 0);
    const std::vector<json> records = records_of(quiet.out);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("outputs")[0].at("name"), "a.png");
}

// -- the pipe -------------------------------------------------------------------------------------

// One GIF through a pipe: its one PNG on standard output (a still GIF, or any with -a), whole or
// not at all; a GIF of several files is a usage error that names the switch giving one; damage,
// failures and the budget are said on standard error as for a file; with -o the outputs go to the
// folder under the name stdin.
TEST(Scripts, AGifThroughAPipe) {
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        Bytes gif;
        int status;
        std::string err;       // all of standard error (closing lines aside: see closing)
        int images;            // of the PNG on standard output: 0 none, 1 a still one, N an animation of N frames
        std::vector<std::string> made;  // files made in the folder
    };
    const Bytes anim = gif_of_images(3);
    const std::string hint = "Try 'vantorel-cli --help' for more information.\n";
    const std::vector<Case> cases = {
        {"a still GIF", {"-q", "-"}, gif_of_images(1), 0, "", 1, {}},
        {"counted in the closing line", {"-"}, gif_of_images(1), 0, "vantorel-cli: 1 file converted", 1, {}},
        {"an animation with -a", {"-q", "-a", "-"}, anim, 0, "", 3, {}},
        {"an animation as stored", {"-"}, anim, 2,
         "vantorel-cli: -: its 3 images give 3 PNG files, and standard output takes one: -a writes one animated "
         "PNG, and -o DIR writes the files into DIR\n" + hint, 0, {}},
        {"an animation as whole frames", {"-F", "-"}, anim, 2,
         "vantorel-cli: -: its 3 frames give 3 PNG files, and standard output takes one: -a instead of -F writes one "
         "animated PNG, and -o DIR writes the files into DIR\n" + hint, 0, {}},
        {"a still GIF as whole frames", {"-q", "-F", "-"}, gif_of_images(1), 0, "", 1, {}},
        {"damaged, recovered", {"-q", "-a", "-"}, gif_cut_in_image_3(), 0,
         "vantorel-cli: -: recovered: image 3: its data ends before its last pixel; the file ends there\n", 3, {}},
        {"not a GIF", {"-q", "-"}, {'n', 'o', 't'}, 1, "vantorel-cli: -: not a GIF file\n", 0, {}},
        {"nothing", {"-q", "-"}, {}, 1, "vantorel-cli: -: the file is empty\n", 0, {}},
        {"past the budget", {"-q", "--max-pixels", "15", "-"}, gif_of_sizes({{4, 4}}), 1,
         "vantorel-cli: -: image 1 (16 pixels) would take the file past the pixel budget of 15 pixels\n", 0, {}},
        {"into a folder", {"-o", "out", "-", "still.gif"}, anim, 0,
         "vantorel-cli: 2 files converted, 0 failed, 0 skipped, 4 PNG files written\n", 0,
         {"out/stdin.png", "out/stdin.p01", "out/stdin.p02", "out/still.png"}},
        {"named twice", {"-o", "out", "-", "-"}, anim, 2, "vantorel-cli: - names standard input once: it holds one GIF\n" + hint, 0, {}},
        {"with another file", {"-", "still.gif"}, anim, 2,
         "vantorel-cli: - writes its PNG to standard output and takes no other file (-o DIR takes more)\n" + hint, 0, {}},
        {"with -d", {"-d", "-"}, anim, 2, "vantorel-cli: -d cannot move standard input to the trash\n" + hint, 0, {}},
        {"with a list from standard input", {"-o", "out", "--files-from", "-", "-"}, anim, 2,
         "vantorel-cli: - and --files-from - cannot both read standard input\n" + hint, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder();
        write_file(dir + "/still.gif", gif_of_images(1));
        const ToolRun run = run_piped(dir, c.arguments, c.gif);
        EXPECT_EQ(run.status, c.status);
        if (c.err.rfind("vantorel-cli: 1 file converted", 0) == 0) {
            EXPECT_TRUE(contains(run.err, c.err)) << run.err;
        } else {
            EXPECT_EQ(without_closing_bytes(run.err), c.err);
        }
        if (c.images == 0) {
            if (c.made.empty()) {
                EXPECT_EQ(run.out, "");
            }
        } else {
            const std::string png = dir + "/../piped.png";
            write_file(png, Bytes(run.out.begin(), run.out.end()));
            std::string report;
            EXPECT_TRUE(pngcheck_ok({png}, &report)) << report;
            const png_reader::PngImage image = png_reader::read_png_file(png);
            EXPECT_TRUE(image.ok) << image.error;
            EXPECT_EQ(png_reader::walk_chunks(read_file(png)).find("acTL") != nullptr, c.images > 1);
        }
        for (const std::string &name : c.made) EXPECT_TRUE(png_reader::read_png_file(dir + "/" + name).ok) << name;
        if (c.made.empty()) {
            EXPECT_TRUE(outputs_in(dir).empty());
        }
    }

    // With -o the lines name standard input "-" and its outputs stdin.*; a second GIF through the
    // pipe replaces them, as a file's conversion replaces its own outputs.
    const std::string dir = fresh_folder();
    const ToolRun first = run_piped(dir, {"-o", "out", "-"}, gif_of_images(2));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "Opening -\nWriting out/stdin.png\nWriting out/stdin.p01\n-: Done.\n");
    const ToolRun again = run_piped(dir, {"-q", "-o", "out", "-"}, gif_of_images(1));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
}

// Standard output that is a terminal takes no PNG, nor does standard input that is one give a GIF:
// usage errors, before anything is read.
TEST(Scripts, APipeRefusesATerminal) {
    const std::string dir = fresh_folder();
    Terminal terminal;
    ASSERT_GE(terminal.slave, 0) << "no terminal: " << std::strerror(errno);
    Pipe in;
    Launch to_terminal = launch_in(dir, {"-"});
    to_terminal.in_fd = in.read_end;
    to_terminal.out_fd = terminal.slave;
    const ToolRun out_run = finish(start(to_terminal, dir + "/out", dir + "/err"), dir + "/out", dir + "/err");
    EXPECT_EQ(out_run.status, 2);
    EXPECT_EQ(out_run.err, "vantorel-cli: standard output is a terminal: - writes a PNG there (redirect it to a file "
                           "or a pipe, or give -o DIR)\nTry 'vantorel-cli --help' for more information.\n");
    Launch from_terminal = launch_in(dir, {"-o", "out", "-"});
    from_terminal.in_fd = terminal.slave;
    const ToolRun in_run = finish(start(from_terminal, dir + "/out", dir + "/err"), dir + "/out", dir + "/err");
    EXPECT_EQ(in_run.status, 2);
    EXPECT_EQ(in_run.err, "vantorel-cli: - reads a GIF from standard input, which is a terminal\n"
                          "Try 'vantorel-cli --help' for more information.\n");
}

// -- the watched folder ---------------------------------------------------------------------------

// A --watch run, ended by the test with SIGTERM.
struct Watcher {
    std::string dir, out, err;
    pid_t pid = -1;
    Watcher(const std::string &folder, std::vector<std::string> arguments,
            std::vector<std::pair<std::string, std::string>> environment = {})
        : dir(folder), out(folder + ".out"), err(folder + ".err") {
        Launch launch = launch_in(dir, std::move(arguments), std::move(environment));
        pid = start(launch, out, err);
    }
    ~Watcher() {
        if (pid > 0) stop();
    }
    // The lines it has printed so far.
    std::string lines() const { return text_of(out); }
    bool said(const std::string &line) const { return contains(lines(), line + "\n"); }
    ToolRun stop() {
        kill(pid, SIGTERM);
        ToolRun run = finish(pid, out, err);
        pid = -1;
        return run;
    }
};

// The files already there, then each that is written and closed (not while it is being written),
// moved in, or in a folder made or moved into the tree with -r; never a file of another kind.
TEST(Scripts, AWatchedFolderConvertsEachGifOnceItIsComplete) {
    const std::string root = fresh_folder();
    const std::string dir = root + "/in", outside = root + "/outside";
    fs::create_directories(dir + "/old");
    fs::create_directories(outside + "/tree");
    write_file(dir + "/old/there.gif", gif_of_images(1));
    Watcher watcher(dir, {"--watch", "-r", "-j2", "--report", "../report.jsonl", "."});
    ASSERT_TRUE(wait_for([&] { return watcher.said("./old/there.gif: Done."); })) << watcher.lines();

    // Written slowly: nothing happens until it is closed.
    const Bytes slow = gif_of_images(3);
    FILE *file = std::fopen((dir + "/slow.gif").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(slow.data(), 1, slow.size() / 2, file);
    std::fflush(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(contains(watcher.lines(), "slow.gif"));
    std::fwrite(slow.data() + slow.size() / 2, 1, slow.size() - slow.size() / 2, file);
    std::fclose(file);
    ASSERT_TRUE(wait_for([&] { return watcher.said("./slow.gif: Done."); })) << watcher.lines();

    // Moved in; renamed from a download's partial name; made in a new folder; moved in with a folder.
    write_file(outside + "/moved.gif", gif_of_images(1));
    ASSERT_EQ(rename((outside + "/moved.gif").c_str(), (dir + "/moved.gif").c_str()), 0);
    write_file(dir + "/fetched.GIF.part", gif_of_images(1));
    ASSERT_EQ(rename((dir + "/fetched.GIF.part").c_str(), (dir + "/fetched.GIF").c_str()), 0);
    fs::create_directories(dir + "/new");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    write_file(dir + "/new/made.gif", gif_of_images(1));
    write_file(outside + "/tree/carried.gif", gif_of_images(2));
    ASSERT_EQ(rename((outside + "/tree").c_str(), (dir + "/tree").c_str()), 0);
    write_file(dir + "/notes.txt", {'n'});
    write_file(dir + "/picture.png", {'p'});
    for (const char *done : {"./moved.gif: Done.", "./fetched.GIF: Done.", "./new/made.gif: Done.", "./tree/carried.gif: Done."})
        EXPECT_TRUE(wait_for([&] { return watcher.said(done); })) << done << " in " << watcher.lines();

    // A folder renamed within the tree is the same folder: its files are not converted again.
    ASSERT_EQ(rename((dir + "/new").c_str(), (dir + "/renamed").c_str()), 0);
    write_file(dir + "/renamed/later.gif", gif_of_images(1));
    EXPECT_TRUE(wait_for([&] { return watcher.said("./renamed/later.gif: Done."); })) << watcher.lines();

    const ToolRun run = watcher.stop();
    EXPECT_EQ(run.signal, SIGTERM);
    const std::string lines = run.out;
    for (const char *name : {"there", "slow", "moved", "fetched", "made", "carried", "later"})
        EXPECT_TRUE(std::regex_search(lines, std::regex(std::string("Opening [^\n]*/") + name + "\\.(gif|GIF)\n"))) << name;
    std::smatch opened;
    std::string rest = lines;
    int openings = 0;
    while (std::regex_search(rest, opened, std::regex("Opening ([^\n]*)\n"))) {
        ++openings;
        rest = opened.suffix();
    }
    EXPECT_EQ(openings, 7) << "each file once, nothing else: " << lines;
    EXPECT_TRUE(png_reader::read_png_file(dir + "/slow.p02").ok);
    EXPECT_TRUE(png_reader::read_png_file(dir + "/tree/carried.p01").ok);
    // Each in the report, converted whole.
    const std::vector<json> records = records_of(text_of(root + "/report.jsonl"));
    EXPECT_EQ(records.size(), 7u);
    for (const json &record : records) EXPECT_EQ(record.at("outcome"), "converted") << record.dump();
}

// The tool's own outputs (in an output folder inside the watched tree too) and the sources it moves
// to the trash (inside the tree as well) are never taken as arrivals; outputs keep the tree below
// the output folder as with -r -o.
TEST(Scripts, AWatchedFolderNeverTakesItsOwnOutputsOrTheTrash) {
    const std::string dir = fresh_folder();
    fs::create_directories(dir + "/sub");
    Watcher watcher(dir, {"--watch", "-r", "-d", "-o", "out", "."}, {{"XDG_DATA_HOME", dir + "/data"}});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write_file(dir + "/sub/a.gif", gif_of_images(2));
    ASSERT_TRUE(wait_for([&] { return watcher.said("./sub/a.gif: Done."); })) << watcher.lines();
    write_file(dir + "/b.gif", gif_of_images(1));
    ASSERT_TRUE(wait_for([&] { return watcher.said("./b.gif: Done."); })) << watcher.lines();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time for any stray event
    const ToolRun run = watcher.stop();
    const std::string tree = fs::path(dir).filename().string();
    EXPECT_TRUE(png_reader::read_png_file(dir + "/out/" + tree + "/sub/a.p01").ok);
    EXPECT_TRUE(png_reader::read_png_file(dir + "/out/" + tree + "/b.png").ok);
    EXPECT_TRUE(exists(dir + "/data/Trash/files/a.gif"));
    EXPECT_EQ(run.out, "Opening ./sub/a.gif\nWriting out/" + tree + "/sub/a.png\nWriting out/" + tree +
                           "/sub/a.p01\nDeleting ./sub/a.gif\n./sub/a.gif: Done.\nOpening ./b.gif\nWriting out/" + tree +
                           "/b.png\nDeleting ./b.gif\n./b.gif: Done.\n");
}

// Ended by a signal while a file converts, the watch ends as a run does: no temporary stays, and its
// log names every output on disk. Folders that cannot be watched, or that go away, fail the run.
TEST(Scripts, AWatchedFolderEndsAsARunDoes) {
    const std::string dir = fresh_folder();
    Watcher watcher(dir, {"--watch", "-j1", "."});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write_file(dir + "/a.gif", gif_of_images(1));
    ASSERT_TRUE(wait_for([&] { return watcher.said("./a.gif: Done."); })) << watcher.lines();
    write_file(dir + "/big.gif", noisy_gif(40, 400));
    ASSERT_TRUE(wait_for([&] { return temporaries_written(watcher.pid, dir) > 0; }));
    const ToolRun run = watcher.stop();
    EXPECT_EQ(run.signal, SIGTERM);
    EXPECT_EQ(temporaries_in(dir), 0);
    for (const std::string &name : outputs_in(dir)) EXPECT_TRUE(contains(run.out, "Writing ./" + name + "\n")) << name;

    const std::string root = fresh_folder();
    write_file(root + "/file.gif", gif_of_images(1));
    for (const auto &[arguments, err] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--watch", "none"}, "vantorel-cli: none: cannot watch it: No such file or directory\n"},
             {{"--watch", "file.gif"}, "vantorel-cli: file.gif: cannot watch it: Not a directory\n"}}) {
        const ToolRun failed = run_tool(launch_in(root, arguments));
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, err);
    }
    const ToolRun usage = run_tool(launch_in(root, {"--watch", "--files-from", "list", "."}));
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "vantorel-cli: --watch watches folders, not a --files-from list\n"
                         "Try 'vantorel-cli --help' for more information.\n");

    // A watched folder that goes away ends the watch, as a failure.
    fs::create_directories(root + "/gone");
    const pid_t pid = start(launch_in(root, {"--watch", "gone"}), root + ".out", root + ".err");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fs::remove(root + "/gone");
    const ToolRun ended = finish(pid, root + ".out", root + ".err");
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.err, "vantorel-cli: gone: the watched folder was removed or moved away\n"
                         "vantorel-cli: 0 files converted, 1 failed, 0 skipped, 0 PNG files written\n");
}

// -- the time left --------------------------------------------------------------------------------

// The progress line says the time left, as the window estimates it, once three files are done and
// a second has passed, while files remain.
// (The run is held still for a second once three files are done, so that the estimate comes
// however fast the machine is.)
TEST(Scripts, TheProgressLineSaysTheTimeLeft) {
    const std::string dir = fresh_folder();
    std::vector<std::string> arguments = {"-j1", "-O", "--progress", "-q"};
    for (int k = 0; k < 10; ++k) {
        write_file(dir + "/f" + std::to_string(k) + ".gif", noisy_gif(3, 200, uint32_t(k)));
        arguments.push_back("f" + std::to_string(k) + ".gif");
    }
    const std::string out = dir + ".out", err = dir + ".err";
    write_file(err, {});
    const pid_t pid = start(launch_in(dir, arguments), out, err);
    ASSERT_TRUE(wait_for([&] { return std::regex_search(text_of(err), std::regex("\r[3-8] of 10 files")); }));
    kill(pid, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    kill(pid, SIGCONT);
    const ToolRun run = finish(pid, out, err);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(\r[3-9] of 10 files, 0 failed, [0-9.]+ files/s, about [0-9]+ (s|min|min [0-9]+ s) left: f[0-9]\.gif)")))
        << run.err;
}

}  // namespace

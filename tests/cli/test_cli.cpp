// The headless tool, run as a separate process: options, exit statuses, its lines, and the corpus.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "corpus.h"
#include "fixtures.h"
#include "gif_writer.h"
#include "png_reader.h"

// Starts the command-line tool as a child process and checks what a user would see: exit status,
// both output streams and the files left on disk. The usual path is to build GIFs in a scratch
// folder, run the tool with its streams tied to files, wait for it to end, read those files back
// and compare them with text put together by small helpers. Some tests are tables whose rows
// become one run each; others set up a single situation by hand. The runs share fixed capture
// files, so one must end before the next begins. Images are checked by reading the outputs as
// PNGs, not by trusting the tool's messages.
extern char **environ;

namespace fs = std::filesystem;
using namespace gif_writer;

namespace {

// What one run left behind. When the tool cannot be started or is ended by a signal, status keeps
// its -1, a value no test here expects, so either shows up as a wrong status.
struct CliRun {
    int status = -1;  // exit status, or -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Runs the tool in folder cwd (empty: this process's own) with stdin_text on its standard input.
CliRun run_cli_in(const std::string &cwd, const std::vector<std::string> &arguments, const std::string &stdin_text) {
    // These names are the same for each call, so a run overwrites the capture of the one before
    // it. Two runs under the same root must not overlap, and the text is copied into the result
    // before returning.
    const std::string in = scratch_root() + "/cli-stdin";
    const std::string out = scratch_root() + "/cli-stdout";
    const std::string err = scratch_root() + "/cli-stderr";
    // Input goes through a file, not a pipe, so this process need not feed the child while it
    // runs. Building the bytes from iterators keeps NUL characters, which the NUL-separated lists
    // depend on; empty text gives immediate end of input.
    write_file(in, std::vector<uint8_t>(stdin_text.begin(), stdin_text.end()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added, before the tool itself
    // starts, so the tool finds descriptors 0, 1 and 2 already in place.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Added after the three opens, so their paths are still resolved from this process's folder.
    // Only the child changes folder; the test process stays where it is.
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // posix_spawn takes pointers to non-const char but does not modify the strings, hence the
    // casts. The pointers refer to the caller's strings, which outlive the call. The first entry
    // is the program's own name, by convention.
    std::vector<char *> argv = {const_cast<char *>(VANTOREL_CLI)};
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    // The argument array has no length of its own; the null pointer marks its end.
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    // posix_spawn returns the error number itself instead of setting errno, so 0 is the only value
    // that means a child exists.
    const int spawned = posix_spawn(&pid, VANTOREL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without a child, pid has no process to name, and waiting for 0 would mean any child in this
    // process group. The untouched result, status -1 and empty texts, is returned instead.
    if (spawned != 0) return run;
    int wait_status = 0;
    // Waiting comes before reading, because the capture files are complete only once the tool has
    // ended.
    waitpid(pid, &wait_status, 0);
    // WEXITSTATUS has a meaning only after a normal exit; a run ended by a signal keeps -1.
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    const std::vector<uint8_t> out_bytes = read_file(out), err_bytes = read_file(err);
    run.out.assign(out_bytes.begin(), out_bytes.end());
    run.err.assign(err_bytes.begin(), err_bytes.end());
    return run;
}

// For tests that pass full paths and need no input. The tool runs in this process's own folder,
// and its standard input is empty.
CliRun run_cli(const std::vector<std::string> &arguments) { return run_cli_in("", arguments, ""); }

// An empty part is found in any text, so a table row with no expected message passes this check
// whatever was printed; such rows need a check of their own.
bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The lines of a file that converts: "Opening", one "Writing" per output, "NAME: Done.".
std::string converted(const std::string &source, const std::vector<std::string> &outputs) {
    // Names go in exactly as the tool prints them. Nothing is quoted here, so a case whose name
    // holds a line break must pass the quoted form for both source and outputs.
    std::string lines = "Opening " + source + "\n";
    for (const std::string &output : outputs) lines += "Writing " + output + "\n";
    return lines + source + ": Done.\n";
}

// The closing line of a run without -q.
std::string closing(int converted_files, int failed_files, int skipped_files, int written) {
    // Only a count of exactly 1 takes the singular, so 0 gives "0 files". For example, closing(1,
    // 0, 1, 1) gives "vantorel-cli: 1 file converted, 0 failed, 1 skipped, 1 PNG file written" and
    // a line break.
    return "vantorel-cli: " + std::to_string(converted_files) + (converted_files == 1 ? " file" : " files") +
           " converted, " + std::to_string(failed_files) + " failed, " + std::to_string(skipped_files) + " skipped, " +
           std::to_string(written) + (written == 1 ? " PNG file" : " PNG files") + " written\n";
}

// Standard error without its closing line.
std::string without_closing(const std::string &err) {
    // The search starts at the last character but one, which steps over the final line break and
    // finds the one before the last line. With "a\nb\n" (4 characters) it starts at 2 and finds 1,
    // so the last line begins at 2. Text shorter than 2 characters starts at 0 to avoid wrapping
    // below zero.
    const size_t start = err.rfind('\n', err.size() >= 2 ? err.size() - 2 : 0);
    // With no earlier line break the whole text is one line, beginning at 0. The result is at most
    // err.size(), which compare accepts as a position, so empty text is handled too.
    const size_t line = start == std::string::npos ? 0 : start + 1;
    // Error lines also begin with these 14 characters, so the prefix alone does not tell them from
    // the closing line; " converted" must follow as well. When either is missing, the text is
    // returned whole.
    if (err.compare(line, 14, "vantorel-cli: ") == 0 && err.find(" converted", line) != std::string::npos)
        return err.substr(0, line);
    return err;
}

// Every case in the table that expects status 2 has this as the last line of standard error, after
// the line that names the mistake.
const std::string kHint = "Try 'vantorel-cli --help' for more information.\n";

// Each case runs in a fresh copy of this tree, with names relative to it:
//   top.gif  text.gif (not a GIF)  odd<newline>name.gif  -dash.gif  blocked/a.png/ (a folder)
//   self.png (a GIF)
//   in/a.gif  in/two.gif (2 images)  in/notes.txt  in/link -> sub  in/sub/c.GIF  in/sub/deep/d.gif
//   in/sub.x/e.gif  in/gif (a folder)  in/fake.gif/ (a folder)
void make_tree(const std::string &dir) {
    // Folders come before the files that go into them. create_directories also makes missing
    // parents, so this loop creates dir itself and dir/in. The folders in/fake.gif and
    // blocked/a.png bear file names on purpose, to stand where a source or an output would be.
    for (const char *folder : {"/in/sub/deep", "/in/sub.x", "/in/gif", "/in/fake.gif", "/blocked/a.png"})
        fs::create_directories(dir + folder);
    // These hold one image and so give one output each. The names are the point: a line break, a
    // leading dash that looks like an option, an upper-case extension, and in/sub.x, which sorts
    // between in/a.gif and in/sub/.
    for (const char *name : {"/top.gif", "/odd\nname.gif", "/-dash.gif", "/in/a.gif", "/in/sub/c.GIF",
                             "/in/sub/deep/d.gif", "/in/sub.x/e.gif"})
        write_file(dir + name, gif_of_images(1));
    // Two images make the second output visible: in/two.png and in/two.p01, or numbered frames
    // under -F.
    write_file(dir + "/in/two.gif", gif_of_images(2));
    // The default output name of this source is the source's own name, which is what the cases on
    // skipping and on keeping a replaced source need.
    write_file(dir + "/self.png", gif_of_images(1));
    write_file(dir + "/text.gif", {'h', 'e', 'l', 'l', 'o'});
    write_file(dir + "/in/notes.txt", {'n'});
    // The target is relative to the folder that holds the link, so it leads to this tree's own
    // in/sub. If a walk entered it, the files of in/sub would show up a second time under in/link.
    fs::create_directory_symlink("sub", dir + "/in/link");
}

// The tool's options, folders, output folder, lists of names and messages: standard input, standard
// output, standard error and exit status exactly, and the files made and left alone.
TEST(Cli, RunsEachCaseOfTheTable) {
    // The tree's GIFs under -r, in path order ('.' sorts before '/'); a link to a folder is not entered.
    const std::string walked_in = converted("in/a.gif", {"in/a.png"}) + converted("in/sub.x/e.gif", {"in/sub.x/e.png"}) +
                                  converted("in/sub/c.GIF", {"in/sub/c.png"}) +
                                  converted("in/sub/deep/d.gif", {"in/sub/deep/d.png"}) +
                                  converted("in/two.gif", {"in/two.png", "in/two.p01"});
    // One run of the tool and all that is expected of it. The name goes into the failure trace
    // only; the other fields are input or are compared after the run.
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        // May hold NUL bytes, so such cases give the length beside the literal; without it the
        // string would stop at the first NUL. "odd\nname.gif", a NUL and "top.gif" make 12 + 1 + 7
        // = 20.
        std::string in;  // standard input
        // In this table 0 also covers skipped files and a walked folder without GIFs, 1 means that
        // something named could not be converted or read, and 2 is a usage error, for which
        // nothing is converted.
        int status;
        std::string out;
        std::string err;
        // Each is decoded, not just looked for, so an output that is present but damaged fails.
        // Names such as in/two.p01 are PNG files too, despite the extension.
        std::vector<std::string> made;  // PNG files that must exist afterwards
        // Absence has to be stated: "!in/two.p01" shows that a file was not written under another
        // scheme's name, and "!top.png" that a usage error came before any work.
        std::vector<std::string> kept;  // files that must still exist, or must not exist when marked '!'
    };
    // The expected counts follow from the tree. Walking in/ meets five GIFs, one of them with two
    // images, hence closing(5, 0, 0, 6). The sheet case writes three files but expects 2, since
    // the JSON is no PNG. In the dry run, top.gif would give 1 PNG and in/two.gif 2, hence 3,
    // while text.gif fails and makes the status 1. A row's position names its folder, so rows can
    // be added or moved freely.
    const std::vector<Case> cases = {
        // -- options
        {"combined short options", {"-qir", "-j2", "in/sub"}, "", 0, "", "", {"in/sub/c.png", "in/sub/deep/d.png"}, {}},
        {"options after names and --", {"--jobs=3", "top.gif", "-q", "--", "-dash.gif"}, "", 0, "", "",
         {"top.png", "-dash.png"}, {}},
        {"unknown long option", {"--frobnicate", "top.gif"}, "", 2, "",
         "vantorel-cli: unrecognized option '--frobnicate'\n" + kHint, {}, {"!top.png"}},
        {"unknown short option", {"-x", "top.gif"}, "", 2, "", "vantorel-cli: invalid option -- 'x'\n" + kHint, {}, {}},
        {"missing value", {"top.gif", "-j"}, "", 2, "", "vantorel-cli: option requires an argument -- 'j'\n" + kHint, {}, {}},
        {"value on a switch", {"--quiet=1", "top.gif"}, "", 2, "",
         "vantorel-cli: option '--quiet' doesn't allow an argument\n" + kHint, {}, {}},
        {"zero jobs", {"-j0", "top.gif"}, "", 2, "", "vantorel-cli: --jobs takes a number from 1 to 4096, not '0'\n" + kHint, {}, {}},
        {"jobs not a number", {"--jobs=many", "top.gif"}, "", 2, "",
         "vantorel-cli: --jobs takes a number from 1 to 4096, not 'many'\n" + kHint, {}, {}},
        {"no pixels", {"--max-pixels", "0", "top.gif"}, "", 2, "",
         "vantorel-cli: --max-pixels takes a number of at least 1, not '0'\n" + kHint, {}, {}},
        {"pixels too many for a number", {"--max-pixels=99999999999999999999", "top.gif"}, "", 2, "",
         "vantorel-cli: --max-pixels takes a number of at least 1, not '99999999999999999999'\n" + kHint, {}, {}},
        {"no file", {"-q"}, "", 2, "", "vantorel-cli: no file given\n" + kHint, {}, {}},
        {"two ways to write an animated GIF", {"--frames", "-a", "top.gif"}, "", 2, "",
         "vantorel-cli: --apng and --frames cannot be given together\n" + kHint, {}, {"!top.png"}},
        {"a sheet is a way of its own", {"-F", "--sheet", "top.gif"}, "", 2, "",
         "vantorel-cli: --sheet and --frames cannot be given together\n" + kHint, {}, {"!top.png"}},
        {"columns of a sheet", {"--sheet=0", "top.gif"}, "", 2, "",
         "vantorel-cli: --sheet takes a number of columns from 1 to 1000000, not '0'\n" + kHint, {}, {}},
        {"a pick that is no list", {"--pick", "1,x", "top.gif"}, "", 2, "",
         "vantorel-cli: --pick '1,x': 'x' is no frame number or range (frames count from 1, -1 is the last)\n" + kHint, {}, {}},
        {"a step of 0", {"--every=0", "top.gif"}, "", 2, "", "vantorel-cli: --every takes a number of at least 1, not '0'\n" + kHint, {}, {}},
        {"a scale past 16", {"--scale", "17", "top.gif"}, "", 2, "", "vantorel-cli: --scale takes a number from 1 to 16, not '17'\n" + kHint, {}, {}},
        {"plays that are no number", {"--loop", "-1", "top.gif"}, "", 2, "",
         "vantorel-cli: --loop takes a number of plays, 0 for ever, not '-1'\n" + kHint, {}, {}},
        {"the last frame of each", {"-F", "--pick=-1", "-q", "in/two.gif", "top.gif"}, "", 0, "", "",
         {"in/two-002.png", "top.png"}, {"!in/two-001.png"}},
        {"a pick past a file's frames fails it alone", {"-F", "--pick", "3", "in/two.gif", "top.gif"}, "", 1,
         "Opening in/two.gif\nOpening top.gif\n", "vantorel-cli: in/two.gif: the frames picked are not in the file (it has 2 frames)\n"
         "vantorel-cli: top.gif: no image with pixels is picked (images in the file: 1)\n" + closing(0, 2, 0, 0), {}, {}},
        {"a sheet with its JSON, .png names, scaled and dated", {"--sheet", "--png-names", "--scale=2", "-p", "in/two.gif", "-j1", "top.gif"}, "", 0,
         converted("in/two.gif", {"in/two-sheet.png", "in/two-sheet.json"}) + converted("top.gif", {"top.png"}),
         closing(2, 0, 0, 2), {"in/two-sheet.png", "top.png"}, {"in/two-sheet.json", "!in/two.png"}},
        {"images as stored with .png names", {"--png-names", "-q", "in/two.gif"}, "", 0, "", "", {"in/two.png", "in/two.p01.png"},
         {"!in/two.p01"}},
        // -- folders
        {"folder without -r", {"top.gif", "in", "-q"}, "", 1, "", "vantorel-cli: in: Is a directory (-r converts the GIF files of its tree)\n", {"top.png"}, {"!in/a.png"}},
        {"folder with -r, in path order", {"-r", "in/"}, "", 0, walked_in, closing(5, 0, 0, 6),
         {"in/a.png", "in/sub.x/e.png", "in/sub/c.png", "in/sub/deep/d.png", "in/two.png", "in/two.p01"},
         {"in/fake.gif", "in/notes.txt"}},
        {"-r on a folder without GIF files says so, and fails nothing", {"-r", "in/gif", "top.gif"}, "", 0,
         converted("top.gif", {"top.png"}),
         "vantorel-cli: in/gif: no GIF file in this folder or below it\n" + closing(1, 0, 0, 1), {"top.png"}, {}},
        {"-r on a file is the file", {"-r", "top.gif"}, "", 0, converted("top.gif", {"top.png"}), closing(1, 0, 0, 1),
         {"top.png"}, {}},
        {"a folder named .gif is no file", {"-q", "in/fake.gif"}, "", 1, "", "vantorel-cli: in/fake.gif: Is a directory (-r converts the GIF files of its tree)\n", {}, {}},
        // -- output folder
        {"-o puts the outputs in the folder", {"-o", "out", "top.gif", "in/two.gif"}, "", 0,
         converted("top.gif", {"out/top.png"}) + converted("in/two.gif", {"out/two.png", "out/two.p01"}),
         closing(2, 0, 0, 3),
         {"out/top.png", "out/two.png", "out/two.p01"}, {"!top.png", "!in/two.png", "top.gif", "in/two.gif"}},
        {"-o with -r keeps the named folder and the folders below it", {"-q", "-r", "--output-dir=new/deeper/", "in/sub"},
         "", 0, "", "", {"new/deeper/sub/c.png", "new/deeper/sub/deep/d.png"}, {"!in/sub/c.png", "in/sub/c.GIF"}},
        {"-r -o with two folders keeps their trees apart", {"-q", "-r", "-o", "out", "in/sub/", "in/sub.x"}, "", 0, "", "",
         {"out/sub/c.png", "out/sub/deep/d.png", "out/sub.x/e.png"}, {"!out/c.png", "!out/e.png"}},
        {"-r -o on a folder named '.' keeps the folder's own name", {"-q", "-r", "-o", "out", "in/sub/."}, "", 0, "", "",
         {"out/sub/c.png", "out/sub/deep/d.png"}, {"!out/c.png", "!out/./c.png"}},
        {"-o with -d moves the source", {"-q", "-d", "-o", "out", "top.gif"}, "", 0, "", "", {"out/top.png"}, {"!top.gif"}},
        {"-o and -d keep a GIF whose output took its name", {"-q", "-d", "-o", "./", "self.png"}, "", 0, "", "",
         {"self.png"}, {}},
        {"-o inside a file", {"-o", "top.gif/out", "in/a.gif"}, "", 1, "", "vantorel-cli: -o top.gif/out: Not a directory\n",
         {}, {}},
        {"--output-dir inside a file", {"--output-dir=top.gif", "in/a.gif"}, "", 1, "",
         "vantorel-cli: --output-dir top.gif: Not a directory\n", {}, {}},
        {"-o where an output is a folder", {"-o", "blocked", "in/a.gif", "top.gif"}, "", 1,
         "Opening in/a.gif\n" + converted("top.gif", {"blocked/top.png"}),
         "vantorel-cli: in/a.gif: will not replace blocked/a.png (a folder)\n" + closing(1, 1, 0, 1), {"blocked/top.png"},
         {}},
        {"-F with -o writes the whole frames into the folder", {"-F", "-o", "out", "in/two.gif", "top.gif"}, "", 0,
         converted("in/two.gif", {"out/two-001.png", "out/two-002.png"}) + converted("top.gif", {"out/top.png"}),
         closing(2, 0, 0, 3), {"out/two-001.png", "out/two-002.png", "out/top.png"}, {"!out/two.png", "!out/two.p01"}},
        // -- keeping files, and saying what would be done
        {"-n skips a file any of whose outputs exists", {"-n", "self.png", "top.gif"}, "", 0,
         "Opening self.png\nself.png: skipped: self.png exists\n" + converted("top.gif", {"top.png"}),
         closing(1, 0, 1, 1), {"top.png"}, {}},
        {"--dry-run says what it would do", {"--dry-run", "-d", "-o", "out", "top.gif", "in/two.gif", "text.gif"}, "", 1,
         "Opening top.gif\nWould write out/top.png\nWould move top.gif to the trash\nOpening in/two.gif\n"
         "Would write out/two.png\nWould write out/two.p01\nWould move in/two.gif to the trash\nOpening text.gif\n",
         "vantorel-cli: text.gif: not a GIF file\nvantorel-cli: dry run: 2 files would be converted, 1 would fail, 0 skipped, "
         "3 PNG files would be written\n",
         {}, {"!out", "top.gif", "in/two.gif"}},
        {"--dry-run with --frames names every frame", {"--dry-run", "--frames", "in/two.gif"}, "", 0,
         "Opening in/two.gif\nWould write in/two-001.png\nWould write in/two-002.png\n",
         "vantorel-cli: dry run: 1 file would be converted, 0 would fail, 0 skipped, 2 PNG files would be written\n", {},
         {"!in/two-001.png"}},
        // -- lists of names
        {"names from standard input", {"--files-from", "-"}, "top.gif\n\nin/a.gif\n", 0,
         converted("top.gif", {"top.png"}) + converted("in/a.gif", {"in/a.png"}), closing(2, 0, 0, 2),
         {"top.png", "in/a.png"}, {}},
        {"NUL-separated names, a line break quoted as ls quotes it", {"-0", "--files-from=-"},
         std::string("odd\nname.gif\0top.gif", 20), 0,
         converted("'odd'$'\\n''name.gif'", {"'odd'$'\\n''name.png'"}) + converted("top.gif", {"top.png"}),
         closing(2, 0, 0, 2), {"odd\nname.png"}, {}},
        {"names first, then the list", {"--files-from", "list", "in/a.gif"}, "", 0,
         converted("in/a.gif", {"in/a.png"}) + converted("top.gif", {"top.png"}), closing(2, 0, 0, 2), {}, {}},
        {"a listed folder with -r", {"-r", "--files-from", "-"}, "in/sub\n", 0,
         converted("in/sub/c.GIF", {"in/sub/c.png"}) + converted("in/sub/deep/d.gif", {"in/sub/deep/d.png"}),
         closing(2, 0, 0, 2), {}, {}},
        {"missing list", {"--files-from", "nolist", "top.gif"}, "", 1, "",
         "vantorel-cli: --files-from nolist: No such file or directory\n", {}, {"!top.png"}},
        {"a list that cannot be read", {"--files-from", "in"}, "", 1, "",
         "vantorel-cli: --files-from in: Is a directory\n" + closing(0, 1, 0, 0), {}, {}},
        // find -print0 without -0: a usage error before anything is converted, names on the command
        // line included.
        {"NUL-separated names without -0", {"--files-from", "-", "in/a.gif"}, std::string("top.gif\0in/two.gif\0", 19), 2,
         "", "vantorel-cli: --files-from -: a NUL byte in a list of lines (names that end with NUL need -0)\n" + kHint, {},
         {"!top.png", "!in/a.png", "!in/two.png"}},
        {"a NUL in a later line fails the list there", {"--files-from", "-"}, std::string("top.gif\nin/a.gif\0x\nin/two.gif\n", 30),
         1, converted("top.gif", {"top.png"}),
         "vantorel-cli: --files-from -: name 2: a NUL byte in a list of lines (names that end with NUL need -0)\n" +
             closing(1, 1, 0, 1),
         {"top.png"}, {"!in/a.png", "!in/two.png"}},
        // -- messages
        {"missing file", {"none.gif", "top.gif"}, "", 1, "Opening none.gif\n" + converted("top.gif", {"top.png"}),
         "vantorel-cli: none.gif: No such file or directory\n" + closing(1, 1, 0, 1), {"top.png"}, {}},
        {"a failing name with a line break, quoted", {"-q", "no\nne.gif", "it's\t.gif"}, "", 1, "",
         "vantorel-cli: 'no'$'\\n''ne.gif': No such file or directory\n"
         "vantorel-cli: 'it'\\''s'$'\\t''.gif': No such file or directory\n", {}, {}},
        {"not a GIF", {"-q", "text.gif"}, "", 1, "", "vantorel-cli: text.gif: not a GIF file\n", {}, {"!text.png"}},
        {"failures in the order of the names", {"-q", "-j4", "text.gif", "in", "none.gif"}, "", 1, "",
         "vantorel-cli: text.gif: not a GIF file\nvantorel-cli: in: Is a directory (-r converts the GIF files of its tree)\n"
         "vantorel-cli: none.gif: No such file or directory\n", {}, {}},
    };
    const std::string dir = fresh_folder();
    for (const Case &c : cases) {
        // Adds the case's name to any failure reported below, down to the end of this pass of the
        // loop.
        SCOPED_TRACE(c.name);
        // The index comes from the distance between the element's address and the start of the
        // vector. This works only because c is a reference into the vector; a copy would have an
        // unrelated address.
        const std::string work = dir + "/" + std::to_string(&c - cases.data());
        // A tree per case is needed because cases write outputs, move sources away and replace
        // self.png; in a shared tree, one case's files would decide the result of the next.
        make_tree(work);
        // The list that the --files-from list case reads: one line, top.gif.
        write_file(work + "/list", {'t', 'o', 'p', '.', 'g', 'i', 'f', '\n'});
        // Running inside the case's folder lets arguments and messages use short relative names,
        // so the expected texts do not depend on where the scratch folder is.
        const CliRun run = run_cli_in(work, c.arguments, c.in);
        // These checks do not stop the test, so one wrong case still shows its other differences
        // and the cases after it still run.
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(without_closing_bytes(run.err), c.err);
        for (const std::string &name : c.made) {
            const png_reader::PngImage png = png_reader::read_png_file(work + "/" + name);
            EXPECT_TRUE(png.ok) << name << ": " << png.error;
        }
        for (const std::string &name : c.kept) {
            // The mark is cut off before the lookup. It serves folders as well: "!out" after
            // --dry-run requires that not even the output folder was made.
            if (name[0] == '!')
                EXPECT_FALSE(exists(work + "/" + name.substr(1))) << name;
            else
                EXPECT_TRUE(exists(work + "/" + name)) << name;
        }
    }
}

// Standard output that cannot take the status lines (a full device, or closed when the tool
// starts): the outputs are still written, and the run ends with 1 and the system's reason. With -q
// nothing is written there, so a closed standard output is no failure.
TEST(Cli, SaysWhenStandardOutputCannotBeWritten) {
    // One state of standard output and what the tool must make of it. run_cli_in cannot set this
    // up, as it ties standard output to a file that can be written, so the test does its own
    // spawning.
    struct Case {
        const char *name;
        bool closed;  // else /dev/full
        std::vector<std::string> options;
        int status;
        std::string err;
    };
    // Writing to /dev/full fails with ENOSPC and writing to a closed descriptor with EBADF, and
    // the expected texts are the system's words for the two. The third case differs from the
    // second only by -q, so it shows that the closed stream alone is no error.
    const std::vector<Case> cases = {
        {"a full device", false, {}, 1, "vantorel-cli: standard output: No space left on device\n"},
        {"closed", true, {}, 1, "vantorel-cli: standard output: Bad file descriptor\n"},
        {"closed, with nothing to print", true, {"-q"}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fresh_folder() + "/" + std::to_string(&c - cases.data());
        fs::create_directories(dir);
        // Two images, so there is a second output, y.p01, which can show that the work went on to
        // the end.
        write_file(dir + "/y.gif", gif_of_images(2));
        // Placed beside the case's folder, not in it, so the folder holds only the source and what
        // the tool writes.
        const std::string err = dir + ".err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // With descriptor 1 closed, the next file the tool opens could be given that number, since
        // the system hands out the lowest free one. Status lines might then end up in an output,
        // one more reason to read a PNG back at the end.
        if (c.closed)
            posix_spawn_file_actions_addclose(&actions, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        // The file is put at descriptor 2 itself, even when 1 is free, so the closed case keeps
        // its standard output closed.
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> arguments = c.options;
        // The list must be complete before pointers to its strings are taken below; growing it
        // later could move the strings and leave those pointers dangling.
        arguments.push_back(dir + "/y.gif");
        std::vector<char *> argv = {const_cast<char *>(VANTOREL_CLI)};
        for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        // A failed start ends the test here, because there would be no child to wait for.
        ASSERT_EQ(posix_spawn(&pid, VANTOREL_CLI, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int wait_status = 0;
        waitpid(pid, &wait_status, 0);
        // Must hold before the status is read, since WEXITSTATUS means nothing for a process ended
        // by a signal.
        ASSERT_TRUE(WIFEXITED(wait_status));
        EXPECT_EQ(WEXITSTATUS(wait_status), c.status);
        const std::vector<uint8_t> err_bytes = read_file(err);
        // The closing line goes to standard error, so the runs without -q may still have it there;
        // it is taken off so that only the complaint about standard output is compared.
        EXPECT_EQ(without_closing(std::string(err_bytes.begin(), err_bytes.end())), c.err);
        // The output of the second image must be whole, although the lines that report it could
        // not be printed.
        EXPECT_TRUE(png_reader::read_png_file(dir + "/y.p01").ok);
    }
}

// --progress forces the progress line where standard error is no terminal; it never mixes with the
// lines: each drawing ("\r...\033[K") is cleared before a line is printed, so without the drawings
// standard error holds the lines of a run without it. --no-progress, and a run that is no terminal's,
// draw nothing.
TEST(Cli, KeepsTheProgressLineApartFromTheLines) {
    const std::string dir = fresh_folder();
    write_file(dir + "/a.gif", gif_of_images(2));
    write_file(dir + "/text.gif", {'t'});
    write_file(dir + "/b.gif", gif_of_images(1));
    // Cuts out each stretch from a carriage return to the end of the next "\033[K", whose 3
    // characters are the reason for end + 3. "\r1 of 3 files\033[Kx\n" becomes "x\n". A stretch
    // with no end returns a message instead, which fails the comparison and also keeps the loop
    // from running for ever.
    auto without_drawings = [](std::string err) {
        for (size_t at; (at = err.find('\r')) != std::string::npos;) {
            const size_t end = err.find("\033[K", at);
            if (end == std::string::npos) return std::string("an unfinished drawing in ") + err;
            err.erase(at, end + 3 - at);
        }
        return err;
    };
    const std::vector<std::string> names = {dir + "/a.gif", dir + "/text.gif", dir + "/b.gif"};
    // One job handles the files in the order given, so the failure count in the drawings is
    // predictable. The progress switch must stay at index 1, where it is exchanged for the second
    // run.
    std::vector<std::string> arguments = {"-j1", "--progress"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    const CliRun drawn = run_cli(arguments);
    EXPECT_EQ(drawn.status, 1);
    // Files named one by one are counted from the start.
    EXPECT_TRUE(contains(drawn.err, "\r1 of 3 files, 0 failed")) << drawn.err;
    // The count of failures must appear in a later drawing, once text.gif has been refused.
    EXPECT_TRUE(contains(drawn.err, " of 3 files, 1 failed")) << drawn.err;
    // Two files convert, giving 2 + 1 = 3 PNG files, and text.gif fails, hence closing(2, 1, 0,
    // 3).
    EXPECT_EQ(without_closing_bytes(without_drawings(drawn.err)),
              "vantorel-cli: " + dir + "/text.gif: not a GIF file\n" + closing(2, 1, 0, 3));
    arguments[1] = "--no-progress";
    const CliRun plain = run_cli(arguments);
    // The second run converts the same sources over the first run's outputs, so apart from the
    // drawings the two must agree, the closing line included.
    EXPECT_EQ(plain.err, without_drawings(drawn.err));
    EXPECT_EQ(plain.out, drawn.out);
}

// While folders are walked the total grows, and says so ("of 65+"); a named folder without GIF files
// counts in no total. At -j1 the walk waits while 64 files are held, so the first drawings come while
// it goes on.
TEST(Cli, TheProgressTotalGrowsWhileFoldersAreWalked) {
    const std::string dir = fresh_folder();
    fs::create_directories(dir + "/empty");
    fs::create_directories(dir + "/tree");
    // Gives the folder something to walk past that is not a GIF.
    write_file(dir + "/empty/notes.txt", {'n'});
    // More files than the tool looks ahead at (4096 at -j1), so that the walk is still going when the
    // first file is done.
    const std::vector<uint8_t> gif = gif_of_images(1);
    // Starting at 10000 gives all names five digits, so order by name is also order by number:
    // 10000.gif to 14199.gif.
    for (int k = 0; k < 4200; ++k) write_file(dir + "/tree/" + std::to_string(10000 + k) + ".gif", gif);
    const CliRun run = run_cli_in(dir, {"-j1", "--progress", "-r", "empty", "tree"}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    std::smatch first;
    // The first group is the total and the second a plus sign or nothing. The match refers to
    // run.err without copying it, so run must stay alive while first is used.
    ASSERT_TRUE(std::regex_search(run.err, first, std::regex(R"(\r1 of ([0-9]+)(\+?) files, 0 failed)"))) << run.err;
    // A plus after the total in this first drawing means that the walk had not yet ended when the
    // first file was done.
    EXPECT_EQ(first[2].str(), "+") << "of " << first[1].str();
    // The sign is optional here, because the last file's drawing is right whether or not the end
    // of the walk has been noted by then.
    EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(\r4200 of 4200\+? files, 0 failed)"))) << run.err;
    // The total would reach 4201 if the folder without GIF files were counted as one more file.
    EXPECT_FALSE(contains(run.err, " of 4201")) << run.err;
}

// Both answers go to standard output with status 0. The help is checked by selected parts, so its
// other wording can change freely, while the version text is compared to the last character.
TEST(Cli, AnswersHelpAndVersion) {
    const CliRun help = run_cli({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // VANTOREL_BUG_URL has to be a string literal, because it is joined to its neighbours when the
    // code is compiled; the same goes for the macros in the version text.
    for (const char *part : {"Usage: vantorel-cli", "--recursive", "--output-dir DIR", "--files-from LIST", "--null",
                             "--apng", "-F, --frames", "NAME-001.png", "-n, --no-clobber", "--dry-run", "--progress", "--no-progress", "(default: 2147483648)",
                             "--sheet[=COLUMNS]", "NAME-sheet.json", "--pick LIST", "-1 (the last)", "--every N", "--loop N",
                             "--scale N", "--png-names", "NAME.p01.png", "-p, --preserve-times",
                             "(default: one per processor", "\nReport bugs to: " VANTOREL_BUG_URL "\n"})
        EXPECT_TRUE(contains(help.out, part)) << part;
    // GNU style: name and version, copyright, licence, no warranty.
    const CliRun version = run_cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantorel-cli (Vantorel) " VANTOREL_VERSION "\n" VANTOREL_COPYRIGHT "\n"
                           "License: MIT <https://opensource.org/licenses/MIT>.\n"
                           "This is free software: you are free to change and redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n");
}

// A sprite sheet's JSON is one of its outputs in the report, and no PNG file in the closing line.
TEST(Cli, TheSheetsJsonIsReportedAndCountedInNoPngFile) {
    const std::string dir = fresh_folder();
    write_file(dir + "/anim.gif", gif_of_images(3));
    // Sends the report to standard output, where -q keeps the status lines out of its way. The
    // paths are looked for as they stand, which needs a scratch folder whose name requires no
    // escaping in JSON.
    const CliRun reported = run_cli({"-q", "--sheet", "--report", "-", dir + "/anim.gif"});
    EXPECT_EQ(reported.status, 0) << reported.err;
    EXPECT_TRUE(contains(reported.out, "{\"name\":\"" + dir + "/anim-sheet.png\",\"bytes\":")) << reported.out;
    EXPECT_TRUE(contains(reported.out, "{\"name\":\"" + dir + "/anim-sheet.json\",\"bytes\":")) << reported.out;
    // Without -q this time, since the check below needs the closing line. The run replaces the
    // sheet written by the first one.
    const CliRun run = run_cli({"--sheet", dir + "/anim.gif"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Read after the second run, so it is the size of the file that run reports. Only the PNG is
    // measured: a count that took in the JSON would give a larger number and fail.
    const std::string sheet_bytes = std::to_string(read_file(dir + "/anim-sheet.png").size());
    EXPECT_TRUE(contains(run.err, " 1 PNG file written: " + sheet_bytes + " bytes from ")) << run.err;
}

// -a: an animated GIF gives one x.png, a GIF of one image its usual x.png.
TEST(Cli, ApngWritesOneAnimatedFile) {
    const std::string dir = fresh_folder();
    write_file(dir + "/anim.gif", gif_of_images(3));
    write_file(dir + "/still.gif", gif_of_images(1));
    // Both spellings run in the same folder, so the second run replaces the first one's outputs
    // and must leave exactly the same names.
    for (const char *option : {"-a", "--apng"}) {
        SCOPED_TRACE(option);
        const CliRun run = run_cli({option, "-j2", dir + "/anim.gif", dir + "/still.gif"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, converted(dir + "/anim.gif", {dir + "/anim.png"}) +
                               converted(dir + "/still.gif", {dir + "/still.png"}));
        // Comparing the whole folder also rules out extra files, such as an anim.p01 or a leftover
        // temporary file.
        EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"anim.gif", "anim.png", "still.gif", "still.png"}));
        // The acTL chunk is what makes a PNG an animated one. Without this check, a plain PNG of
        // the first image would pass under the same name.
        EXPECT_NE(png_reader::walk_chunks(read_file(dir + "/anim.png")).find("acTL"), nullptr);
    }
}

// -F: an animated GIF gives its whole frames, a GIF of one image its usual x.png; run again with -n,
// the animated GIF is skipped because its frames exist.
TEST(Cli, FramesWritesEveryFrameWhole) {
    const std::string dir = fresh_folder();
    write_file(dir + "/anim.gif", gif_of_images(3));
    write_file(dir + "/still.gif", gif_of_images(1));
    const CliRun run = run_cli({"--frames", "-j2", dir + "/anim.gif", dir + "/still.gif"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, converted(dir + "/anim.gif", {dir + "/anim-001.png", dir + "/anim-002.png", dir + "/anim-003.png"}) +
                           converted(dir + "/still.gif", {dir + "/still.png"}));
    // The full list shows that no anim.png stands beside the frames, and that the GIF of one image
    // gets no number.
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"anim-001.png", "anim-002.png", "anim-003.png", "anim.gif",
                                                           "still.gif", "still.png"}));
    std::string report;
    EXPECT_TRUE(pngcheck_ok({dir + "/anim-001.png", dir + "/anim-003.png"}, &report)) << report;

    const CliRun again = run_cli({"-F", "-n", dir + "/anim.gif"});
    EXPECT_EQ(again.status, 0);
    // The reason names the first frame, the first of the outputs found to exist. A skipped file is
    // no failure, so the status stays 0.
    EXPECT_EQ(again.out, "Opening " + dir + "/anim.gif\n" + dir + "/anim.gif: skipped: " + dir + "/anim-001.png exists\n");
}

// The status must separate damage that was repaired from files that gave no output, and each
// message must name the file it is about. The cases share one folder, so cut.gif is converted
// again and again and has to survive each run.
TEST(Cli, ExitsWithOneWhenAnyFileIsNotConverted) {
    const std::string dir = fresh_folder();
    write_file(dir + "/good.gif", gif_of_images(1));
    write_file(dir + "/text.gif", {'h', 'e', 'l', 'l', 'o'});
    // Ends after its image without a trailer: damage that recovery forgives.
    write_file(dir + "/cut.gif", GifWriter().header().screen(2, 2, {{0, 0, 0}, {9, 9, 9}}).image(2, 2, {0, 1, 1, 0}).bytes());
    // One image of 4 x 4 = 16 pixels, for trying the budget on both sides of its limit: 16 is
    // still accepted, 15 is refused.
    write_file(dir + "/big.gif", gif_of_sizes({{4, 4}}));

    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        int status;
        std::string err;  // part of standard error
    };
    // The same cut.gif gives three results: 0 when it is recovered, 1 under -d because the
    // requested move to the trash is refused, and 1 under --strict because it is not converted.
    const std::vector<Case> cases = {
        {"converted", {dir + "/good.gif"}, 0, ""},
        // Recovered is no failure, but never silent: its line stands where failures stand, also with -q.
        {"recovered", {"-q", dir + "/good.gif", dir + "/cut.gif"}, 0,
         "vantorel-cli: " + dir + "/cut.gif: recovered: the file ends after image 1\n"},
        {"recovered, counted", {dir + "/cut.gif"}, 0, "vantorel-cli: 1 file converted (1 recovered), 0 failed"},
        {"recovered and kept from the trash", {"-d", dir + "/cut.gif"}, 1,
         "vantorel-cli: " + dir + "/cut.gif: not moved to the trash: recovered: the file ends after image 1\n"},
        {"not a GIF", {dir + "/good.gif", dir + "/text.gif"}, 1, dir + "/text.gif: not a GIF file"},
        {"missing", {dir + "/none.gif"}, 1, dir + "/none.gif"},
        {"strict refuses damage", {"--strict", dir + "/cut.gif"}, 1, "cut.gif: the file ends after image 1"},
        {"within the pixel budget", {"--max-pixels", "16", dir + "/big.gif"}, 0, ""},
        {"over the pixel budget", {"--max-pixels=15", dir + "/big.gif"}, 1,
         "big.gif: image 1 (16 pixels) would take the file past the pixel budget of 15 pixels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = run_cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        // Only a part is compared, as some rows give just a piece of a line or the beginning of
        // the closing line.
        EXPECT_TRUE(contains(run.err, c.err)) << run.err;
        EXPECT_TRUE(exists(dir + "/cut.gif")) << "a recovered source never goes to the trash";
        // An empty expectation passes the search above whatever was printed, so these rows are
        // checked exactly: nothing but the closing line may be on standard error.
        if (c.err.empty()) {
            EXPECT_EQ(without_closing(run.err), "");
        }
    }
}

// Shows by reading the PNG back that a switch changes the file, not merely that it is accepted.
// Each row states all three properties, so a switch that also disturbed one of the others would
// fail.
TEST(Cli, SwitchesReachTheOutput) {
    struct Case {
        const char *name;
        std::vector<std::string> options;
        // The interlace method of the PNG header: 0 for none, 1 for Adam7.
        int interlace;
        bool software;
        bool histogram;
    };
    // The last row gives two switches at once and uses the long spelling of -i, so it also covers
    // that spelling and the combination.
    const std::vector<Case> cases = {
        {"defaults", {}, 0, true, true},
        {"interlace", {"-i"}, 1, true, true},
        {"no software", {"--no-software"}, 0, false, true},
        {"no histogram", {"--no-histogram", "--interlace"}, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that an x.png from an earlier one cannot stand in for an
        // output that was not written.
        const std::string dir = fresh_folder();
        write_file(dir + "/x.gif", gif_of_images(1));
        std::vector<std::string> arguments = c.options;
        arguments.push_back(dir + "/x.gif");
        // Stops the test when the conversion fails, since there would be no output to examine.
        ASSERT_EQ(run_cli(arguments).status, 0);

        const png_reader::PngImage png = png_reader::read_png_file(dir + "/x.png");
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.interlace, c.interlace);
        // Software is one of the text keywords defined by the PNG standard; only its presence is
        // checked, not its value.
        const bool software = std::any_of(png.texts.begin(), png.texts.end(),
                                          [](const png_reader::PngText &text) { return text.key == "Software"; });
        EXPECT_EQ(software, c.software);
        EXPECT_EQ(!png.hist.empty(), c.histogram);
        EXPECT_TRUE(exists(dir + "/x.gif"));
    }
}

// Outputs must have the permissions of an ordinary new file: 0666 less the umask. With 027 that
// leaves 0640. A file made as mkstemp makes it, with 0600, and never adjusted would fail here.
TEST(Cli, OutputsGetTheModeOfANewFile) {
    const std::string dir = fresh_folder();
    write_file(dir + "/x.gif", gif_of_images(2));
    // The umask belongs to the whole process and is inherited by the child, which is how it
    // reaches the tool.
    const mode_t saved = umask(027);
    const CliRun run = run_cli({dir + "/x.gif"});
    // Restored before the first ASSERT, which could leave the test early and pass the changed mask
    // on to later tests.
    umask(saved);
    ASSERT_EQ(run.status, 0);
    for (const char *name : {"/x.png", "/x.p01"}) {
        struct stat info;
        ASSERT_EQ(stat((dir + name).c_str(), &info), 0);
        // The mask drops the file type bits, which st_mode holds beside the permissions.
        EXPECT_EQ(info.st_mode & 0777, 0640u) << name;
    }
}

// Under -d a source goes to the trash only when it was converted and still exists as a GIF. The
// three files cover a normal move, a source already replaced by its own output, and a failure,
// which also makes the status 1.
TEST(Cli, DeleteSourceTrashesConvertedFilesOnly) {
    const std::string dir = fresh_folder();
    write_file(dir + "/moved.gif", gif_of_images(1));
    write_file(dir + "/self.png", gif_of_images(1));  // a GIF whose output takes its own name
    write_file(dir + "/junk.gif", {'j', 'u', 'n', 'k'});

    const CliRun run = run_cli({"-d", dir + "/moved.gif", dir + "/self.png", dir + "/junk.gif"});

    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(exists(dir + "/moved.gif"));
    EXPECT_TRUE(exists(trash_folder() + "/files/moved.gif"));
    // The name now holds the output. Moving it to the trash as if it were still the source would
    // lose the converted image.
    EXPECT_TRUE(png_reader::read_png_file(dir + "/self.png").ok);
    EXPECT_TRUE(exists(dir + "/junk.gif"));
    EXPECT_TRUE(contains(run.out, "Deleting " + dir + "/moved.gif\n"));
    EXPECT_FALSE(contains(run.out, "Deleting " + dir + "/self.png"));
}

// With four jobs, the lines of different files must not mix. A file of three images prints five
// lines, one Opening, three Writing and one Done, so each group of five must speak of a single
// file.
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
    // Splits the output at line breaks. Text after the last break would not be counted, so each
    // line has to be finished.
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(run.out.substr(start, end - start));
    }
    // 12 files with 5 lines each, 60 in all. The loop below reads up to k + 4, so a wrong count
    // has to end the test here.
    ASSERT_EQ(lines.size(), 12u * 5u);
    for (size_t k = 0; k < lines.size(); k += 5) {
        // Searching backwards from position 0 can match only at the beginning, so this asks
        // whether the line starts with the text. The substr below relies on that prefix.
        ASSERT_EQ(lines[k].rfind("Opening " + dir + "/f", 0), 0u) << lines[k];
        // Drops the 8 characters of "Opening " and the 4 of ".gif": "Opening /d/f3.gif" has 17,
        // which leaves the 5 of "/d/f3".
        const std::string stem = lines[k].substr(8, lines[k].size() - 8 - 4);
        EXPECT_EQ(lines[k + 1], "Writing " + stem + ".png");
        EXPECT_EQ(lines[k + 2], "Writing " + stem + ".p01");
        EXPECT_EQ(lines[k + 3], "Writing " + stem + ".p02");
        EXPECT_EQ(lines[k + 4], stem + ".gif: Done.");
    }
}

// Large files among small ones: at -j4 the small ones finish first and wait for their turn, so the
// output is the same as at -j1, failures included.
TEST(Cli, PrintsTheSameLinesAtOneJobAndAtFour) {
    const std::string dir = fresh_folder();
    std::vector<std::string> arguments;
    for (int k = 0; k < 16; ++k) {
        const std::string path = dir + "/f" + std::to_string(k) + ".gif";
        // Files 0, 5, 10 and 15 are the large ones, each followed by small ones, except the last.
        // The small ones hold 1 to 3 images, so the number of lines varies as well.
        if (k % 5 == 0)
            write_file(path, gif_of_sizes({{1500, 1500}, {1200, 1200}}));
        else
            write_file(path, gif_of_images(1 + k % 3));
        arguments.push_back(path);
    }
    write_file(dir + "/text.gif", {'t'});
    // The failing names go among the good ones. text.gif lands after f2; this shifts the rest by
    // one, so none.gif at index 7 comes after the large f5 and before f6. Its error line must
    // therefore wait for a slow file.
    arguments.insert(arguments.begin() + 3, dir + "/text.gif");
    arguments.insert(arguments.begin() + 7, dir + "/none.gif");

    std::vector<std::string> one = arguments, four = arguments;
    one.insert(one.begin(), "-j1");
    four.insert(four.begin(), "-j4");
    // Both runs use the same sources and the second writes over the first one's outputs, so their
    // lines can be compared as they are, without adjusting paths.
    const CliRun run_one = run_cli(one);
    const CliRun run_four = run_cli(four);
    EXPECT_EQ(run_one.status, 1);
    EXPECT_EQ(run_four.status, 1);
    EXPECT_EQ(run_four.out, run_one.out);
    EXPECT_EQ(run_four.err, run_one.err);
    int outputs = 0;
    // Each Writing line follows another line of its file, so the line break in front is always
    // there. The large files give 4 x 2 = 8 outputs and the small ones 24, which makes 32. Moving
    // on by one is enough to get past the match just found.
    for (size_t at = 0; (at = run_one.out.find("\nWriting ", at)) != std::string::npos; ++at) ++outputs;
    // f0 is large and f1 small, so this is the place where a small file would overtake if lines
    // were printed as files finish.
    EXPECT_TRUE(contains(run_one.out, "Opening " + dir + "/f0.gif\nWriting " + dir + "/f0.png\nWriting " + dir +
                                          "/f0.p01\n" + dir + "/f0.gif: Done.\nOpening " + dir + "/f1.gif\n"));
    // 18 names were given: 16 convert and 2 fail, with the failures in the order of the names.
    EXPECT_EQ(without_closing_bytes(run_one.err), "vantorel-cli: " + dir + "/text.gif: not a GIF file\nvantorel-cli: " +
                                                      dir + "/none.gif: No such file or directory\n" +
                                                      closing(16, 2, 0, outputs));
}

// Every GIF of the corpus converted four at a time: each output is a PNG that pngcheck and libpng
// accept. Converted again one at a time, the outputs are the same bytes (the largest files are left
// out of that second run to keep it quick).
TEST(Cli, ConvertsTheCorpusAlikeWithAnyNumberOfJobs) {
    // Has to come first, as the lines below need the corpus folder to exist.
    SKIP_WITHOUT_CORPUS();
    const fs::path corpus = corpus_folder();
    const std::string dir = fresh_folder();
    // The two runs get separate copies, since outputs are written beside their sources; the corpus
    // itself is left unchanged.
    const std::string four = dir + "/four", one = dir + "/one";
    fs::copy(corpus, four, fs::copy_options::recursive);
    // Each list starts with two options. The check after the loop uses that number: more than 2
    // entries means that at least one file was found.
    std::vector<std::string> four_arguments = {"-q", "--jobs=4"}, one_arguments = {"-q", "-j1"};
    std::vector<std::string> compared;  // sources converted by both runs, relative to the copy
    for (const auto &entry : fs::recursive_directory_iterator(four)) {
        // The extension must be exactly .gif; the count at the end of the test rebuilds source
        // names with that same ending.
        if (!entry.is_regular_file() || entry.path().extension() != ".gif") continue;
        four_arguments.push_back(entry.path().string());
        // Files above 262144 bytes go only to the run with four jobs.
        if (entry.file_size() > 256 * 1024) continue;
        const fs::path relative = fs::relative(entry.path(), four);
        // The subfolder is kept, so that files with the same name in different folders stay apart
        // and outputs can be matched by relative path.
        fs::create_directories(one / relative.parent_path());
        fs::copy_file(entry.path(), one / relative);
        one_arguments.push_back((one / relative).string());
        compared.push_back(relative.string());
    }
    ASSERT_GT(four_arguments.size(), 2u) << "no .gif file in " << corpus;

    const CliRun run_four = run_cli(four_arguments);
    const CliRun run_one = run_cli(one_arguments);
    // A corpus may hold files damaged beyond reading, which do not convert (status 1).
    EXPECT_TRUE(run_four.status == 0 || run_four.status == 1) << run_four.status;
    // The second run has fewer files, so this holds only while the corpus has no failing file or
    // at least one failing file small enough for both runs.
    EXPECT_EQ(run_one.status, run_four.status);
    EXPECT_EQ(run_four.out, "");

    // Lists the outputs below a folder by relative path. An extension of at least 4 characters
    // that begins with ".p" takes in .png, .p01 and longer numbers, and leaves out the .gif
    // sources.
    auto outputs_in = [](const std::string &copy) {
        std::vector<std::string> names;
        for (const auto &entry : fs::recursive_directory_iterator(copy)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && extension.size() >= 4 && extension.compare(0, 2, ".p") == 0) {
                names.push_back(fs::relative(entry.path(), copy).string());
            }
        }
        // Directory iteration has no fixed order; sorting makes the list the same from run to run.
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
    // Gives pngcheck all the files in one call, as a second opinion independent of the reader used
    // above.
    EXPECT_TRUE(pngcheck_ok(paths, &report)) << report;

    size_t compared_outputs = 0;
    for (const std::string &name : outputs_in(one)) {
        SCOPED_TRACE(name);
        // The same relative name in both copies must hold the same bytes, so neither the number of
        // jobs nor the order of work may leave a trace in a file.
        EXPECT_EQ(read_file(one + "/" + name), read_file(four + "/" + name));
        ++compared_outputs;
    }
    // The binary search below needs a sorted list, and the names were collected in directory
    // order.
    std::sort(compared.begin(), compared.end());
    size_t expected_outputs = 0;
    for (const std::string &name : outputs) {
        // Turns an output back into its source: "a/b.p01" gives "a/b", and with .gif added the
        // name is looked up among the sources that both runs converted.
        const std::string stem = name.substr(0, name.rfind('.'));
        expected_outputs += std::binary_search(compared.begin(), compared.end(), stem + ".gif") ? 1 : 0;
    }
    // The loop over the second run's outputs cannot notice one that is missing there. Counting the
    // first run's outputs from the same sources closes that gap.
    EXPECT_EQ(compared_outputs, expected_outputs);
}

}  // namespace

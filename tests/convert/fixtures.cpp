/*
 * Gives the tests a throw-away home, files to convert, and the texts they compare with. The first
 * call of scratch_root() makes the folder and redirects the environment, and the other helpers
 * that need a place build their paths on it; a global test environment removes it after the last
 * test. The trace functions turn a reporter's steps and earlier outputs into lines that
 * RecordingReporter stores.
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "gif_writer.h"

namespace fs = std::filesystem;
using namespace gif_writer;

namespace {

// Lets TearDown() see whether a root exists without calling scratch_root(), which would make one
// just to delete it.
bool scratch_made = false;

std::string make_scratch_root() {
    std::string root = (fs::temp_directory_path() / "vantorel-convert-XXXXXX").string();
    // mkdtemp() writes the unique name over the six X's in root itself. On failure the process
    // stops before a test could use the real home and trash.
    if (mkdtemp(root.data()) == nullptr) std::abort();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    scratch_made = true;
    return root;
}

class RemoveScratch : public testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;
        if (scratch_made) fs::remove_all(scratch_root(), ignored);
    }
};
// Registered during static initialisation, before the tests run. GoogleTest owns the object and
// deletes it, so nothing here may.
testing::Environment *const remove_scratch = testing::AddGlobalTestEnvironment(new RemoveScratch);

}  // namespace

// Made on first use, which comes before any test reaches GIO: listing the tests leaves nothing behind.
const std::string &scratch_root() {
    static const std::string root = make_scratch_root();
    return root;
}

std::string trash_folder() { return scratch_root() + "/data/Trash"; }

std::string fresh_folder() {
    // Null outside a running test, so fresh_folder() can be called only from within one. The path
    // depends on the test's name alone: a second call in the same test empties the folder and
    // returns the same path.
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string folder = scratch_root() + "/" + name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat() does not follow links, so a symbolic link whose target is gone still counts as existing.
bool exists(const std::string &path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> folder_names(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> gif_of_sizes(const std::vector<std::pair<int, int>> &sizes) {
    GifWriter gif;
    gif.header().screen(4, 4, {{0, 0, 0}, {255, 0, 0}});
    for (const auto &[width, height] : sizes) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
        // Alternates along the whole image, not per row: 3x1 gives 0, 1, 0, and the second row of
        // a 3x3 image starts with 1. A size with a zero side gives an image without pixels.
        for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = static_cast<uint8_t>(k & 1);
        gif.image(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels);
    }
    return gif.trailer().bytes();
}

std::vector<uint8_t> gif_of_images(int count) {
    return gif_of_sizes(std::vector<std::pair<int, int>>(static_cast<size_t>(count), {2, 2}));
}

std::vector<uint8_t> noisy_image_pixels() {
    std::vector<uint8_t> pixels(64 * 64);
    uint32_t state = 12345;
    for (uint8_t &pixel : pixels) {
        state = state * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>(state >> 24);
    }
    return pixels;
}

// Names are separated by NUL, so spaces and newlines in them survive. xargs fails if one of its
// pngcheck runs does, and also when pngcheck is not installed, which therefore gives false too.
bool pngcheck_ok(const std::vector<std::string> &files, std::string *report) {
    // Many files per run; the list goes through a file so that no command line grows too long.
    const std::string list = scratch_root() + "/pngcheck-list";
    const std::string output = scratch_root() + "/pngcheck-output";
    {
        // The inner block closes the stream, so the list is fully on disk before the command reads
        // it.
        std::ofstream out(list, std::ios::binary);
        for (const std::string &file : files) out << file << '\0';
    }
    const std::string command = "xargs -0 pngcheck -q < " + shell_quote(list) + " > " + shell_quote(output) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> text = read_file(output);
    report->assign(text.begin(), text.end());
    return status == 0;
}

std::string without_closing_bytes(const std::string &err) {
    // "2 PNG files written: 1.2 kB from 0.9 kB of GIF" becomes "2 PNG files written". The line
    // must end in a newline to match; other text passes through unchanged.
    static const std::regex bytes("(PNG files? (would be )?written)(: [^\n]* from| from) [^\n]* of GIF\n");
    return std::regex_replace(err, bytes, "$1\n");
}

std::string shell_quote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

std::string step_trace(Step step, const std::string &name) {
    switch (step) {
    case Step::opening:
        return "Opening " + name;
    case Step::open_failed:
        return "Failed to open " + name;
    case Step::writing:
        return "Writing " + name;
    case Step::progress:
        return "";
    case Step::written:
        return "written " + name;
    case Step::would_write:
        return "Would write " + name;
    case Step::would_trash:
        return "Would move " + name + " to the trash";
    case Step::deleting:
        return "Deleting " + name;
    case Step::done:
        return "Done.";
    }
    return "";
}

std::string earlier_trace(const EarlierOutputs &earlier) {
    using Fate = EarlierOutputs::Fate;
    const std::vector<std::string> &names = earlier.names;
    // span shortens the names and list gives them in full: three outputs read "x.p01 to x.p03" in
    // span and "x.p01, x.p02, x.p03" in list.
    std::string span = names.empty() ? "" : names.front(), list;
    if (names.size() > 1) span += (names.size() == 2 ? " and " : " to ") + names.back();
    for (const std::string &name : names) list += (list.empty() ? "" : ", ") + name;
    const std::string outputs = std::to_string(names.size()) + (names.size() == 1 ? " output" : " outputs") +
                                " of an earlier conversion of " + earlier.source + ": " + span;
    const std::string unknown = names.size() == 1
                                    ? "an output name of " + earlier.source + ", but no known output of it"
                                    : "output names of " + earlier.source + ", but no known outputs of it";
    switch (earlier.fate) {
    case Fate::removed: {
        // Either half may stand alone. With x.p01 removed and x.p02 refused, the two are joined by
        // "; "; with no names, only the refusal is told, so that "Removed 0 outputs" never
        // appears.
        std::string text = names.empty() ? "" : "Removed " + outputs;
        if (!earlier.refused.empty())
            text += (text.empty() ? "" : "; ") + earlier.refused + " could not be removed (" +
                    std::strerror(earlier.error) + ")";
        return text;
    }
    case Fate::kept:
        return "Kept " + outputs + " (existing files are kept)";
    case Fate::would_keep:
        return "Would keep " + outputs + " (existing files are kept)";
    case Fate::would_remove:
        return "Would remove " + outputs;
    case Fate::left:
        return "Left " + list + ": " + unknown;
    case Fate::would_leave:
        return "Would leave " + list + ": " + unknown;
    }
    return "";
}

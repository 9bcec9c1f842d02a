// vantorel-cli: converts GIF files to PNG without a window, with the window's default switches.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "convert.h"
#include "status.h"

namespace {

const char kUsage[] =
    "Usage: vantorel-cli [options] FILE...\n"
    "Converts each GIF file to one PNG file per image beside it (NAME.png, NAME.p01, ...).\n"
    "\n"
    "Options:\n"
    "  -i, --interlace       write Adam7-interlaced PNG files\n"
    "  -d, --delete-source   move each converted GIF to the trash\n"
    "      --no-histogram    write no hIST chunk\n"
    "      --no-software     write no Software text chunk\n"
    "      --strict          no recovery: a damaged file gives nothing, a broken image is dropped\n"
    "      --max-pixels N    pixels that the images of one file may hold together\n"
    "  -j, --jobs N          files converted at once (default: one per processor)\n"
    "  -q, --quiet           print no status lines\n"
    "  -h, --help            show this text\n"
    "      --version         print the version\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any was not, 2 for a usage error.\n";

struct Settings {
    ConversionOptions options{0, 0, 1, 1, ReadOptions{}};
    bool strict = false;
    int64_t max_pixels = kDefaultPixelBudget;
    unsigned jobs = 0;  // 0: one per processor
    bool quiet = false;
    std::vector<std::string> files;
};

// The status lines of the file this thread converts, printed together when the file ends.
thread_local std::string file_lines;
bool print_status = true;
std::mutex stdout_lock;

void collect_status(int, const char *text) {
    if (text == nullptr || !print_status) return;
    file_lines += text;
    file_lines += '\n';
}

int usage_error(const std::string &message) {
    std::fprintf(stderr, "vantorel-cli: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool parse_count(const std::string &text, int64_t minimum, int64_t *value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char *end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < minimum) return false;
    *value = parsed;
    return true;
}

// -1 to go on converting, otherwise the exit status (help, version or a usage error).
int parse_arguments(int argc, char **argv, Settings *settings) {
    bool options_ended = false;
    for (int k = 1; k < argc; ++k) {
        std::string argument = argv[k];
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            settings->files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // Options with a value take it as the next argument, after '=' or, short, glued on (-j4).
        std::string value;
        bool has_value = false;
        const size_t equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            has_value = true;
        } else if (argument.compare(0, 2, "-j") == 0 && argument.size() > 2) {
            value = argument.substr(2);
            argument = "-j";
            has_value = true;
        }
        const bool wants_value = argument == "-j" || argument == "--jobs" || argument == "--max-pixels";
        if (has_value && !wants_value) return usage_error("option " + argument + " takes no value");
        if (wants_value && !has_value) {
            if (k + 1 >= argc) return usage_error("option " + argument + " needs a value");
            value = argv[++k];
        }

        if (argument == "-i" || argument == "--interlace") {
            settings->options.interlace = 1;
        } else if (argument == "-d" || argument == "--delete-source") {
            settings->options.delete_source = 1;
        } else if (argument == "--no-histogram") {
            settings->options.histogram_chunk = 0;
        } else if (argument == "--no-software") {
            settings->options.software_chunk = 0;
        } else if (argument == "--strict") {
            settings->strict = true;
        } else if (argument == "-q" || argument == "--quiet") {
            settings->quiet = true;
        } else if (argument == "--max-pixels") {
            if (!parse_count(value, 0, &settings->max_pixels)) {
                return usage_error("--max-pixels needs a number of pixels, not '" + value + "'");
            }
        } else if (argument == "-j" || argument == "--jobs") {
            int64_t jobs = 0;
            if (!parse_count(value, 1, &jobs) || jobs > 4096) {
                return usage_error("--jobs needs a number from 1 to 4096, not '" + value + "'");
            }
            settings->jobs = static_cast<unsigned>(jobs);
        } else if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "--version") {
            std::puts(VANTOREL_VERSION);
            return 0;
        } else {
            return usage_error("unknown option " + argument);
        }
    }
    if (settings->files.empty()) return usage_error("no file given");
    return -1;
}

// Converts one file; true when it reached "Done.".
bool convert_one(const std::string &path, const ConversionOptions &options) {
    file_lines.clear();
    const FileOutcome outcome = convert_file_outcome(path.c_str(), options);
    std::lock_guard<std::mutex> hold(stdout_lock);
    std::fwrite(file_lines.data(), 1, file_lines.size(), stdout);
    std::fflush(stdout);
    if (outcome == FileOutcome::not_readable) {
        std::fprintf(stderr, "vantorel-cli: %s: not a readable GIF file\n", path.c_str());
    } else if (outcome == FileOutcome::open_failed) {
        std::fprintf(stderr, "vantorel-cli: %s: cannot be opened\n", path.c_str());
    }
    return outcome == FileOutcome::converted;
}

}  // namespace

int main(int argc, char **argv) {
    Settings settings;
    const int early = parse_arguments(argc, argv, &settings);
    if (early >= 0) return early;

    ConversionOptions options = settings.options;
    options.read.recover_damaged = settings.strict ? 0 : 1;
    options.read.skip_plain_text = 0;
    options.read.pixel_budget = settings.max_pixels;
    print_status = !settings.quiet;
    install_status_sink(collect_status);

    unsigned jobs = settings.jobs != 0 ? settings.jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<size_t>(jobs, settings.files.size()));

    // Each file is converted in a context of its own, so each thread converts whole files of its own.
    std::atomic<size_t> next_file{0};
    std::atomic<bool> all_converted{true};
    auto drain = [&] {
        for (size_t k = next_file++; k < settings.files.size(); k = next_file++) {
            if (!convert_one(settings.files[k], options)) all_converted = false;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(drain);
    drain();
    for (std::thread &thread : threads) thread.join();
    return all_converted ? 0 : 1;
}

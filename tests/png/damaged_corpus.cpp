// What the converter gives of damaged GIFs, held against what Chromium and Firefox show of the same
// files. Run on purpose (it takes about half a minute), never by the test suite:
//
//   build/damaged_corpus [--files N] [--keep DIR] [CORPUS]   damaged copies of N undamaged corpus GIFs
//   build/damaged_corpus --show [--dump DIR] FILE...         the frames each browser and -F give
//                                                            (with --dump also as PAM pictures)
//
// The copies (tests/support/damaged_gifs.h): each picked GIF cut in its first and its last image's
// data (before the minimum code size, after the first sub-block's length, in the first sub-block, at
// a later sub-block's start, in a later sub-block), a code beyond the string table in those images,
// and a bad code at the first pixel of the middle image of three or more. Each copy is converted as
// stored, as whole frames (-F) and as an animated PNG (-a), and counted:
//   - frames: fewer kept than both browsers show (as stored: the images the reader kept, and the
//     places it kept for images lost at their first pixel, which give no PNG but keep their numbers);
//   - pixels: of the pixels both browsers show alike (and not transparent), those where ours differ
//     (the part after a break, which the browsers show differently or not at all, is not among them);
//   - lines: a copy reported converted whole, or whose line names another image, claims lost images
//     or miscounts the file's images.
// --keep writes every copy and its outputs into DIR.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "browser_oracle.h"
#include "convert.h"
#include "damaged_gifs.h"
#include "gif.h"

namespace {

namespace fs = std::filesystem;
using browser_oracle::Browser;
using browser_oracle::Picture;
using browser_oracle::Shown;
using Bytes = std::vector<uint8_t>;
using Pictures = std::vector<Picture>;

constexpr int64_t kMostPixels = 1 << 20;  // canvas x frames of a picked GIF, to keep the browsers' pixels in hand

Bytes read_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// The reading of gif: its result, and each image's pixels (stored order; empty for an image
// without pixels), with the screen's size.
struct Reading {
    ReadResult read;
    std::vector<Bytes> pixels;
    int32_t screen_width = 0, screen_height = 0;
};

Reading read_of(const Bytes &gif, int32_t recover) {
    ReadOptions options;
    options.recover_damaged = recover;
    GifFile file(options);
    FILE *in = fmemopen(const_cast<uint8_t *>(gif.data()), gif.size(), "rb");
    Reading reading;
    reading.read = read_gif(file, in);
    std::fclose(in);
    for (const GifBlock *block = file.block_head.next; block != nullptr; block = block->next)
        if (block->type == kGifImage)
            reading.pixels.push_back(block->image != nullptr ? Bytes(block->data, block->data + block->length)
                                                             : Bytes{});
    reading.screen_width = file.screen.width;
    reading.screen_height = file.screen.height;
    return reading;
}

// The three ways of writing.
enum Way { as_stored, frames, animated, kWays };
const char *const kWayNames[kWays] = {"as stored", "whole frames", "animated PNG"};

struct Conversion {
    FileResult result;
    std::string text;            // the recovered or failed line's reason
    std::vector<Bytes> outputs;  // in name order
};

Conversion convert_way(const fs::path &folder, const Bytes &gif, Way way) {
    const fs::path dir = folder / kWayNames[way];
    fs::create_directories(dir);
    const fs::path source = dir / "x.gif";
    write_bytes(source, gif);
    ConversionOptions options;
    options.read.recover_damaged = 1;
    options.write.histogram_chunk = 1;
    options.write.software_chunk = 1;
    options.animated = way == frames ? AnimatedGif::whole_frames : way == animated ? AnimatedGif::animated_png
                                                                                   : AnimatedGif::as_stored;
    SilentReporter reporter;
    OutputRegistry registry;
    Conversion conversion;
    conversion.result = convert_file(source.c_str(), options, ConversionTarget{reporter, registry});
    conversion.text = failure_text(conversion.result.reason);
    std::vector<fs::path> names;
    for (const auto &entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "x.gif") names.push_back(entry.path());
    std::sort(names.begin(), names.end(), [](const fs::path &a, const fs::path &b) {
        // x.png before x.p01 ... (as stored); x-001.png ... in order (frames)
        const std::string x = a.filename().string(), y = b.filename().string();
        if (x == "x.png" || y == "x.png") return x == "x.png" && y != "x.png";
        return x < y;
    });
    for (const fs::path &name : names) conversion.outputs.push_back(read_bytes(name));
    return conversion;
}

std::string browser_program(Browser browser) {
    const std::string program = browser_oracle::find_browser(browser);
    if (program.empty()) {
        std::cerr << "damaged_corpus: no " << browser_oracle::browser_name(browser) << "\n";
        std::exit(2);
    }
    return program;
}

// Shows files in both browsers at once: [0] Chromium, [1] Firefox.
std::vector<std::vector<Shown>> show_in_both(const std::vector<browser_oracle::ShowFile> &files,
                                             const std::vector<browser_oracle::ShowFile> &chromium_only) {
    std::vector<std::vector<Shown>> shown(2);
    std::string failures[2];
    std::vector<browser_oracle::ShowFile> all = files;
    all.insert(all.end(), chromium_only.begin(), chromium_only.end());
    std::thread firefox([&] {
        browser_oracle::show(browser_program(Browser::firefox), files, &shown[1], &failures[1], Browser::firefox);
    });
    browser_oracle::show(browser_program(Browser::chromium), all, &shown[0], &failures[0], Browser::chromium);
    firefox.join();
    for (const std::string &failure : failures)
        if (!failure.empty()) std::cerr << "damaged_corpus: " << failure << "\n";
    return shown;
}

std::string describe(const Pictures &frames) {
    std::string text = std::to_string(frames.size()) + " frames";
    for (size_t k = 0; k < frames.size(); ++k) {
        int64_t transparent = 0;
        for (uint32_t p : frames[k].pixels) transparent += p == 0 ? 1 : 0;
        uint32_t hash = 2166136261u;
        for (uint32_t p : frames[k].pixels) hash = (hash ^ p) * 16777619u;
        char line[96];
        std::snprintf(line, sizeof line, "\n    %dx%d, %lld transparent, %08x", frames[k].width, frames[k].height,
                      static_cast<long long>(transparent), hash);
        text += line;
        // Small frames as a map: '.' transparent, a letter per colour (in order of appearance).
        if (frames[k].width > 48 || frames[k].height > 24) continue;
        std::map<uint32_t, char> letters;
        for (int32_t y = 0; y < frames[k].height; ++y) {
            text += "\n      ";
            for (int32_t x = 0; x < frames[k].width; ++x) {
                const uint32_t p = frames[k].pixels[size_t(y) * size_t(frames[k].width) + size_t(x)];
                if (p == 0) {
                    text += '.';
                    continue;
                }
                auto found = letters.find(p);
                if (found == letters.end()) found = letters.emplace(p, char('A' + letters.size() % 26)).first;
                text += found->second;
            }
        }
    }
    return text;
}

// Writes frames as PAM files (RGBA) named prefix-1.pam ...
void dump(const Pictures &frames, const std::string &prefix) {
    for (size_t k = 0; k < frames.size(); ++k) {
        std::ofstream out(prefix + "-" + std::to_string(k + 1) + ".pam", std::ios::binary);
        out << "P7\nWIDTH " << frames[k].width << "\nHEIGHT " << frames[k].height
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        for (uint32_t p : frames[k].pixels) {
            const char rgba[4] = {char(p & 0xFF), char(p >> 8 & 0xFF), char(p >> 16 & 0xFF), char(p >> 24)};
            out.write(rgba, 4);
        }
    }
}

int show_files(const std::vector<std::string> &paths, const std::string &dump_to) {
    std::vector<browser_oracle::ShowFile> files;
    for (const std::string &path : paths) files.push_back({path, read_bytes(path), "image/gif"});
    const std::vector<std::vector<Shown>> shown = show_in_both(files, {});
    const fs::path scratch = fs::temp_directory_path() / ("damaged_corpus-" + std::to_string(getpid()));
    for (size_t k = 0; k < files.size(); ++k) {
        std::cout << paths[k] << "\n";
        for (int b = 0; b < 2; ++b) {
            const Shown &s = shown[size_t(b)][k];
            std::cout << "  " << (b == 0 ? "Chromium" : "Firefox") << (s.through_img ? " (img)" : "") << ": "
                      << (s.error.empty() ? describe(browser_oracle::pictures_of(s)) : "error " + s.error) << "\n";
            if (!dump_to.empty())
                dump(browser_oracle::pictures_of(s),
                     dump_to + "/" + std::to_string(k + 1) + (b == 0 ? "-chromium" : "-firefox"));
        }
        const Conversion frames = convert_way(scratch / std::to_string(k), files[k].bytes, Way::frames);
        const Pictures ours = browser_oracle::pictures_of(frames.outputs);
        std::cout << "  -F: " << describe(ours) << "\n  line: " << frames.text << "\n";
        if (!dump_to.empty()) dump(ours, dump_to + "/" + std::to_string(k + 1) + "-ours");
    }
    fs::remove_all(scratch);
    return 0;
}

// The undamaged GIFs of the corpus to damage: read whole, not too many pixels; half of them animations
// of three or more images, evenly spread over the names.
std::vector<fs::path> pick(const fs::path &corpus, size_t count) {
    std::vector<fs::path> all;
    for (const auto &entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() && entry.path().extension() == ".gif") all.push_back(entry.path());
    std::sort(all.begin(), all.end());
    std::vector<fs::path> animations, others;
    for (const fs::path &path : all) {
        const Bytes gif = read_bytes(path);
        const Reading reading = read_of(gif, 0);
        const ReadResult &read = reading.read;
        if (!read.usable || read.end != ReadEnd::trailer || read.images != read.images_seen || read.images == 0 ||
            read.damage.fault != ImageFault::none || damaged_gifs::images_of(gif).size() != reading.pixels.size())
            continue;
        const int64_t canvas = std::max<int64_t>(1, int64_t(reading.screen_width) * reading.screen_height);
        if (canvas * read.images > kMostPixels || read.pixels_held > kMostPixels || read.pixels_held == 0) continue;
        (read.images >= 3 ? animations : others).push_back(path);
    }
    std::vector<fs::path> picked;
    auto spread = [&picked](const std::vector<fs::path> &from, size_t n) {
        const size_t taken = std::min(n, from.size());
        for (size_t k = 0; k < taken; ++k) picked.push_back(from[k * from.size() / taken]);
    };
    spread(animations, count / 2);
    spread(others, count - std::min(count / 2, animations.size()));
    return picked;
}

struct Case {
    std::string file, kind;
    int32_t image = 0;  // the damaged image, from 1
    int32_t images = 0; // the images of the undamaged file
    Bytes gif;
    Conversion ways[kWays];
    int32_t kept = 0;   // image blocks the reader left of the copy (places kept for lost images too)
};

// Whether the line is exact for the damage done: a recovered file, naming the damaged image, with
// the file's images counted rightly, claiming no images lost (every copy is cut in its damaged
// image, or whole after it).
std::string line_problem(const Case &c, const Conversion &conversion) {
    if (conversion.result.outcome == FileOutcome::converted) return "reported converted whole";
    const std::string &text = conversion.text;
    if (conversion.result.outcome != FileOutcome::recovered) return "not recovered: " + text;
    if (text.find("image " + std::to_string(c.image)) == std::string::npos) return "another image: " + text;
    if (text.find("images after it lost") != std::string::npos) return "claims lost images: " + text;
    const size_t of = text.find(" of ");
    if (text.rfind("recovered: only ", 0) == 0 && of != std::string::npos) {
        const int32_t seen = std::atoi(text.c_str() + of + 4);
        const bool cut = c.kind.rfind("cut", 0) == 0;
        if (cut ? seen != c.image : seen != c.images) return "miscounts the images: " + text;
    }
    return "";
}

int measure(const fs::path &corpus, size_t count, const std::string &keep) {
    const std::vector<fs::path> files = pick(corpus, count);
    std::vector<Case> cases;
    for (const fs::path &path : files) {
        const Bytes gif = read_bytes(path);
        const Reading reading = read_of(gif, 0);
        for (damaged_gifs::DamagedCopy &copy : damaged_gifs::damaged_copies(gif, reading.pixels))
            cases.push_back({fs::relative(path, corpus).string(), copy.kind, copy.image, reading.read.images,
                             std::move(copy.gif), {}, 0});
    }
    std::cout << files.size() << " undamaged GIFs, " << cases.size() << " damaged copies\n";
    const fs::path scratch =
        keep.empty() ? fs::temp_directory_path() / ("damaged_corpus-" + std::to_string(getpid())) : fs::path(keep);
    std::vector<browser_oracle::ShowFile> gifs, pngs;
    for (size_t k = 0; k < cases.size(); ++k) {
        Case &c = cases[k];
        const fs::path folder = scratch / std::to_string(k);
        for (int way = 0; way < kWays; ++way) c.ways[way] = convert_way(folder, c.gif, Way(way));
        c.kept = int32_t(read_of(c.gif, 1).pixels.size());
        gifs.push_back({c.file + ": " + c.kind, c.gif, "image/gif"});
        const Conversion &apng = c.ways[animated];
        pngs.push_back({c.file + ": " + c.kind + " (animated PNG)",
                        apng.outputs.size() == 1 ? apng.outputs[0] : Bytes{}, "image/png"});
        if (!keep.empty()) {
            std::ofstream(folder / "case.txt") << c.file << "\n" << c.kind << " (image " << c.image << ")\n";
        }
    }
    if (keep.empty()) fs::remove_all(scratch);
    const std::vector<std::vector<Shown>> shown = show_in_both(gifs, pngs);

    struct Tally {
        int64_t copies = 0, fewer[kWays] = {}, left_out[kWays] = {}, alike = 0, lines = 0;
    };
    std::map<std::string, Tally> by_kind;
    Tally all;
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case &c = cases[k];
        const Pictures chromium = browser_oracle::pictures_of(shown[0][k]),
                       firefox = browser_oracle::pictures_of(shown[1][k]);
        Pictures ways[kWays];
        ways[frames] = browser_oracle::pictures_of(c.ways[frames].outputs);
        ways[animated] = browser_oracle::pictures_of(shown[0][cases.size() + k]);
        // A GIF of one image with pixels gives the same x.png in every way; as stored the images kept.
        ways[as_stored] = c.ways[frames].outputs.size() <= 1 ? ways[frames] : Pictures{};
        if (c.ways[animated].outputs.size() == 1 && c.ways[frames].outputs.size() <= 1) ways[animated] = ways[frames];
        Tally &tally = by_kind[c.kind];
        for (Tally *t : {&tally, &all}) ++t->copies;
        std::string report;
        for (int way = 0; way < kWays; ++way) {
            browser_oracle::Held held = browser_oracle::hold(ways[way], chromium, firefox);
            if (way == as_stored && c.ways[frames].outputs.size() > 1) {
                held = {};
                held.both_frames = int64_t(std::min(chromium.size(), firefox.size()));
                held.our_frames = c.kept;
            }
            if (held.our_frames < held.both_frames) {
                for (Tally *t : {&tally, &all}) ++t->fewer[way];
                report += std::string("\n  ") + kWayNames[way] + ": " + std::to_string(held.our_frames) + " frames, " +
                          std::to_string(held.both_frames) + " in both browsers";
            }
            if (held.other_sizes > 0)
                report += std::string("\n  ") + kWayNames[way] + ": " + std::to_string(held.other_sizes) +
                          " frames of another size than both browsers show";
            if (held.left_out > 0) {
                for (Tally *t : {&tally, &all}) t->left_out[way] += held.left_out;
                report += std::string("\n  ") + kWayNames[way] + ": " + std::to_string(held.left_out) + " of " +
                          std::to_string(held.shown_alike) + " pixels both browsers show left out" + held.first;
            }
            if (way == frames) all.alike += held.shown_alike;
        }
        for (int way = 0; way < kWays; ++way) {
            const std::string problem = line_problem(c, c.ways[way]);
            if (problem.empty()) continue;
            for (Tally *t : {&tally, &all}) ++t->lines;
            report += std::string("\n  line (") + kWayNames[way] + "): " + problem;
        }
        if (!report.empty())
            std::cout << c.file << ", " << c.kind << " (image " << c.image << "; Chromium "
                      << chromium.size() << (shown[0][k].through_img ? " via img" : "") << ", Firefox "
                      << firefox.size() << " frames):" << report << "\n";
    }
    std::cout << "\nkind: copies; fewer frames than both browsers (as stored, whole frames, animated PNG); pixels both "
                 "show left out (the same); wrong lines\n";
    auto print = [](const std::string &name, const Tally &t) {
        std::cout << name << ": " << t.copies << "; " << t.fewer[0] << " " << t.fewer[1] << " " << t.fewer[2] << "; "
                  << t.left_out[0] << " " << t.left_out[1] << " " << t.left_out[2] << "; " << t.lines << "\n";
    };
    for (const auto &[kind, tally] : by_kind) print(kind, tally);
    print("all", all);
    std::cout << all.alike << " pixels of whole frames shown alike by both browsers\n";
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments[0] == "--show") {
        std::string dump_to;
        size_t first = 1;
        if (arguments.size() > 2 && arguments[1] == "--dump") {
            dump_to = arguments[2];
            first = 3;
        }
        return show_files(std::vector<std::string>(arguments.begin() + long(first), arguments.end()), dump_to);
    }
    size_t count = 40;
    std::string keep, corpus = VANTOREL_CORPUS;
    if (const char *named = std::getenv("VANTOREL_CORPUS"); named != nullptr && named[0] != '\0') corpus = named;
    for (size_t k = 0; k < arguments.size(); ++k) {
        if (arguments[k] == "--files" && k + 1 < arguments.size())
            count = size_t(std::strtoul(arguments[++k].c_str(), nullptr, 10));
        else if (arguments[k] == "--keep" && k + 1 < arguments.size())
            keep = arguments[++k];
        else
            corpus = arguments[k];
    }
    if (corpus.empty() || !fs::is_directory(corpus)) {
        std::cerr << "damaged_corpus: no corpus (name its folder, or set VANTOREL_CORPUS)\n";
        return 2;
    }
    return measure(corpus, count, keep);
}

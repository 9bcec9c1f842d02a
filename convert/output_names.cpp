#include "output_names.h"

#include <algorithm>
#include <cstdio>

namespace {

// The output name for a source path keeps everything before this position.
size_t suffix_position(const std::string &path) {
    const size_t length = path.size();
    if (length >= 4) {
        // Case as written: ".Gif" does not count and falls to the last-dot rule.
        for (const char *tail : {".gif", ".GIF", "_gif", "_GIF"}) {
            if (path.compare(length - 4, 4, tail) == 0) return length - 4;
        }
    }
    // '\' counts as a folder separator too, so names carried over from other systems split alike.
    const size_t last = path.find_last_of("./\\");
    if (last != std::string::npos && path[last] == '.') return last;
    return length;
}

}  // namespace

std::string output_stem(const std::string &path) { return path.substr(0, suffix_position(path)); }

std::string output_name_of_stem(const std::string &stem, int64_t image) {
    if (image <= 1) return stem + ".png";
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".p%02lld", static_cast<long long>(image - 1));
    return stem + suffix;
}

std::string png_output_name_of_stem(const std::string &stem, int64_t image) {
    return image <= 1 ? output_name_of_stem(stem, image) : output_name_of_stem(stem, image) + ".png";
}

std::string sheet_name_of_stem(const std::string &stem) { return stem + "-sheet.png"; }
std::string sheet_json_name_of_stem(const std::string &stem) { return stem + "-sheet.json"; }

std::string frame_name_of_stem(const std::string &stem, int64_t frame, int64_t frames) {
    int digits = 3;
    for (int64_t limit = 1000; frames >= limit && digits < 18; limit *= 10) ++digits;
    char number[32];
    std::snprintf(number, sizeof number, "-%0*lld.png", digits, static_cast<long long>(frame));
    return stem + number;
}

std::string first_output_name(const std::string &path) { return output_name(path, 1); }

std::string output_name(const std::string &path, int64_t image) { return output_name_of_stem(output_stem(path), image); }

namespace {

// The names of the whole frames of an animation of at least frames frames (the digits they take), up
// to the last number of as many digits, past which the next naming goes on; the widest goes on.
template <int64_t frames, bool widest = false>
std::string frame_naming(const std::string &stem, int64_t number) {
    if (!widest && number >= 10 * std::max<int64_t>(frames, 100)) return "";
    return frame_name_of_stem(stem, number, frames);
}

// The images after the first with .png names (the first is x.png of the naming above): number 1 is
// x.p01.png.
std::string png_naming(const std::string &stem, int64_t number) { return png_output_name_of_stem(stem, number + 1); }

// The sprite sheet and its description.
std::string sheet_naming(const std::string &stem, int64_t number) {
    return number == 1 ? sheet_name_of_stem(stem) : number == 2 ? sheet_json_name_of_stem(stem) : "";
}

}  // namespace

const std::vector<OutputNaming> &output_namings() {
    // One PNG per image, and the animated PNG, which takes the first of those names; the images with
    // .png names; the whole frames, with three digits and more (up to a million frames); the sheet.
    static const std::vector<OutputNaming> namings = {output_name_of_stem,  png_naming,          frame_naming<1>,
                                                      frame_naming<1000>,   frame_naming<10000>, frame_naming<100000, true>,
                                                      sheet_naming};
    return namings;
}

// The frames a pick names.
#include "frame_pick.h"

#include <algorithm>
#include <cctype>

namespace {

// A number at text[at]: an optional '-' and digits, not 0. Moves at past it.
bool parse_number(const std::string &text, size_t &at, int64_t *value) {
    const bool negative = at < text.size() && text[at] == '-';
    size_t k = at + (negative ? 1 : 0);
    const size_t digits = k;
    int64_t number = 0;
    for (; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k) {
        if (number > (INT64_MAX - 9) / 10) return false;
        number = number * 10 + (text[k] - '0');
    }
    if (k == digits || number == 0) return false;
    *value = negative ? -number : number;
    at = k;
    return true;
}

std::string trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The index of number among count frames, which may lie outside 0..count-1.
int64_t index_of(int64_t number, size_t count) { return number > 0 ? number - 1 : int64_t(count) + number; }

}  // namespace

bool parse_frame_pick(const std::string &text, FramePick *pick, std::string *error) {
    FramePick parsed;
    parsed.every = pick->every;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item = trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        PickRange range;
        size_t at = 0;
        bool good = parse_number(item, at, &range.first);
        if (good && at == item.size()) {
            range.last = range.first;
        } else if (good && item[at] == '-') {
            ++at;
            if (at < item.size()) good = parse_number(item, at, &range.last) && at == item.size();
        } else {
            good = false;
        }
        if (!good) {
            *error = item.empty() ? "an empty item"
                                  : "'" + item + "' is no frame number or range (frames count from 1, -1 is the last)";
            return false;
        }
        // Numbers of one sign in the wrong order name no frame in any file.
        if ((range.first > 0) == (range.last > 0) && range.first > range.last) {
            *error = "the range '" + item + "' ends before it begins";
            return false;
        }
        parsed.ranges.push_back(range);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    *pick = parsed;
    return true;
}

std::vector<PickedFrame> picked_frames(const FramePick &pick, size_t count) {
    // For each frame picked, the first frame after the ones it stands for.
    std::vector<size_t> until(count, 0);
    const std::vector<PickRange> every_frame{PickRange{}};
    const int64_t step = std::max<int64_t>(1, pick.every);
    for (const PickRange &range : pick.ranges.empty() ? every_frame : pick.ranges) {
        const int64_t first = std::max<int64_t>(0, index_of(range.first, count));
        const int64_t last = std::min<int64_t>(int64_t(count) - 1, index_of(range.last, count));
        for (int64_t k = first; k <= last; k += step) {
            const size_t end = size_t(std::min(k + step, last + 1));
            until[size_t(k)] = std::max(until[size_t(k)], end);
        }
    }
    // A frame picked stands for the frames after it up to the next one picked, while a range's step
    // that reaches it (its own or an earlier frame's) covers them.
    std::vector<PickedFrame> picked;
    size_t covered = 0;  // the first frame after those the picks so far stand for
    for (size_t k = 0; k < count; ++k) {
        if (until[k] == 0) continue;
        if (!picked.empty()) {
            PickedFrame &before = picked.back();
            before.span = std::min(before.span, k - before.index);
        }
        covered = std::max(covered, until[k]);
        picked.push_back({k, covered - k});
    }
    return picked;
}

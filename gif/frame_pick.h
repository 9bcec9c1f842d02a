// Which frames of an animated GIF are written (or, for the images as stored, which images): a list of
// numbers and ranges counted from 1, a negative number counting from the end (-1 is the last), and a
// step within each range ("every nth frame").
//
//   "1"       the first frame           "-1"        the last
//   "1-10,20" frames 1 to 10 and 20     "5-"        frame 5 to the last
//   "-3-"     the last three            "2--2"      all but the first and the last
//
// The frames picked are written in playing order, each once, whatever the order of the list. A range
// that reaches past the last frame ends there; a number past it picks nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A number of the list: k >= 1 is frame k, -k the kth from the end.
struct PickRange {
    int64_t first = 1;
    int64_t last = -1;
};

struct FramePick {
    std::vector<PickRange> ranges;  // empty: every frame (1-)
    int64_t every = 1;              // within each range, its first frame and every nth after it
    bool all() const { return ranges.empty() && every == 1; }
};

// One frame picked: its index (from 0), and how many frames it stands for: itself and, with a step,
// the frames after it up to the next one picked (or the end of its range), whose time it takes.
struct PickedFrame {
    size_t index = 0;
    size_t span = 1;
};

// The list of text ("1-10,20", "-1", "5-"); false with the reason in *error for text that is no list.
bool parse_frame_pick(const std::string &text, FramePick *pick, std::string *error);

// The frames pick names among count frames, in playing order; empty when it names none.
std::vector<PickedFrame> picked_frames(const FramePick &pick, size_t count);

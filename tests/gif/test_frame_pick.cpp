// The frames a pick names: its list read from text, and the frames it names in a file of a given
// count, with the frames each stands for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame_pick.h"

namespace {

// "index:span" for each frame picked, joined by spaces.
std::string picked_text(const FramePick &pick, size_t count) {
    std::string text;
    for (const PickedFrame &frame : picked_frames(pick, count))
        text += (text.empty() ? "" : " ") + std::to_string(frame.index) + ":" + std::to_string(frame.span);
    return text;
}

TEST(FramePick, NamesTheFramesOfItsListInPlayingOrder) {
    struct Case {
        const char *list;  // nullptr: no list (every frame)
        int64_t every;
        size_t count;
        const char *picked;  // index:span of each frame picked
    };
    const Case cases[] = {
        {nullptr, 1, 4, "0:1 1:1 2:1 3:1"},
        {"1", 1, 5, "0:1"},
        {"-1", 1, 5, "4:1"},
        {"-2", 1, 5, "3:1"},
        {"1-", 1, 3, "0:1 1:1 2:1"},
        {"1-3,5", 1, 6, "0:1 1:1 2:1 4:1"},
        {"5,1-2,2", 1, 6, "0:1 1:1 4:1"},          // in playing order, each once
        {"-3-", 1, 5, "2:1 3:1 4:1"},              // the last three
        {"2--2", 1, 5, "1:1 2:1 3:1"},             // all but the first and the last
        {" 2 , 4 ", 1, 5, "1:1 3:1"},              // blanks around the items
        {"3-10", 1, 5, "2:1 3:1 4:1"},             // a range past the last frame ends there
        {"7", 1, 5, ""},                           // a number past it picks nothing
        {"-9", 1, 5, ""},
        {"-9-2", 1, 5, "0:1 1:1"},                 // a start before the first frame begins there
        {"4--3", 1, 5, ""},                        // signs of both kinds: empty in this file
        {nullptr, 2, 5, "0:2 2:2 4:1"},            // every second frame, each standing for two
        {nullptr, 3, 7, "0:3 3:3 6:1"},
        {"2-6", 2, 9, "1:2 3:2 5:1"},              // the step within the range, which ends at 6
        {"1-10,5", 4, 10, "0:4 4:4 8:2"},          // a frame picked twice stands for the frames of both
        {"1-10,6", 4, 10, "0:4 4:1 5:3 8:2"},      // a frame picked amid another's takes over the rest
        {"1", 5, 9, "0:1"},
        {nullptr, 100, 3, "0:3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list != nullptr ? c.list : "(all)") + " every " + std::to_string(c.every) + " of " +
                     std::to_string(c.count));
        FramePick pick;
        pick.every = c.every;
        std::string error;
        if (c.list != nullptr) {
            ASSERT_TRUE(parse_frame_pick(c.list, &pick, &error)) << error;
            EXPECT_EQ(pick.every, c.every) << "the step stays as given before the list";
        }
        EXPECT_EQ(picked_text(pick, c.count), c.picked);
        EXPECT_EQ(pick.all(), c.list == nullptr && c.every == 1);
    }
}

// The spans of a step add up to the frames of the range: an animation keeps its length.
TEST(FramePick, TheSpansOfAStepCoverTheirRange) {
    for (size_t count : {1u, 2u, 7u, 64u}) {
        for (int64_t every : {1, 2, 3, 5, 64}) {
            FramePick pick;
            pick.every = every;
            size_t covered = 0;
            for (const PickedFrame &frame : picked_frames(pick, count)) covered += frame.span;
            EXPECT_EQ(covered, count) << "every " << every << " of " << count;
        }
    }
}

TEST(FramePick, RefusesTextThatIsNoList) {
    const std::pair<const char *, const char *> cases[] = {
        {"", "an empty item"},
        {"1,,2", "an empty item"},
        {"0", "'0' is no frame number or range (frames count from 1, -1 is the last)"},
        {"1-0", "'1-0' is no frame number or range (frames count from 1, -1 is the last)"},
        {"x", "'x' is no frame number or range (frames count from 1, -1 is the last)"},
        {"-", "'-' is no frame number or range (frames count from 1, -1 is the last)"},
        {"1-2-3", "'1-2-3' is no frame number or range (frames count from 1, -1 is the last)"},
        {"1.5", "'1.5' is no frame number or range (frames count from 1, -1 is the last)"},
        {"99999999999999999999", "'99999999999999999999' is no frame number or range (frames count from 1, -1 is the last)"},
        {"5-3", "the range '5-3' ends before it begins"},
        {"-1--3", "the range '-1--3' ends before it begins"},
    };
    for (const auto &[text, reason] : cases) {
        SCOPED_TRACE(text);
        FramePick pick;
        pick.ranges = {PickRange{2, 2}};
        std::string error;
        EXPECT_FALSE(parse_frame_pick(text, &pick, &error));
        EXPECT_EQ(error, reason);
        ASSERT_EQ(pick.ranges.size(), 1u) << "a list refused leaves the pick as it was";
        EXPECT_EQ(pick.ranges[0].first, 2);
    }
}

}  // namespace

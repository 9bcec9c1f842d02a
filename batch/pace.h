// How long the rest of a batch will take, from the pace of the files done so far: arithmetic on the
// counts and times it is given, with no clock of its own, so that the window and the headless tool
// estimate alike and the tests hold any moment still.
//
// The pace is that of the files done up to the moment the latest of them ended. While the next file
// converts, the estimate made at that moment counts down with the time since, but never below what
// the files after the one in hand will take at the same pace: a file that takes longer than its share
// holds the estimate, it does not make it grow.
#pragma once

#include <cstdint>
#include <string>

struct BatchPace {
    int64_t done = 0;        // files of the batch finished
    int64_t known = 0;       // done, the files in hand and the files waiting
    int64_t elapsed_ms = 0;  // since the batch began, up to now
    int64_t last_ended_ms = -1;  // when the latest file ended, since the batch began (-1: now)
};

// An estimate is made once this many files are done and this much time has passed.
constexpr int64_t kFilesBeforeEstimate = 3;
constexpr int64_t kTimeBeforeEstimateMs = 1000;

// The seconds left, rounded up as an estimate can tell: to 5 s under a minute, to 10 s under ten
// minutes, to whole minutes above, and never less than one such step. -1 while there is no estimate.
int64_t seconds_left(const BatchPace &pace);

// The seconds a batch of elapsed_ms took, to the nearest second and at least 1.
int64_t seconds_taken(int64_t elapsed_ms);

// A span of time as people read it, in English: "45 s", "3 min", "3 min 20 s", "2 h 5 min".
std::string duration_words(int64_t seconds);

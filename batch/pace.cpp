#include "pace.h"

#include <algorithm>

int64_t seconds_left(const BatchPace &pace) {
    if (pace.done < kFilesBeforeEstimate || pace.elapsed_ms < kTimeBeforeEstimateMs) return -1;
    const int64_t ended = pace.last_ended_ms < 0 ? pace.elapsed_ms : std::min(pace.last_ended_ms, pace.elapsed_ms);
    const int64_t left_files = std::max<int64_t>(0, pace.known - pace.done);
    // At the moment the latest file ended: the files left at the pace of those done.
    const int64_t then_ms = ended * left_files / pace.done;
    // Since then the file in hand has had its time; the files after it still take theirs.
    const int64_t after_ms = left_files > 0 ? ended * (left_files - 1) / pace.done : 0;
    const int64_t left_ms = std::max(then_ms - (pace.elapsed_ms - ended), after_ms);
    int64_t seconds = (left_ms + 999) / 1000;
    const int64_t step = seconds < 60 ? 5 : seconds < 600 ? 10 : 60;
    return std::max(step, (seconds + step - 1) / step * step);
}

int64_t seconds_taken(int64_t elapsed_ms) { return std::max<int64_t>(1, (elapsed_ms + 500) / 1000); }

std::string duration_words(int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) {
        const std::string minutes = std::to_string(seconds / 60) + " min";
        return seconds % 60 == 0 ? minutes : minutes + " " + std::to_string(seconds % 60) + " s";
    }
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

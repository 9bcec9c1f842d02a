#include <system_error>

#include "file_result.h"
#include "source_file.h"

std::string failure_text(const FileFailure &failure) {
    switch (failure.kind) {
    case Failure::none:
        return "";
    case Failure::open_failed:
        return open_failure_reason(failure.error);
    case Failure::not_readable:
        return "not a readable GIF file";
    case Failure::out_of_memory:
        return "out of memory";
    case Failure::over_budget:
        if (failure.image != 0) return "image " + std::to_string(failure.image) + " exceeds the pixel budget";
        return "holds more data than the pixel budget allows; the rest was not read";
    case Failure::output_not_created:
        return std::generic_category().message(failure.error);
    case Failure::output_refused:
        return failure.detail;
    case Failure::image_not_written:
        switch (failure.write.status) {
        case PngWriteStatus::out_of_memory:
            return "out of memory";
        case PngWriteStatus::stream_failed:
            return std::generic_category().message(failure.write.error);
        default:
            return "an image could not be written";
        }
    case Failure::source_kept:
        return "not moved to the trash: " + failure.detail;
    case Failure::trash_refused:
        return "cannot be moved to the trash: " + failure.detail;
    }
    return "";
}

bool has_failure_line(const FileFailure &failure) {
    return !(failure.kind == Failure::image_not_written &&
             (failure.write.status == PngWriteStatus::library_error || failure.write.status == PngWriteStatus::no_pixels));
}

void FileFailures::add(const FileFailure &failure) {
    if (has_failure_line(failure)) m_reporter.failure(failure.name, failure_text(failure));
    if (m_first.kind == Failure::none) m_first = failure;
}

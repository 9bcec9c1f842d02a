// The one table of the texts users see for a file that failed: the headless tool's lines, the
// window's list of failed files and the window program's lines without a display all use it.
#include <system_error>

#include "file_result.h"
#include "source_file.h"

namespace {

std::string system_text(int error) { return std::generic_category().message(error); }

std::string where(int32_t after_image) {
    return after_image == 0 ? "before the first image" : "after image " + std::to_string(after_image);
}

std::string damage_text(const ImageDamage &damage) {
    const std::string image = "image " + std::to_string(damage.image) + ": ";
    switch (damage.fault) {
    case ImageFault::bad_code:
        return image + "LZW code " + std::to_string(damage.code) + " out of range";
    case ImageFault::data_ended:
        return image + "its data ends before its last pixel";
    case ImageFault::early_end_code:
        return image + "its end code comes before its last pixel";
    case ImageFault::bad_code_size:
        return image + "an LZW code size of 12 bits or more";
    case ImageFault::out_of_memory:
        return image + "out of memory";
    case ImageFault::over_budget:
    case ImageFault::none:
        break;
    }
    return image + "damaged";
}

std::string end_text(ReadEnd end, int32_t after_image) {
    switch (end) {
    case ReadEnd::trailer:
        return "";
    case ReadEnd::empty:
        return "the file is empty";
    case ReadEnd::not_a_gif:
        return "not a GIF file";
    case ReadEnd::header_cut:
        return "the file ends inside its header";
    case ReadEnd::stream_cut:
        return after_image == 0 ? "the file ends before its first image"
                                : "the file ends after image " + std::to_string(after_image);
    case ReadEnd::unknown_block:
        return "a block of unknown type " + where(after_image);
    case ReadEnd::unknown_extension:
        return "an extension of unknown type " + where(after_image);
    case ReadEnd::plain_text:
        return "a plain text extension " + where(after_image) + " (plain text is not converted)";
    case ReadEnd::over_budget:
        return "more blocks " + where(after_image) + " than the pixel budget allows";
    case ReadEnd::out_of_memory:
        return "out of memory";
    }
    return "";
}

}  // namespace

std::string read_text(const ReadResult &read) {
    const bool damaged_image = read.damage.fault != ImageFault::none && !read.damage.completed;
    if (read.images == 0 || !read.usable) {
        // The break is the news: nothing before it was kept, or what came after it was the broken
        // image's own data read as blocks.
        if (damaged_image && (read.images == 0 || read.end == ReadEnd::trailer || read.ended_in_lost_data))
            return damage_text(read.damage);
        if (read.end != ReadEnd::trailer) return end_text(read.end, read.images_seen);
        return "the file holds no image";
    }
    std::string text;
    if (read.images_seen > read.images) {
        text = "only " + std::to_string(read.images) + " of " + std::to_string(read.images_seen) +
               " images could be read";
        if (damaged_image && (read.refused_image == 0 || read.damage.image < read.refused_image))
            text += " (" + damage_text(read.damage) + ")";
        else if (read.refused_image != 0)
            text += " (image " + std::to_string(read.refused_image) + " exceeds the pixel budget)";
    }
    // A stop inside a lost image's data is an echo of its break; after an image whose data ended, the
    // stop is the file's own and is told too.
    if (stopped_early(read.end) && !read.ended_in_lost_data) {
        const std::string stop = end_text(read.end, read.images_seen);
        text += text.empty() ? "the reading stopped at " + stop : "; the reading stopped at " + stop;
    }
    return text;
}

std::string damage_read_text(const ReadResult &read) {
    if (data_fault(read.damage.fault) && read.damage.completed) {
        // The completed image is the news; then what became of the rest of the file.
        std::string text = damage_text(read.damage);
        if (read.end == ReadEnd::trailer) return text;
        if (read.damage.image == read.images_seen) return text + "; images after it lost";
        return text + "; the reading stopped at " + end_text(read.end, read.images_seen);
    }
    if (read.end == ReadEnd::stream_cut && read.images_seen == read.images) return end_text(read.end, read.images_seen);
    return read_text(read);
}

std::string failure_text(const FileFailure &failure) {
    switch (failure.kind) {
    case Failure::none:
        return "";
    case Failure::open_failed:
        return open_failure_reason(failure.error);
    case Failure::not_readable:
    case Failure::incomplete:
        return read_text(failure.read);
    case Failure::recovered:
        return "recovered: " + damage_read_text(failure.read);
    case Failure::no_pixels:
        return "no image with pixels (every image is 0 pixels wide or high)";
    case Failure::out_of_memory:
        return "out of memory";
    case Failure::over_budget:
        if (failure.read.refused_image != 0)
            return "image " + std::to_string(failure.read.refused_image) + " (" +
                   std::to_string(failure.read.refused_area) + " pixels) would take the file past the pixel budget of " +
                   std::to_string(failure.budget) + " pixels";
        return "its blocks would take the file past the pixel budget of " + std::to_string(failure.budget) +
               " (blocks count against it too)";
    case Failure::output_exists:
        return "skipped: " + failure.name + " exists";
    case Failure::output_refused:
        return "will not replace " + failure.name + " (" + failure.detail + ")";
    case Failure::output_not_created:
        return "cannot create " + failure.name + ": " + system_text(failure.error);
    case Failure::image_not_written:
        switch (failure.write.status) {
        case PngWriteStatus::out_of_memory:
            return "out of memory";
        case PngWriteStatus::stream_failed:
            return "cannot write " + failure.name + ": " + system_text(failure.write.error);
        case PngWriteStatus::library_error:
            return "cannot write " + failure.name + ": the PNG library failed (" + failure.write.message + ")";
        case PngWriteStatus::over_budget:
            return "the animation's canvases would take the file past the pixel budget";
        case PngWriteStatus::empty_canvas:
            return "the screen and the first image hold no pixels: there is no animation to show";
        default:
            return "cannot write " + failure.name;
        }
    case Failure::source_kept:
        if (!failure.name.empty())
            return "the GIF stored as " + failure.name + " was not replaced by its output: " + failure.detail;
        return "not moved to the trash: " + failure.detail;
    case Failure::source_changed:
        return "not moved to the trash: it changed during its conversion";
    case Failure::trash_refused:
        return "not moved to the trash: " + failure.detail;
    }
    return "";
}

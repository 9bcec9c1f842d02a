#include "convert.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gif.h"
#include "image_writer.h"
#include "source_file.h"

namespace {

// Why the source must stay where it is although every output was written, or empty: an image that
// gave no PNG (an empty one, one the reader dropped) leaves part of the file in no output.
std::string incomplete_reason(const GifFile &file, const ReadResult &read, int64_t images) {
    int64_t number = 0;
    for (const GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (block->type != kGifImage) continue;
        ++number;
        if (block->image == nullptr) return "image " + std::to_string(number) + " has no pixels";
    }
    if (read.images_seen != images)
        return "only " + std::to_string(images) + " of " + std::to_string(read.images_seen) +
               " images could be read";
    return "";
}

// The budget's refusal, if any.
bool over_budget(const char *path, const ReadResult &read, FileFailures &failures) {
    if (read.refused_image == 0 && read.end != ReadEnd::over_budget) return false;
    FileFailure failure;
    failure.kind = Failure::over_budget;
    failure.name = path;
    failure.image = read.refused_image;
    failures.add(failure);
    return true;
}

FileOutcome convert_source(const char *path, const char *output_base, FILE *source, const struct stat &source_file,
                           const ConversionOptions &options, const ConversionTarget &target, FileFailures &failures) {
    // The file's context: its list, screen and decoder live here and are released on every return.
    GifFile file(options.read);
    const ReadResult read = read_gif(file, source);
    std::fclose(source);
    if (read.end == ReadEnd::out_of_memory) {
        // What the file held is freed with its context; the batch goes on with the next file.
        FileFailure failure;
        failure.kind = Failure::out_of_memory;
        failure.name = path;
        failures.add(failure);
        return FileOutcome::output_failed;
    }
    const bool refused = over_budget(path, read, failures);
    if (!read.usable || read.images <= 0) {
        FileFailure failure;
        failure.kind = Failure::not_readable;
        failure.name = path;
        failure.read = read;
        failures.add(failure);
        return FileOutcome::not_readable;
    }

    // The reader keeps only image blocks it counted, so the blocks themselves give n and the last one.
    int64_t images = 0;
    GifBlock *last_image = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (block->type != kGifImage) continue;
        ++images;
        last_image = block;
    }

    const std::string stem = output_stem(output_base);
    std::vector<ImageOutput> outputs;
    int64_t image_number = 0;
    GifBlock *group_start = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        file.current_block = block;
        if (group_start == nullptr) group_start = block;
        if (block->type != kGifImage) continue;

        ++image_number;
        GifBlock *start = group_start;
        group_start = nullptr;
        std::string name = output_name_of_stem(stem, image_number);
        // PNG has no empty image; the image keeps its number so the names of the later ones stay put.
        if (block->image == nullptr || block->image->width == 0 || block->image->height == 0) continue;

        const int percent = static_cast<int>(50 + 40 * (image_number - 1) / images);
        outputs.push_back({std::move(name), start, block, block == last_image ? 1 : 0, percent});
    }
    const OutputSource output_source{&file.screen, options.write, path, source_file};
    const OutputsWritten written =
        write_outputs(std::move(outputs), output_source, target.outputs, target.reporter, failures, target.executor);
    if (!written.created_all) return FileOutcome::output_failed;
    const std::string incomplete = incomplete_reason(file, read, images);
    release_blocks(file);
    if (written.any_failed || refused) return FileOutcome::output_failed;

    // An output that took the source's name is the only copy now; trashing it would lose the image.
    // However the name is spelt (an output base in "./in" for a source in "in"), such an output gave
    // the path a new file, so the source is trashed only while its path still leads to the file read.
    // A GIF whose images are all empty gave no PNG at all, so it stays the only copy of its data; so
    // does one with any image that gave no PNG, or whose blocks around such an image reached no output.
    if (options.delete_source != 0 && !incomplete.empty()) {
        FileFailure failure;
        failure.kind = Failure::source_kept;
        failure.name = path;
        failure.detail = incomplete;
        failures.add(failure);
    } else if (options.delete_source != 0 && written.any_written && still_names(path, source_file)) {
        target.reporter.status(Step::deleting, 90, "Deleting " + std::string(path));
        std::string refused_by;
        if (recycle_file(path, &refused_by) != 0) {
            FileFailure failure;
            failure.kind = Failure::trash_refused;
            failure.name = path;
            failure.detail = refused_by;
            failures.add(failure);
        }
    }
    return FileOutcome::converted;
}

}  // namespace

FileResult convert_file(const char *path, const ConversionOptions &options, const ConversionTarget &target,
                        const char *output_base) {
    Reporter &reporter = target.reporter;
    reporter.status(Step::opening, 0, "Opening " + std::string(path));
    FileFailures failures(reporter);
    FileResult result;
    // Only a regular file is read: a FIFO would wait for a writer for ever, a device without end.
    struct stat source_file;
    int error = 0;
    FILE *source = open_source(path, &source_file, &error);
    if (source == nullptr) {
        reporter.status(Step::open_failed, 0, "Failed to open " + std::string(path));
        result.outcome = FileOutcome::open_failed;
        result.reason.kind = Failure::open_failed;
        result.reason.name = path;
        result.reason.error = error;
        return result;
    }
    result.outcome = convert_source(path, output_base != nullptr ? output_base : path, source, source_file, options,
                                    target, failures);
    result.reason = failures.first();
    if (result.outcome == FileOutcome::converted) reporter.status(Step::done, 100, "Done.");
    return result;
}

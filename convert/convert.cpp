#include "convert.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "applications.h"
#include "apng_writer.h"
#include "frame_source.h"
#include "frame_writer.h"
#include "gif.h"
#include "image_writer.h"
#include "source_file.h"
#include "wording.h"

namespace {

FileResult failure(FileOutcome outcome, Failure kind) {
    FileResult result;
    result.outcome = outcome;
    result.reason.kind = kind;
    return result;
}

// Why the source must stay where it is although every output was written, or empty: an image that
// gave no PNG (an empty one) leaves part of the file, and the blocks around it, in no output.
std::string empty_image_reason(const GifFile &file) {
    int64_t number = 0;
    for (const GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (block->type != kGifImage) continue;
        ++number;
        if (block->image == nullptr) return fill(detail_words::kImageWithoutPixels, {std::to_string(number)});
    }
    return "";
}

// The outputs of a read file: one per image with pixels, named by its number among all images, and
// the blocks before it (the blocks after the last image go with it).
std::vector<ImageOutput> plan_outputs(GifFile &file, const std::string &output_base) {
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
        outputs.push_back({std::move(name), start, block, block == last_image ? 1 : 0, percent, nullptr});
    }
    return outputs;
}

// The bytes the animated writers may hold for a file: what the bytes beside the pixels leave beside the
// file's records. Their canvases and frames are counted in bytes, apart from the images' pixels.
int64_t writer_budget(const ReadResult &read, const ConversionOptions &options) {
    return bytes_beside_pixels(options.read.pixel_budget) - read.bytes_held;
}

// The bytes a file's animated writer takes beside its records, claimed from the memory the files in
// hand share before anything is written, for two or more images with pixels: needed, what it cannot
// do without (the animated PNG's writer in any pixel format, one thread writing the whole frames); and
// for the animated PNG wanted, what it holds at most (more frames in hand for more threads), taken where
// there is room. needed 0: nothing to claim (as stored, a dry run, or a writer that refuses the file
// from its canvas's size).
struct WriterClaim {
    int64_t needed = 0;
    int64_t wanted = 0;
};

WriterClaim writer_claim(const GifFile &file, const ReadResult &read, const ConversionOptions &options,
                         ImageExecutor *executor) {
    if (!read.usable || read.images <= 0 || options.animated == AnimatedGif::as_stored || options.dry_run != 0 ||
        images_with_pixels(file.block_head.next) < 2)
        return {};
    const int64_t budget = writer_budget(read, options);
    if (options.animated == AnimatedGif::animated_png) {
        const ApngMemory memory =
            apng_memory(file.screen, file.block_head.next, options.write, executor != nullptr ? executor->helpers() : 0);
        if (memory.least == 0 || memory.least > budget) return {};
        return {std::min(budget, memory.sure), std::min(budget, memory.most)};
    }
    int32_t width = 0, height = 0;
    canvas_size(file.screen, gif_frames(file.screen, file.block_head.next), &width, &height);
    if (width <= 0 || height <= 0) return {};
    const int64_t one_writer = FrameSource::memory(width, height, 1);
    if (one_writer > budget) return {};
    return {one_writer, one_writer};
}

// The one output of the animated PNG switch: every image of file, as the frames of one animated PNG
// (png/apng_writer.h), written through the same temporary file, checks and renaming as any output. The
// bar moves with the frames written. The writer's canvases and frames count against the bytes beside
// the pixels: budget, what the file holds for them.
ImageOutput animated_output(const GifFile &file, const std::string &name, int64_t budget,
                            const ConversionOptions &options, const ConversionTarget &target) {
    ImageOutput output{name, file.block_head.next, nullptr, 1, 50, nullptr};
    output.write = [&file, &options, &target, budget](FILE *stream) {
        return write_apng(file.screen, file.block_head.next, options.write, budget, stream, target.executor,
                          [&target](int64_t written, int64_t frames) {
                              target.reporter.status(Step::progress, static_cast<int>(50 + 39 * written / frames), "");
                          });
    };
    return output;
}

// The whole frames of file: one output per frame (every image block, with pixels or not), each the
// picture a browser shows at that frame, composed in order by one FrameSource and written by any of
// the threads that write the file's outputs. helpers: how many threads besides the caller's may
// write frames within the bytes beside the pixels that the records leave, and within what the files in
// hand leave of them (memory, which holds one writer's already). refused: why no frame can be written
// (over_budget, empty_canvas, out_of_memory), else written.
struct FramePlan {
    std::vector<ImageOutput> outputs;
    unsigned helpers = 0;
    PngWriteStatus refused = PngWriteStatus::written;
    std::string first_name;  // the first frame's output
};

FramePlan plan_frames(const GifFile &file, const std::string &output_base, const ReadResult &read,
                      const ConversionOptions &options, ImageExecutor *executor, FileMemory &memory) {
    FramePlan plan;
    std::shared_ptr<FrameSource> source;
    try {
        source = std::make_shared<FrameSource>(file.screen, file.block_head.next);
    } catch (const std::bad_alloc &) {
        plan.refused = PngWriteStatus::out_of_memory;
        return plan;
    }
    const std::string stem = output_stem(output_base);
    const int64_t count = int64_t(source->frames());
    plan.first_name = frame_name_of_stem(stem, 1, count);
    const int32_t width = source->width(), height = source->height();
    if (width <= 0 || height <= 0) {
        plan.refused = PngWriteStatus::empty_canvas;
        return plan;
    }
    const int64_t budget = writer_budget(read, options);
    if (FrameSource::memory(width, height, 1) > budget) {
        plan.refused = PngWriteStatus::over_budget;
        return plan;
    }
    const unsigned available = executor != nullptr ? executor->helpers() : 0;
    while (plan.helpers < available && FrameSource::memory(width, height, plan.helpers + 2) <= budget &&
           memory.cover_if_room(read.pixels_held, read.bytes_held + FrameSource::memory(width, height, plan.helpers + 2)))
        ++plan.helpers;

    const PngWriteOptions write = options.write;
    for (int64_t k = 0; k < count; ++k) {
        const FileChunks chunks = source->chunks(size_t(k));
        const int percent = static_cast<int>(50 + 40 * k / count);
        ImageOutput output{frame_name_of_stem(stem, k + 1, count), nullptr, nullptr, chunks.last ? 1 : 0, percent,
                           nullptr};
        output.write = [source, k, chunks, write](FILE *stream) {
            std::vector<CanvasPixel> picture;
            if (!source->take(size_t(k), picture)) return PngWriteResult{PngWriteStatus::out_of_memory, 0, ""};
            return write_frame_png({picture.data(), source->width(), source->height()}, chunks, write, stream);
        };
        plan.outputs.push_back(std::move(output));
    }
    return plan;
}

// The executor's threads, at most limit of them.
class FewerHelpers : public ImageExecutor {
public:
    FewerHelpers(ImageExecutor *executor, unsigned limit) : m_executor(executor), m_limit(limit) {}
    unsigned helpers() const override { return m_executor != nullptr ? std::min(m_executor->helpers(), m_limit) : 0; }
    void run(std::function<void()> task) override { m_executor->run(std::move(task)); }

private:
    ImageExecutor *m_executor;
    unsigned m_limit;
};

FileResult convert_source(const char *path, const char *output_base, FILE *source, const struct stat &source_file,
                          const timespec &source_birth, const std::string &source_absolute,
                          const ConversionOptions &options, const ConversionTarget &target) {
    // The file's share of the memory of the files in hand, held until it returns.
    FileMemory memory(target.memory);
    // The file's context: its list, screen and decoder live here and are released on every return.
    std::unique_ptr<GifFile> context;
    ReadResult read;
    int64_t animated_budget = 0;  // the bytes held for the animated PNG's writer
    for (;;) {
        try {
            context = std::make_unique<GifFile>(options.read);
        } catch (const std::bad_alloc &) {
            std::fclose(source);
            return failure(FileOutcome::output_failed, Failure::out_of_memory);
        }
        if (target.memory != nullptr) context->share = &memory;
        read = read_gif(*context, source);
        if (read.end != ReadEnd::no_room) {
            memory.keep_only(read.pixels_held, read.bytes_held);
            const WriterClaim claim = writer_claim(*context, read, options, target.executor);
            if (claim.needed == 0) {
                animated_budget = writer_budget(read, options);  // the writer refuses the file itself
                break;
            }
            if (memory.cover(read.pixels_held, read.bytes_held + claim.needed)) {
                animated_budget = claim.wanted > claim.needed &&
                                          memory.cover_if_room(read.pixels_held, read.bytes_held + claim.wanted)
                                      ? claim.wanted
                                      : claim.needed;
                break;
            }
        }
        // The files beside this one hold the room it needs: it gives back what it holds and is read
        // again, once there is room for all it asked for (nothing of it is written yet).
        context.reset();
        memory.start_over();
        std::rewind(source);
    }
    std::fclose(source);
    GifFile &file = *context;
    if (read.end == ReadEnd::out_of_memory || read.damage.fault == ImageFault::out_of_memory) {
        // What the file held is freed with its context; the batch goes on with the next file.
        return failure(FileOutcome::output_failed, Failure::out_of_memory);
    }
    const bool refused = read.refused_image != 0 || read.end == ReadEnd::over_budget;
    FileResult result;
    if (!read.usable || read.images <= 0) {
        result = failure(FileOutcome::not_readable, refused ? Failure::over_budget : Failure::not_readable);
        result.reason.read = read;
        result.reason.budget = options.read.pixel_budget;
        return result;
    }

    std::vector<ImageOutput> outputs = plan_outputs(file, output_base);
    if (outputs.empty()) return failure(FileOutcome::not_readable, Failure::no_pixels);
    // Two or more images with pixels: one animated PNG x.png (the first image's name, whether that
    // image has pixels or is a frame of none), or the whole frames, as the switch says.
    const bool animated = options.animated == AnimatedGif::animated_png && outputs.size() >= 2;
    const bool frames = options.animated == AnimatedGif::whole_frames && outputs.size() >= 2;
    if (animated) outputs = {animated_output(file, first_output_name(output_base), animated_budget, options, target)};
    unsigned frame_helpers = 0;
    if (frames) {
        FramePlan plan = plan_frames(file, output_base, read, options, target.executor, memory);
        if (plan.refused != PngWriteStatus::written) {
            result = failure(FileOutcome::output_failed, Failure::image_not_written);
            result.reason.name = plan.first_name;
            result.reason.write.status = plan.refused;
            return result;
        }
        outputs = std::move(plan.outputs);
        frame_helpers = plan.helpers;
    }
    // The frames' pictures count against the budget: fewer threads write them where it is tight.
    FewerHelpers frame_writers(target.executor, frame_helpers);
    ImageExecutor *executor = frames && target.executor != nullptr ? &frame_writers : target.executor;

    // A damaged file gives what recovery could read; the rest of it is in no output, so the source
    // stays the only copy of it: never replaced by its own output, never trashed.
    const bool damaged = options.read.recover_damaged != 0 && read_damaged(read);
    const bool whole = !refused && !damaged && !read_incompletely(read);
    const std::string not_whole = damaged ? "recovered: " + damage_read_text(read) : whole ? "" : read_text(read);
    OutputSource output_source{&file.screen,
                               options.write,
                               source_identity(path, source_file, source_birth, source_absolute),
                               whole,
                               not_whole,
                               options.no_clobber != 0,
                               options.dry_run != 0,
                               output_stem(output_base),
                               read.images_seen};
    output_source.words = target.words;
    const OutputsWritten written =
        write_outputs(std::move(outputs), output_source, target.outputs, target.reporter, executor);
    result.written = written.written;
    result.note = written.note;
    if (written.failure.kind == Failure::output_exists) {
        result.outcome = FileOutcome::skipped;
        result.reason = written.failure;
        return result;
    }
    if (written.failure.kind != Failure::none) {
        result.outcome = FileOutcome::output_failed;
        result.reason = written.failure;
        // A source kept because the reading was incomplete: the reading says why, in any language.
        if (result.reason.kind == Failure::source_kept) result.reason.read = read;
        return result;
    }
    if (refused || (!whole && !damaged)) {
        // What could be read is written; the rest of the file is in no output.
        result.outcome = refused ? FileOutcome::output_failed : FileOutcome::incomplete;
        result.reason.kind = refused ? Failure::over_budget : Failure::incomplete;
        result.reason.read = read;
        result.reason.budget = options.read.pixel_budget;
        return result;
    }
    if (damaged) {
        if (options.delete_source != 0) {
            result.outcome = FileOutcome::output_failed;
            result.reason.kind = Failure::source_kept;
            result.reason.detail = not_whole;
            result.reason.read = read;  // the detail is its text, in any language
            return result;
        }
        result.outcome = FileOutcome::recovered;
        result.reason.kind = Failure::recovered;
        result.reason.read = read;
        return result;
    }
    if (options.delete_source == 0) return result;

    // An output that took the source's name is the only copy now; trashing it would lose the image.
    // However the name is spelt (an output base in "./in" for a source in "in"), such an output gave
    // the path a new file, so the source is trashed only while its path still leads to the file read.
    // A GIF with an image that gave no PNG stays the only copy of that image's blocks.
    // An animated PNG and the whole frames hold an image without pixels as a frame of its own.
    const std::string kept = animated || frames ? "" : empty_image_reason(file);
    release_blocks(file);
    if (!kept.empty()) {
        result.outcome = FileOutcome::output_failed;
        result.reason.kind = Failure::source_kept;
        result.reason.detail = kept;
        return result;
    }
    if (options.dry_run != 0) {
        target.reporter.status(Step::planned, 90, "Would move " + std::string(path) + " to the trash");
        return result;
    }
    struct stat now;
    const bool there = stat(path, &now) == 0;
    const int gone = there || (errno != ENOENT && errno != ENOTDIR) ? 0 : errno;
    if (there && now.st_dev == source_file.st_dev && now.st_ino == source_file.st_ino &&
        now.st_mtim.tv_sec == source_file.st_mtim.tv_sec && now.st_mtim.tv_nsec == source_file.st_mtim.tv_nsec &&
        now.st_size == source_file.st_size) {
        target.reporter.status(Step::deleting, 90, "Deleting " + std::string(path));
        std::string refused_by;
        if (recycle_file(path, &refused_by) != 0) {
            result.outcome = FileOutcome::output_failed;
            result.reason.kind = Failure::trash_refused;
            result.reason.detail = refused_by;
        }
        return result;
    }
    // The path leads to another file now (one of the outputs took the source's name, or someone
    // replaced or changed the source meanwhile), or to none (deleted or moved away meanwhile): it
    // stays. Only the source's own output is no failure.
    if (!written.source_replaced) {
        result.outcome = FileOutcome::output_failed;
        result.reason.kind = Failure::source_changed;
        result.reason.error = gone;
    }
    return result;
}

}  // namespace

FileResult convert_file(const char *path, const ConversionOptions &options, const ConversionTarget &target,
                        const char *output_base) {
    Reporter &reporter = target.reporter;
    reporter.status(Step::opening, 0, "Opening " + std::string(path));
    // Only a regular file is read: a FIFO would wait for a writer for ever, a device without end.
    struct stat source_file;
    timespec source_birth{};
    int error = 0;
    std::string source_absolute;
    FILE *source = open_source(path, &source_file, &source_birth, &error, &source_absolute);
    if (source == nullptr) {
        reporter.status(Step::open_failed, 0, "Failed to open " + std::string(path));
        FileResult result = failure(FileOutcome::open_failed, Failure::open_failed);
        result.reason.error = error;
        return result;
    }
    FileResult result =
        convert_source(path, output_base != nullptr ? output_base : path, source, source_file, source_birth,
                       source_absolute, options, target);
    if (result.outcome == FileOutcome::converted && options.dry_run == 0) reporter.status(Step::done, 100, "Done.");
    return result;
}

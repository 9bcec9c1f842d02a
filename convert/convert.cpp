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
#include "sheet_writer.h"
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

// The image blocks of the list from first on.
size_t image_blocks(const GifBlock *first) {
    size_t images = 0;
    for (const GifBlock *block = first; block != nullptr; block = block->next) images += block->type == kGifImage;
    return images;
}

// The outputs of a read file: one per image with pixels that pick names, named by its number among all
// images, and the blocks before it (the blocks after the last image go with it). png_names: x.p01.png
// for x.p01.
std::vector<ImageOutput> plan_outputs(GifFile &file, const std::string &output_base, const FramePick &pick,
                                      bool png_names) {
    const size_t images = image_blocks(file.block_head.next);
    std::vector<bool> picked(images, pick.all());
    std::vector<size_t> position(images, 0);  // among the images picked
    size_t count = images;
    if (!pick.all()) {
        const std::vector<PickedFrame> frames = picked_frames(pick, images);
        count = frames.size();
        for (size_t k = 0; k < frames.size(); ++k) picked[frames[k].index] = true, position[frames[k].index] = k;
    } else {
        for (size_t k = 0; k < images; ++k) position[k] = k;
    }
    const std::string stem = output_stem(output_base);
    std::vector<ImageOutput> outputs;
    size_t image_number = 0;
    GifBlock *group_start = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        file.current_block = block;
        if (group_start == nullptr) group_start = block;
        if (block->type != kGifImage) continue;

        ++image_number;
        GifBlock *start = group_start;
        group_start = nullptr;
        if (!picked[image_number - 1]) continue;
        std::string name = png_names ? png_output_name_of_stem(stem, int64_t(image_number))
                                     : output_name_of_stem(stem, int64_t(image_number));
        // PNG has no empty image; the image keeps its number so the names of the later ones stay put.
        if (block->image == nullptr || block->image->width == 0 || block->image->height == 0) continue;

        const int percent = static_cast<int>(50 + 40 * int64_t(position[image_number - 1]) / int64_t(count));
        outputs.push_back({std::move(name), start, block, image_number == images ? 1 : 0, percent, nullptr});
    }
    return outputs;
}

// How a file is written, once it is read: the way its switches say, and the frames picked (as stored:
// the images). "First frame only" is the whole frames of the first frame.
struct Way {
    AnimatedGif animated = AnimatedGif::as_stored;
    FramePick pick;
};

Way way_of(const ConversionOptions &options) {
    if (options.animated != AnimatedGif::first_frame) return {options.animated, options.pick};
    FramePick first;
    first.ranges = {PickRange{1, 1}};
    return {AnimatedGif::whole_frames, first};
}

// The image blocks that the conversion needs decoded: every one (0), or, for a pick whose ranges all end
// at a number counted from the start, those up to the last it names: the images after it are neither
// written nor shown before a frame that is.
int64_t images_needed(const ConversionOptions &options) {
    const Way way = way_of(options);
    if (way.pick.all()) return 0;
    int64_t last = 0;
    for (const PickRange &range : way.pick.ranges) {
        if (range.first < 0 || range.last < 0) return 0;
        last = std::max(last, range.last);
    }
    return last;
}

// The frames of the file that the pick names, in playing order.
std::vector<PickedFrame> file_frames(const GifFile &file, const FramePick &pick) {
    return picked_frames(pick, image_blocks(file.block_head.next));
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
    const Way way = way_of(options);
    if (!read.usable || read.images <= 0 || way.animated == AnimatedGif::as_stored || options.dry_run != 0 ||
        images_with_pixels(file.block_head.next) < 2)
        return {};
    const int64_t budget = writer_budget(read, options);
    if (way.animated == AnimatedGif::sprite_sheet) {
        const int64_t sheet = sheet_memory(
            sheet_layout(file.screen, file.block_head.next, file_frames(file, way.pick), options.sheet_columns));
        if (sheet > budget) return {};
        return {sheet, sheet};
    }
    if (way.animated == AnimatedGif::animated_png) {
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
// picked: the frames shown (null: every frame).
ImageOutput animated_output(const GifFile &file, const std::string &name, int64_t budget,
                            const ConversionOptions &options, const ConversionTarget &target,
                            std::shared_ptr<const std::vector<PickedFrame>> picked) {
    ImageOutput output{name, file.block_head.next, nullptr, 1, 50, nullptr};
    output.write = [&file, &options, &target, budget, picked](FILE *stream) {
        return write_apng(
            file.screen, file.block_head.next, options.write, budget, stream, target.executor,
            [&target](int64_t written, int64_t frames) {
                target.reporter.status(Step::progress, static_cast<int>(50 + 39 * written / frames), "");
            },
            picked.get());
    };
    return output;
}

// The sprite sheet of file and its JSON beside it, which is put in place only once the sheet is.
// refused: why the sheet cannot be written (empty_canvas, over_budget), else written.
struct SheetPlan {
    std::vector<ImageOutput> outputs;
    PngWriteStatus refused = PngWriteStatus::written;
    std::string name;
    SheetLayout layout;
};

SheetPlan plan_sheet(const GifFile &file, const std::string &output_base, const std::vector<PickedFrame> &picked,
                     const ReadResult &read, const ConversionOptions &options) {
    SheetPlan plan;
    const std::string stem = output_stem(output_base);
    plan.name = sheet_name_of_stem(stem);
    plan.layout = sheet_layout(file.screen, file.block_head.next, picked, options.sheet_columns);
    const int64_t budget = writer_budget(read, options);
    if (plan.layout.cell_width <= 0 || plan.layout.cell_height <= 0) {
        plan.refused = PngWriteStatus::empty_canvas;
        return plan;
    }
    if (sheet_memory(plan.layout) > budget) {
        plan.refused = PngWriteStatus::over_budget;
        return plan;
    }
    // The JSON names the files beside it by their own names, and each frame as the whole frames name it.
    const std::string base = stem.substr(stem.rfind('/') + 1);
    const size_t frames = image_blocks(file.block_head.next);
    std::vector<std::string> cells;
    for (const SheetCell &cell : plan.layout.cells) cells.push_back(frame_name_of_stem(base, int64_t(cell.frame) + 1, int64_t(frames)));
    auto json = std::make_shared<const std::string>(sheet_json(plan.layout, base + "-sheet.png", cells));
    auto layout = std::make_shared<const SheetLayout>(plan.layout);
    ImageOutput sheet{plan.name, file.block_head.next, nullptr, 1, 50, nullptr};
    const PngWriteOptions write = options.write;
    sheet.write = [&file, layout, write, budget](FILE *stream) {
        return write_sheet(file.screen, file.block_head.next, *layout, write, budget, stream);
    };
    ImageOutput description{sheet_json_name_of_stem(stem), nullptr, nullptr, 1, 70, nullptr};
    description.write = [json](FILE *stream) {
        errno = 0;
        if (std::fwrite(json->data(), 1, json->size(), stream) != json->size() || std::fflush(stream) != 0)
            return PngWriteResult{PngWriteStatus::stream_failed, errno != 0 ? errno : EIO, ""};
        return PngWriteResult{};
    };
    description.companion = true;
    plan.outputs.push_back(std::move(sheet));
    plan.outputs.push_back(std::move(description));
    return plan;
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

FramePlan plan_frames(const GifFile &file, const std::string &output_base, const std::vector<PickedFrame> &picked,
                      const ReadResult &read, const ConversionOptions &options, ImageExecutor *executor,
                      FileMemory &memory) {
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
    if (int64_t(picked.size()) != count) source->only(picked);
    const int64_t outputs = int64_t(picked.size());
    for (int64_t at = 0; at < outputs; ++at) {
        const int64_t k = int64_t(picked[size_t(at)].index);
        const FileChunks chunks = source->chunks(size_t(k));
        const int percent = static_cast<int>(50 + 40 * at / outputs);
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

// Where a file comes from: a path, or a stream already open (standard input), which has no earlier
// conversion to clear and no file to move to the trash; and where its outputs go instead of files
// (null: files).
struct SourceOf {
    SourceIdentity identity;
    bool is_stream = false;
    FILE *output = nullptr;
};

FileResult convert_source(const char *path, const char *output_base, FILE *source, const SourceOf &from,
                          const ConversionOptions &options, const ConversionTarget &target) {
    const struct stat &source_file = from.identity.file;
    // The file's share of the memory of the files in hand, held until it returns.
    FileMemory memory(target.memory);
    // The file's context: its list, screen and decoder live here and are released on every return.
    std::unique_ptr<GifFile> context;
    ReadResult read;
    int64_t animated_budget = 0;  // the bytes held for the animated PNG's writer
    ReadOptions reading = options.read;
    reading.scale = options.scale;
    reading.decode_up_to = images_needed(options);
    for (;;) {
        try {
            context = std::make_unique<GifFile>(reading);
        } catch (const std::bad_alloc &) {
            std::fclose(source);
            return failure(FileOutcome::output_failed, Failure::out_of_memory);
        }
        if (target.memory != nullptr) context->share = &memory;
        read = read_gif(*context, source);
        // "First frame only" of a GIF that is no animation is its image as stored, whichever it is:
        // read whole.
        if (read.end != ReadEnd::no_room && reading.decode_up_to > 0 && options.animated == AnimatedGif::first_frame &&
            images_with_pixels(context->block_head.next) < 2) {
            reading.decode_up_to = 0;
            context.reset();
            memory.keep_only(0, 0);
            std::rewind(source);
            continue;
        }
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

    // Two or more images with pixels: one animated PNG x.png (the first image's name, whether that
    // image has pixels or is a frame of none), the whole frames, or the sprite sheet, as the switch
    // says; else the images as stored. The pick names frames of the first three, images of the last.
    const int64_t with_pixels = images_with_pixels(file.block_head.next);
    const Way way = way_of(options);
    const bool several = with_pixels >= 2;
    const bool animated = several && way.animated == AnimatedGif::animated_png;
    const bool frames = several && way.animated == AnimatedGif::whole_frames;
    const bool sheet = several && way.animated == AnimatedGif::sprite_sheet;
    if (with_pixels == 0) return failure(FileOutcome::not_readable, Failure::no_pixels);
    // "First frame only" of a still GIF is the GIF's one PNG, whatever image holds it.
    const FramePick &pick = several || options.animated != AnimatedGif::first_frame ? way.pick : FramePick{};
    std::vector<ImageOutput> outputs;
    std::vector<PickedFrame> picked;
    if (animated || frames || sheet) {
        picked = file_frames(file, pick);
        if (picked.empty()) {
            result = failure(FileOutcome::not_readable, Failure::nothing_picked);
            result.reason.count = int64_t(image_blocks(file.block_head.next));
            return result;
        }
    } else {
        outputs = plan_outputs(file, output_base, pick, options.png_names != 0);
        if (outputs.empty()) {
            result = failure(FileOutcome::not_readable, Failure::no_image_picked);
            result.reason.count = int64_t(image_blocks(file.block_head.next));
            return result;
        }
    }
    if (animated) {
        auto shown = pick.all() ? nullptr : std::make_shared<const std::vector<PickedFrame>>(picked);
        outputs = {animated_output(file, first_output_name(output_base), animated_budget, options, target, shown)};
    }
    if (sheet) {
        SheetPlan plan = plan_sheet(file, output_base, picked, read, options);
        if (plan.refused != PngWriteStatus::written) {
            result = failure(FileOutcome::output_failed, plan.refused == PngWriteStatus::over_budget
                                                             ? Failure::sheet_too_large
                                                             : Failure::image_not_written);
            result.reason.name = plan.name;
            result.reason.write.status = plan.refused;
            result.reason.detail = std::to_string(plan.layout.width()) + " x " + std::to_string(plan.layout.height());
            return result;
        }
        outputs = std::move(plan.outputs);
    }
    unsigned frame_helpers = 0;
    if (frames) {
        FramePlan plan = plan_frames(file, output_base, picked, read, options, target.executor, memory);
        if (plan.refused != PngWriteStatus::written) {
            result = failure(FileOutcome::output_failed, Failure::image_not_written);
            result.reason.name = plan.first_name;
            result.reason.write.status = plan.refused;
            return result;
        }
        outputs = std::move(plan.outputs);
        frame_helpers = plan.helpers;
    }
    // A stream holds one file: a GIF that gives several writes none of them there.
    if (from.output != nullptr) {
        if (outputs.size() != 1) {
            result = failure(FileOutcome::output_failed, Failure::several_outputs);
            result.reason.name = outputs.front().name;
            result.reason.outputs = int64_t(outputs.size());
            return result;
        }
        outputs.front().name = path;
    }
    // The frames' pictures count against the budget: fewer threads write them where it is tight.
    // The sheet is written before its JSON, by this thread alone.
    FewerHelpers frame_writers(target.executor, frame_helpers);
    ImageExecutor *executor = (frames || sheet) && target.executor != nullptr ? &frame_writers : target.executor;

    // A damaged file gives what recovery could read; the rest of it is in no output, so the source
    // stays the only copy of it: never replaced by its own output, never trashed.
    const bool damaged = options.read.recover_damaged != 0 && read_damaged(read);
    const bool whole = !refused && !damaged && !read_incompletely(read);
    const std::string not_whole = damaged ? "recovered: " + damage_read_text(read) : whole ? "" : read_text(read);
    OutputSource output_source{&file.screen, options.write, from.identity, whole, not_whole,
                               options.no_clobber != 0 && from.output == nullptr, options.dry_run != 0,
                               from.is_stream ? "" : output_stem(output_base), read.images_seen};
    // A GIF read from a pipe has no times of its own to give.
    output_source.keep_times = options.keep_times != 0 && !from.is_stream;
    // A pick that leaves frames (or, as stored, images with pixels) out.
    output_source.leaves_out = animated || frames || sheet ? picked.size() < image_blocks(file.block_head.next)
                                                           : int64_t(outputs.size()) < with_pixels;
    output_source.stream = from.output;
    OutputsWritten written =
        write_outputs(std::move(outputs), output_source, target.outputs, target.reporter, executor);
    result.written = written.written;
    result.note = written.note;
    result.outputs = std::move(written.outputs);
    result.removed = std::move(written.removed);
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
    // So does a pick: what it leaves out is what the user left out.
    const std::string kept = animated || frames || sheet || !pick.all() ? "" : empty_image_reason(file);
    release_blocks(file);
    if (!kept.empty()) {
        result.outcome = FileOutcome::output_failed;
        result.reason.kind = Failure::source_kept;
        result.reason.detail = kept;
        return result;
    }
    if (options.dry_run != 0) {
        target.reporter.status(Step::would_trash, 90, path);
        result.trashed = true;
        return result;
    }
    struct stat now;
    const bool there = stat(path, &now) == 0;
    const int gone = there || (errno != ENOENT && errno != ENOTDIR) ? 0 : errno;
    if (there && now.st_dev == source_file.st_dev && now.st_ino == source_file.st_ino &&
        now.st_mtim.tv_sec == source_file.st_mtim.tv_sec && now.st_mtim.tv_nsec == source_file.st_mtim.tv_nsec &&
        now.st_size == source_file.st_size) {
        target.reporter.status(Step::deleting, 90, path);
        std::string refused_by;
        if (recycle_file(path, &refused_by) != 0) {
            result.outcome = FileOutcome::output_failed;
            result.reason.kind = Failure::trash_refused;
            result.reason.detail = refused_by;
        } else {
            result.trashed = true;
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
    reporter.status(Step::opening, 0, path);
    // Only a regular file is read: a FIFO would wait for a writer for ever, a device without end.
    struct stat source_file;
    timespec source_birth{};
    int error = 0;
    std::string source_absolute;
    FILE *source = open_source(path, &source_file, &source_birth, &error, &source_absolute);
    if (source == nullptr) {
        reporter.status(Step::open_failed, 0, path);
        FileResult result = failure(FileOutcome::open_failed, Failure::open_failed);
        result.reason.error = error;
        return result;
    }
    const SourceOf from{source_identity(path, source_file, source_birth, source_absolute)};
    FileResult result = convert_source(path, output_base != nullptr ? output_base : path, source, from, options, target);
    result.source_bytes = int64_t(source_file.st_size);
    if (result.outcome == FileOutcome::converted && options.dry_run == 0) reporter.status(Step::done, 100, path);
    return result;
}

FileResult convert_stream(const char *name, FILE *source, const struct stat &file, const ConversionOptions &options,
                          const ConversionTarget &target, const char *output_base, FILE *output) {
    Reporter &reporter = target.reporter;
    reporter.status(Step::opening, 0, name);
    // Nothing to move to the trash: what came through a pipe is nowhere else.
    ConversionOptions stream_options = options;
    stream_options.delete_source = 0;
    // Its outputs' marks name it by a path no file has, so that each conversion from a stream may
    // replace what the one before it wrote there, and no file's conversion may.
    SourceOf from{SourceIdentity{name, kStreamSourcePath, file, {}}, true, output};
    FileResult result = convert_source(name, output_base != nullptr ? output_base : name, source, from,
                                       stream_options, target);
    result.source_bytes = int64_t(file.st_size);
    if (result.outcome == FileOutcome::converted && options.dry_run == 0) reporter.status(Step::done, 100, name);
    return result;
}

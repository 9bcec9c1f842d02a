#include "convert.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "apng_writer.h"
#include "gif.h"
#include "outputs.h"
#include "png_writer.h"
#include "status.h"
#include "temporaries.h"

namespace {

enum class WriteResult { written, image_failed, create_failed };

// The output name for a source path keeps everything before this position.
size_t suffix_position(const std::string &path) {
    const size_t length = path.size();
    if (length >= 4) {
        // Case as written: ".Gif" does not count and falls to the last-dot rule.
        for (const char *tail : {".gif", ".GIF", "_gif", "_GIF"}) {
            if (path.compare(length - 4, 4, tail) == 0) return length - 4;
        }
    }
    // '\' counts as a folder separator too, so names carried over from other systems split alike.
    const size_t last = path.find_last_of("./\\");
    if (last != std::string::npos && path[last] == '.') return last;
    return length;
}

std::string output_name_of_stem(const std::string &stem, int64_t image) {
    if (image <= 1) return stem + ".png";
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".p%02lld", static_cast<long long>(image - 1));
    return stem + suffix;
}

void print_error(const std::string &name, int error) {
    report_error(name.c_str(), std::generic_category().message(error).c_str());
}

// Reading the mask from /proc avoids umask(), whose set-and-restore would briefly change the mask
// under other threads that create files.
mode_t process_umask() {
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// What fopen(name, "wb") gives a new file. The program never changes its mask, so it is read once
// per process (a constant from then on) instead of once per file.
mode_t new_file_mode() {
    static const mode_t mode = 0666 & ~process_umask();
    return mode;
}

void remove_temporary(const std::string &temporary) {
    unlink(temporary.c_str());
    forget_temporary(temporary.c_str());
}

// One image of the file and where its PNG goes, fixed before any image is written.
struct ImageOutput {
    std::string name;         // the output's final name
    GifBlock *group_start;    // the first block that belongs to this output
    GifBlock *image_block;
    int last;                 // 1 for the last counted image
    int percent;              // of its "Writing" report
};

// What became of one image's temporary file.
struct WrittenImage {
    WriteResult result = WriteResult::image_failed;
    int error = 0;          // errno for the output's failure line; 0: no line (the PNG library spoke)
    std::string temporary;  // the complete PNG when result is written
};

// Writes the PNG of image into a new temporary file beside its name; created is called once that
// file exists, before the image is written. Safe on any thread: it reports nothing itself (the
// caller reports, in image order) and changes only the image's own record and pixels.
// mode: the permissions of a new file (new_file_mode).
WrittenImage write_temporary(const ImageOutput &image, const GifScreen &screen, const ConversionOptions &options,
                             mode_t mode, const std::function<void()> &created) {
    WrittenImage written;
    // Named apart from the output, so that a long output name cannot push it past the name length limit.
    written.temporary = image.name.substr(0, image.name.rfind('/') + 1) + ".vantorel-XXXXXX";
    const int fd = create_temporary(written.temporary);  // removed if a signal ends the program
    if (fd < 0) {
        written.result = WriteResult::create_failed;
        written.error = errno;
        return written;
    }
    FILE *output = nullptr;
    if (fchmod(fd, mode) != 0 || (output = fdopen(fd, "wb")) == nullptr) {
        written.result = WriteResult::create_failed;
        written.error = errno;
        close(fd);
        remove_temporary(written.temporary);
        return written;
    }

    if (created) created();
    errno = 0;
    bool failed = write_png_image(screen, image.group_start, image.image_block, options.write, output, image.last) != 0;
    if (failed && errno == ENOMEM) written.error = ENOMEM;  // the writer ran out of memory
    // A full disk often shows only when the buffer is flushed at the close.
    if (std::ferror(output) != 0 && !failed) {
        written.error = EIO;
        failed = true;
    }
    if (std::fclose(output) != 0 && !failed) {
        written.error = errno;
        failed = true;
    }
    if (failed) {
        remove_temporary(written.temporary);
        written.result = WriteResult::image_failed;
        return written;
    }
    written.result = WriteResult::written;
    return written;
}

// Renames a complete temporary file over name, with mode as its permissions. The temporary is gone
// afterwards either way. 0, or the errno value of the failure.
int commit_output(const std::string &temporary, const std::string &name, mode_t mode) {
    if (chmod(temporary.c_str(), mode) == 0 && std::rename(temporary.c_str(), name.c_str()) == 0) {
        forget_temporary(temporary.c_str());
        return 0;
    }
    const int error = errno;
    remove_temporary(temporary);
    return error;
}

enum class Stage { waiting, taken, created, finished };

// The images of one file and the threads that write them. Each image is taken by one thread, which
// writes it to its temporary file; the converting thread commits the temporaries in image order.
// Shared with the helper tasks, which may start after the file is finished: they then find it
// stopped and touch nothing else.
struct FileImages {
    std::string source_path;            // for the reports that concern the file
    struct stat source{};               // the file read, which its own outputs may replace
    const GifScreen *screen = nullptr;
    ConversionOptions options;
    mode_t mode = 0;
    std::vector<ImageOutput> outputs;
    std::vector<WrittenImage> written;  // by image, set when its stage becomes finished
    std::vector<Stage> stages;          // by image
    std::mutex lock;                    // guards the stages, written, next, writing and stopped
    std::condition_variable changed;    // an image's temporary was created or an image finished
    size_t next = 0;                    // the first image not taken
    unsigned writing = 0;               // images being written now
    bool stopped = false;               // no image is taken any more
};

// Under images.lock (held by hold, released while writing): takes the next image and writes it.
// created(k) runs on this thread once image k's temporary exists. False when no image is left.
bool write_next_image(FileImages &images, std::unique_lock<std::mutex> &hold,
                      const std::function<void(size_t)> &created) {
    if (images.stopped || images.next >= images.outputs.size()) return false;
    const size_t k = images.next++;
    images.stages[k] = Stage::taken;
    ++images.writing;
    hold.unlock();
    WrittenImage written =
        write_temporary(images.outputs[k], *images.screen, images.options, images.mode, [&images, &created, k] {
            {
                std::lock_guard<std::mutex> hold_created(images.lock);
                images.stages[k] = Stage::created;
            }
            images.changed.notify_all();
            if (created) created(k);
        });
    hold.lock();
    images.written[k] = std::move(written);
    images.stages[k] = Stage::finished;
    --images.writing;
    images.changed.notify_all();
    return true;
}

// A helper's share: images until none is left.
void help_write_images(const std::shared_ptr<FileImages> &images) {
    std::unique_lock<std::mutex> hold(images->lock);
    while (write_next_image(*images, hold, nullptr)) {
    }
}

// Writes the outputs of images, with helpers from executor (null: on this thread alone), and
// reports each one on this thread in image order. Outputs appear in image order, complete only;
// the first output that cannot be created ends the file and no later one appears. An output that
// would replace a GIF other than the source, or a file written from another source in this run, is
// refused (that image fails, the others go on). True when every output could be created;
// any_image_failed and any_image_written tell about the images.
bool write_outputs(const std::shared_ptr<FileImages> &images, ImageExecutor *executor, bool *any_image_failed,
                   bool *any_image_written) {
    FileImages &work = *images;
    const size_t count = work.outputs.size();
    work.written.resize(count);
    work.stages.assign(count, Stage::waiting);
    if (executor != nullptr && count > 1) {
        const size_t helpers = std::min<size_t>(executor->helpers(), count - 1);
        for (size_t k = 0; k < helpers; ++k) executor->run([images] { help_write_images(images); });
    }

    bool created_all = true;
    size_t turn = 0;
    bool turn_reported = false;
    auto report_writing = [&work](size_t k) {
        const std::string text = "Writing " + work.outputs[k].name;
        report_status(work.outputs[k].percent, text.c_str());
    };
    // An image written by this thread at its turn is reported once its temporary exists, as when
    // the images are written one at a time.
    const std::function<void(size_t)> created_here = [&](size_t k) {
        if (k != turn) return;
        report_writing(k);
        turn_reported = true;
    };
    for (; turn < count; ++turn) {
        turn_reported = false;
        std::unique_lock<std::mutex> hold(work.lock);
        // This thread never waits for an image that nobody has taken: it takes one itself.
        while (work.stages[turn] != Stage::created && work.stages[turn] != Stage::finished) {
            if (!write_next_image(work, hold, created_here)) work.changed.wait(hold);
        }
        if (work.stages[turn] == Stage::finished && work.written[turn].result == WriteResult::create_failed) {
            const int error = work.written[turn].error;
            hold.unlock();
            print_error(work.outputs[turn].name, error);
            created_all = false;
            break;
        }
        if (!turn_reported) {
            hold.unlock();
            report_writing(turn);
            turn_reported = true;
            hold.lock();
        }
        while (work.stages[turn] != Stage::finished) {
            if (!write_next_image(work, hold, created_here)) work.changed.wait(hold);
        }
        const WrittenImage written = work.written[turn];
        hold.unlock();
        const std::string &name = work.outputs[turn].name;
        if (written.result == WriteResult::image_failed) {
            if (written.error == ENOMEM)
                report_error(work.source_path.c_str(), "out of memory");
            else if (written.error != 0)
                print_error(name, written.error);
            *any_image_failed = true;
            continue;
        }
        mode_t mode = work.mode;
        std::string reason;
        int error = 0;
        const OutputCheck check = check_output(name, work.source, work.mode, &mode, &reason, &error);
        if (check == OutputCheck::refused) {
            remove_temporary(written.temporary);
            report_error(name.c_str(), reason.c_str());
            *any_image_failed = true;
            continue;
        }
        if (check == OutputCheck::not_writable || (error = commit_output(written.temporary, name, mode)) != 0) {
            if (check == OutputCheck::not_writable) remove_temporary(written.temporary);
            print_error(name, error);
            created_all = false;
            break;
        }
        record_output(name, work.source, work.source_path);
        *any_image_written = true;
    }

    // Nothing more is taken; the images being written are waited for and their temporaries removed.
    std::unique_lock<std::mutex> hold(work.lock);
    work.stopped = true;
    work.changed.wait(hold, [&work] { return work.writing == 0; });
    for (size_t k = turn + 1; k < count; ++k) {
        if (work.stages[k] == Stage::finished && work.written[k].result == WriteResult::written)
            remove_temporary(work.written[k].temporary);
    }
    return created_all;
}

// With the animated PNG switch: the images of file become one animated PNG under name, written to a
// temporary file and renamed into place like every other output, with the same refusals. One
// "Writing" report, whose percentage then moves with the frames written. True when it was written.
bool write_animation(const char *path, const std::string &name, const GifFile &file, const struct stat &source,
                     const ConversionOptions &options, ImageExecutor *executor) {
    const std::string text = "Writing " + name;
    report_status(50, text.c_str());
    std::string temporary = name.substr(0, name.rfind('/') + 1) + ".vantorel-XXXXXX";
    const int fd = create_temporary(temporary);  // removed if a signal ends the program
    if (fd < 0) {
        print_error(name, errno);
        return false;
    }
    const mode_t new_mode = new_file_mode();
    FILE *output = nullptr;
    if (fchmod(fd, new_mode) != 0 || (output = fdopen(fd, "wb")) == nullptr) {
        const int error = errno;
        close(fd);
        remove_temporary(temporary);
        print_error(name, error);
        return false;
    }
    // The canvases and the frames in hand count against what the budget leaves beside the images.
    const int64_t budget = options.read.pixel_budget - file.reader.pixels_held;
    ApngResult result = write_apng(file.screen, file.block_head.next, options.write, budget, output, executor,
                                   [](int64_t written, int64_t frames) {
                                       report_status(static_cast<int>(50 + 39 * written / frames), nullptr);
                                   });
    if (std::fclose(output) != 0 && result.status == ApngStatus::written) result = {ApngStatus::stream_failed, errno};
    if (result.status != ApngStatus::written) {
        remove_temporary(temporary);
        switch (result.status) {
        case ApngStatus::stream_failed: print_error(name, result.error); break;
        case ApngStatus::out_of_memory: report_error(path, "out of memory"); break;
        case ApngStatus::over_budget: report_error(path, "the animation exceeds the pixel budget"); break;
        case ApngStatus::empty_canvas: report_error(path, "the screen and the first image hold no pixels"); break;
        default: report_error(name.c_str(), "the compression library failed"); break;
        }
        return false;
    }
    mode_t mode = new_mode;
    std::string reason;
    int error = 0;
    const OutputCheck check = check_output(name, source, new_mode, &mode, &reason, &error);
    if (check == OutputCheck::refused) {
        remove_temporary(temporary);
        report_error(name.c_str(), reason.c_str());
        return false;
    }
    if (check == OutputCheck::not_writable || (error = commit_output(temporary, name, mode)) != 0) {
        if (check == OutputCheck::not_writable) remove_temporary(temporary);
        print_error(name, error);
        return false;
    }
    record_output(name, source, path);
    return true;
}

// True when path leads to the file described by file.
bool still_names(const char *path, const struct stat &file) {
    struct stat now;
    return stat(path, &now) == 0 && now.st_dev == file.st_dev && now.st_ino == file.st_ino;
}

// Why the source must stay where it is although every output was written, or empty: an image that
// gave no PNG (an empty one, one the reader dropped) leaves part of the file in no output. An
// animated PNG keeps an empty image as a frame (animated).
std::string incomplete_reason(const GifFile &file, int64_t images, bool animated = false) {
    int64_t number = 0;
    for (const GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (block->type != kGifImage) continue;
        ++number;
        if (block->image == nullptr && !animated) return "image " + std::to_string(number) + " has no pixels";
    }
    if (file.reader.images_seen != images)
        return "only " + std::to_string(images) + " of " + std::to_string(file.reader.images_seen) +
               " images could be read";
    return "";
}

// The budget's refusals, each named on the error sink. True when there was any.
bool report_budget(const char *path, const GifReaderState &reader) {
    if (reader.refused_image != 0) {
        const std::string reason = "image " + std::to_string(reader.refused_image) + " exceeds the pixel budget";
        report_error(path, reason.c_str());
    } else if (reader.over_budget) {
        report_error(path, "holds more data than the pixel budget allows; the rest was not read");
    }
    return reader.refused_image != 0 || reader.over_budget != 0;
}

// source_file: the stat record of the file behind source.
FileOutcome process_source(const char *path, const char *output_base, FILE *source, const struct stat &source_file,
                           const ConversionOptions &options, ImageExecutor *executor) {
    if (source == nullptr) return FileOutcome::not_readable;
    // The file's context: its list, screen and decoder live here and are released on every return.
    GifFile file(options.read);
    const int32_t decoded = read_gif(file, source);
    std::fclose(source);
    if (file.reader.out_of_memory) {
        // What the file held is freed with its context; the batch goes on with the next file.
        report_error(path, "out of memory");
        return FileOutcome::output_failed;
    }
    const bool over_budget = report_budget(path, file.reader);
    if (decoded <= 0) return FileOutcome::not_readable;

    // The reader keeps only image blocks it counted, so the blocks themselves give n and the last one.
    int64_t images = 0;
    GifBlock *last_image = nullptr;
    for (GifBlock *block = file.block_head.next; block != nullptr; block = block->next) {
        if (block->type != kGifImage) continue;
        ++images;
        last_image = block;
    }

    const std::string source_path = path;
    const std::string base = output_base;
    const std::string stem = base.substr(0, suffix_position(base));
    auto images_to_write = std::make_shared<FileImages>();
    images_to_write->source_path = source_path;
    images_to_write->source = source_file;
    images_to_write->screen = &file.screen;
    images_to_write->options = options;
    images_to_write->mode = new_file_mode();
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
        images_to_write->outputs.push_back({std::move(name), start, block, block == last_image ? 1 : 0, percent});
    }
    bool any_image_failed = false;
    bool any_image_written = false;
    const bool animated = options.animated_png != 0 && images_with_pixels(file.block_head.next) >= 2;
    if (animated) {
        if (!write_animation(path, output_name_of_stem(stem, 1), file, source_file, options, executor))
            return FileOutcome::output_failed;
        any_image_written = true;
    } else if (!write_outputs(images_to_write, executor, &any_image_failed, &any_image_written)) {
        return FileOutcome::output_failed;
    }
    const std::string incomplete = incomplete_reason(file, images, animated);
    release_blocks(file);
    if (any_image_failed || over_budget) return FileOutcome::output_failed;

    // An output that took the source's name is the only copy now; trashing it would lose the image.
    // However the name is spelt (an output base in "./in" for a source in "in"), such an output gave
    // the path a new file, so the source is trashed only while its path still leads to the file read.
    // A GIF whose images are all empty gave no PNG at all, so it stays the only copy of its data; so
    // does one with any image that gave no PNG, or whose blocks around such an image reached no output.
    if (options.delete_source != 0 && !incomplete.empty()) {
        const std::string reason = "not moved to the trash: " + incomplete;
        report_error(path, reason.c_str());
    } else if (options.delete_source != 0 && any_image_written && still_names(path, source_file)) {
        const std::string text = "Deleting " + source_path;
        report_status(90, text.c_str());
        std::string refused;
        if (recycle_file(path, &refused) != 0) {
            const std::string reason = "cannot be moved to the trash: " + refused;
            report_error(path, reason.c_str());
        }
    }
    return FileOutcome::converted;
}

}  // namespace

FileOutcome convert_file_outcome(const char *path, const ConversionOptions &options, const char *output_base,
                                 ImageExecutor *executor) {
    std::string text = "Opening " + std::string(path);
    report_status(0, text.c_str());
    // Only a regular file is read: a FIFO would wait for a writer for ever, a device without end.
    struct stat source_file;
    int error = 0;
    FILE *source = open_source(path, &source_file, &error);
    if (source == nullptr) {
        text = "Failed to open " + std::string(path);
        report_status(0, text.c_str());
        errno = error;
        return FileOutcome::open_failed;
    }
    const FileOutcome outcome =
        process_source(path, output_base != nullptr ? output_base : path, source, source_file, options, executor);
    if (outcome == FileOutcome::converted) report_status(100, "Done.");
    return outcome;
}

int convert_file(const char *path, const ConversionOptions &options, ImageExecutor *executor) {
    return convert_file_outcome(path, options, nullptr, executor) == FileOutcome::open_failed ? 1 : 0;
}

int process_file(const char *path, FILE *source, const ConversionOptions &options, ImageExecutor *executor) {
    struct stat source_file {};
    if (source != nullptr && fstat(fileno(source), &source_file) != 0) source_file = {};
    return process_source(path, path, source, source_file, options, executor) == FileOutcome::converted ? 0 : 1;
}

std::string first_output_name(const std::string &path) { return output_name(path, 1); }

std::string output_name(const std::string &path, int64_t image) {
    return output_name_of_stem(path.substr(0, suffix_position(path)), image);
}

#include "image_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

#include "png_writer.h"
#include "temporaries.h"

namespace {

void remove_temporary(const std::string &temporary) {
    unlink(temporary.c_str());
    forget_temporary(temporary.c_str());
}

// What became of one image's temporary file.
struct WrittenImage {
    enum class Result { written, image_failed, create_failed } result = Result::image_failed;
    int error = 0;           // errno of create_failed
    PngWriteResult write;    // what the writer said, for image_failed
    std::string temporary;   // the complete PNG when result is written
};

// Writes the PNG of image into a new temporary file beside its name; created is called once that
// file exists, before the image is written. Safe on any thread: it reports nothing itself (the
// caller reports, in image order) and changes only the image's own record and pixels.
// mode: the permissions of a new file.
WrittenImage write_temporary(const ImageOutput &image, const GifScreen &screen, const PngWriteOptions &options,
                             mode_t mode, const std::function<void()> &created) {
    WrittenImage written;
    // Named apart from the output, so that a long output name cannot push it past the name length limit.
    written.temporary = image.name.substr(0, image.name.rfind('/') + 1) + ".vantorel-XXXXXX";
    const int fd = create_temporary(written.temporary);  // removed if a signal ends the program
    if (fd < 0) {
        written.result = WrittenImage::Result::create_failed;
        written.error = errno;
        return written;
    }
    FILE *output = nullptr;
    if (fchmod(fd, mode) != 0 || (output = fdopen(fd, "wb")) == nullptr) {
        written.result = WrittenImage::Result::create_failed;
        written.error = errno;
        close(fd);
        remove_temporary(written.temporary);
        return written;
    }

    if (created) created();
    written.write = write_png_image(screen, image.group_start, image.image_block, options, output, image.last);
    errno = 0;
    // A full disk often shows only when the buffer is flushed at the close.
    if (std::fclose(output) != 0 && written.write.status == PngWriteStatus::written)
        written.write = {PngWriteStatus::stream_failed, errno != 0 ? errno : EIO};
    if (written.write.status != PngWriteStatus::written) {
        remove_temporary(written.temporary);
        written.result = WrittenImage::Result::image_failed;
        return written;
    }
    written.result = WrittenImage::Result::written;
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
    const GifScreen *screen = nullptr;
    PngWriteOptions options;
    mode_t mode = 0;
    std::vector<ImageOutput> outputs;
    std::vector<WrittenImage> written;  // by image, set when its stage becomes finished
    std::vector<Stage> stages;          // by image
    size_t ahead = 1;                   // images that may be taken from the one being committed on
    std::mutex lock;                    // guards the stages, written, next, turn, writing and stopped
    std::condition_variable changed;    // an image's temporary was created, an image finished, or the
                                        // turn moved on
    size_t next = 0;                    // the first image not taken
    size_t turn = 0;                    // the image being committed
    unsigned writing = 0;               // images being written now
    bool stopped = false;               // no image is taken any more

    bool all_taken() const { return stopped || next >= outputs.size(); }
    bool may_take() const { return !all_taken() && next < turn + ahead; }
};

// Under images.lock (held by hold, released while writing): takes the next image and writes it.
// created(k) runs on this thread once image k's temporary exists. False when no image may be taken.
bool write_next_image(FileImages &images, std::unique_lock<std::mutex> &hold,
                      const std::function<void(size_t)> &created) {
    if (!images.may_take()) return false;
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

// A helper's share: images until none is left, waiting while the images it may take are all taken
// and the converting thread has not moved on.
void help_write_images(const std::shared_ptr<FileImages> &images) {
    std::unique_lock<std::mutex> hold(images->lock);
    while (!images->all_taken()) {
        if (!write_next_image(*images, hold, nullptr)) images->changed.wait(hold);
    }
}

}  // namespace

OutputsWritten write_outputs(std::vector<ImageOutput> outputs, const OutputSource &source, OutputRegistry &registry,
                             Reporter &reporter, FileFailures &failures, ImageExecutor *executor) {
    auto images = std::make_shared<FileImages>();
    FileImages &work = *images;
    work.screen = source.screen;
    work.options = source.options;
    work.mode = registry.new_file_mode();
    work.outputs = std::move(outputs);
    const size_t count = work.outputs.size();
    work.written.resize(count);
    work.stages.assign(count, Stage::waiting);
    size_t helpers = 0;
    if (executor != nullptr && count > 1) helpers = std::min<size_t>(executor->helpers(), count - 1);
    // Each writer may have one image in hand and one waiting for its turn.
    work.ahead = 2 * (helpers + 1);
    for (size_t k = 0; k < helpers; ++k) executor->run([images] { help_write_images(images); });

    OutputsWritten result;
    size_t &turn = work.turn;  // changed only by this thread, under the lock
    bool turn_reported = false;
    auto report_writing = [&](size_t k) {
        reporter.status(Step::writing, work.outputs[k].percent, "Writing " + work.outputs[k].name);
    };
    // An image written by this thread at its turn is reported once its temporary exists, as when
    // the images are written one at a time.
    const std::function<void(size_t)> created_here = [&](size_t k) {
        if (k != turn) return;
        report_writing(k);
        turn_reported = true;
    };
    std::unique_lock<std::mutex> hold(work.lock);
    for (; turn < count; ++turn, work.changed.notify_all()) {
        turn_reported = false;
        // This thread never waits for an image that nobody has taken: it takes one itself.
        while (work.stages[turn] != Stage::created && work.stages[turn] != Stage::finished) {
            if (!write_next_image(work, hold, created_here)) work.changed.wait(hold);
        }
        const std::string &name = work.outputs[turn].name;
        if (work.stages[turn] == Stage::finished &&
            work.written[turn].result == WrittenImage::Result::create_failed) {
            FileFailure failure;
            failure.kind = Failure::output_not_created;
            failure.name = name;
            failure.error = work.written[turn].error;
            hold.unlock();
            failures.add(failure);
            hold.lock();
            result.created_all = false;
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
        FileFailure failure;
        failure.name = name;
        if (written.result == WrittenImage::Result::image_failed) {
            failure.kind = Failure::image_not_written;
            failure.write = written.write;
            // Memory is the file's failure, not its output's.
            if (written.write.status == PngWriteStatus::out_of_memory) failure.name = source.path;
            failures.add(failure);
            result.any_failed = true;
            hold.lock();
            continue;
        }
        mode_t mode = work.mode;
        int error = 0;
        const OutputCheck check = registry.check(name, source.file, &mode, &failure.detail, &error);
        if (check == OutputCheck::refused) {
            remove_temporary(written.temporary);
            failure.kind = Failure::output_refused;
            failures.add(failure);
            result.any_failed = true;
            hold.lock();
            continue;
        }
        if (check == OutputCheck::not_writable || (error = commit_output(written.temporary, name, mode)) != 0) {
            if (check == OutputCheck::not_writable) remove_temporary(written.temporary);
            failure.kind = Failure::output_not_created;
            failure.error = error;
            failures.add(failure);
            result.created_all = false;
            hold.lock();
            break;
        }
        registry.record(name, source.file, source.path);
        result.any_written = true;
        hold.lock();
    }

    // Nothing more is taken; the images being written are waited for and their temporaries removed.
    work.stopped = true;
    work.changed.notify_all();
    work.changed.wait(hold, [&work] { return work.writing == 0; });
    for (size_t k = turn + 1; k < count; ++k) {
        if (work.stages[k] == Stage::finished && work.written[k].result == WrittenImage::Result::written)
            remove_temporary(work.written[k].temporary);
    }
    return result;
}

#include "image_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "digest.h"
#include "png_writer.h"
#include "stale_outputs.h"
#include "temporaries.h"

namespace {

constexpr char kTemporaryPrefix[] = ".vantorel-";

std::string folder_of(const std::string &name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

std::string base_of(const std::string &name) { return name.substr(name.rfind('/') + 1); }

// The folder of a file's outputs, held open while they are written: temporaries are made, renamed and
// removed relative to it (so a folder moved meanwhile keeps no stray file), and its lock keeps the
// check and rename of another process apart from ours.
class OutputFolder {
public:
    explicit OutputFolder(const std::string &folder)
        : m_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), m_error(m_fd < 0 ? errno : 0) {}
    ~OutputFolder() {
        if (m_fd >= 0) close(m_fd);
    }
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    // Waits for the folder's lock (other processes' commits into it) and holds it until unlock().
    void lock() const {
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    void unlock() const { flock(m_fd, LOCK_UN); }

private:
    const int m_fd;
    const int m_error;
};

// What became of one image's temporary file.
struct WrittenImage {
    enum class Result { written, image_failed, create_failed } result = Result::image_failed;
    int error = 0;           // errno of create_failed
    PngWriteResult write;    // what the writer said, for image_failed
    std::string temporary;   // its name in the folder; the complete PNG when result is written
    int64_t bytes = 0;       // the PNG's, when result is written
};

// What every image of the file is written with.
struct WriteContext {
    const GifScreen *screen;
    PngWriteOptions options;
    mode_t mode;        // the permissions of a new file
    int folder;         // the output folder's descriptor
    SourceIdentity source;
    OutputRegistry *registry;  // marks each temporary with the source
    bool keep_times;           // each output takes the source's times
};

// With keep_times, the output takes the source's modification and access times, set on its descriptor
// once its bytes are written and before it is put in place (a rename keeps them). 0, or the errno.
int keep_source_times(int fd, const WriteContext &context) {
    if (!context.keep_times) return 0;
    const timespec times[2] = {context.source.file.st_atim, context.source.file.st_mtim};
    return futimens(fd, times) == 0 ? 0 : errno;
}

// Writes the PNG of image into a new temporary file in the output folder; created is called once that
// file exists, before the image is written. Safe on any thread: it reports nothing itself (the
// caller reports, in image order) and changes only the image's own record and pixels. Nothing it
// calls throws past it: memory that runs out on the way (a name, the mark, the writer, the created
// call) fails the image with out_of_memory, and its temporary goes.
// (A template, so that passing created takes no memory.)
template <typename Created>
WrittenImage write_temporary(const ImageOutput &image, const WriteContext &context, const Created &created) noexcept {
    WrittenImage written;
    int fd = -1;
    try {
        // Named apart from the output, so that a long output name cannot push it past the name length limit.
        fd = create_temporary(context.folder, kTemporaryPrefix, &written.temporary);
        if (fd < 0) {
            written.result = WrittenImage::Result::create_failed;
            written.error = errno;
            return written;
        }
        // The output's own file, which its mark records (a copy of it is another file).
        struct stat created_file;
        if (fchmod(fd, context.mode) != 0 || fstat(fd, &created_file) != 0) {
            written.result = WrittenImage::Result::create_failed;
            written.error = errno;
            close(fd);
            remove_temporary(context.folder, written.temporary);
            return written;
        }
        // The bytes are digested as they are written, for the mark.
        DigestingStream stream(fd);
        FILE *const output = stream.file();
        if (output == nullptr) {
            written.result = WrittenImage::Result::create_failed;
            written.error = ENOMEM;
            close(fd);
            remove_temporary(context.folder, written.temporary);
            return written;
        }

        created();
        written.write = image.write ? image.write(output)
                                    : write_png_image(*context.screen, image.group_start, image.image_block,
                                                      context.options, output, image.last);
        // A full disk often shows only when the buffer is flushed at the end.
        const int flushed = stream.finish();
        if (flushed != 0 && written.write.status == PngWriteStatus::written)
            written.write = {PngWriteStatus::stream_failed, flushed, ""};
        if (written.write.status == PngWriteStatus::written)
            if (const int error = keep_source_times(fd, context)) written.write = {PngWriteStatus::stream_failed, error, ""};
        if (written.write.status == PngWriteStatus::written) {
            written.bytes = stream.size();
            context.registry->mark(fd, context.source, created_file, stream.size(), stream.digest());
        }
        errno = 0;
        const int closing = fd;
        fd = -1;
        if (close(closing) != 0 && written.write.status == PngWriteStatus::written)
            written.write = {PngWriteStatus::stream_failed, errno != 0 ? errno : EIO, ""};
    } catch (...) {
        if (fd >= 0) {
            close(fd);
            remove_temporary(context.folder, written.temporary);
        }
        written.result = WrittenImage::Result::image_failed;
        written.write = PngWriteResult{PngWriteStatus::out_of_memory, 0, {}};
        return written;
    }
    if (written.write.status != PngWriteStatus::written) {
        remove_temporary(context.folder, written.temporary);
        written.result = WrittenImage::Result::image_failed;
        return written;
    }
    written.result = WrittenImage::Result::written;
    return written;
}

enum class Stage { waiting, taken, created, finished };

// The images of one file and the threads that write them. Each image is taken by one thread, which
// writes it to its temporary file; the converting thread commits the temporaries in image order.
// Shared with the helper tasks, which may start after the file is finished: they then find it
// stopped and touch nothing else.
struct FileImages {
    WriteContext context;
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
    WrittenImage written = write_temporary(images.outputs[k], images.context, [&images, &created, k] {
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

// However the converting thread leaves write_outputs, an exception included, the helpers take no image
// of the file any more and those still writing one are waited for before it does: what they write
// from is the file's list, which goes with the caller. Temporaries not put in place go then too.
class HelpersStop {
public:
    HelpersStop(FileImages &work, int folder) : m_work(work), m_folder(folder) {}
    ~HelpersStop() { finish(m_work.outputs.size()); }
    HelpersStop(const HelpersStop &) = delete;
    HelpersStop &operator=(const HelpersStop &) = delete;

    // Stops and waits for the helpers, then removes every finished temporary not put in place (its
    // name is cleared once it is), but the one of image kept.
    void finish(size_t kept) noexcept {
        std::unique_lock<std::mutex> hold(m_work.lock);
        m_work.stopped = true;
        m_work.changed.notify_all();
        m_work.changed.wait(hold, [this] { return m_work.writing == 0; });
        for (size_t k = 0; k < m_work.stages.size(); ++k) {
            WrittenImage &written = m_work.written[k];
            if (k == kept || m_work.stages[k] != Stage::finished || written.result != WrittenImage::Result::written ||
                written.temporary.empty())
                continue;
            remove_temporary(m_folder, written.temporary);
            written.temporary.clear();
        }
    }

private:
    FileImages &m_work;
    const int m_folder;
};

// The outputs an earlier conversion of the source left, once every output of this one is in place (or,
// in a dry run, would be): removed under the folder's lock (no other process commits meanwhile) when
// still marked as the source's, kept with no_clobber; files under its output names without a mark are
// left. Each kind is one report.
void clear_earlier_outputs(const std::vector<std::string> &names, const OutputSource &source, const OutputFolder *folder,
                           const OutputRegistry &registry, Reporter &reporter, std::vector<std::string> &cleared) {
    using Fate = EarlierOutputs::Fate;
    const std::unordered_set<std::string> written(names.begin(), names.end());
    const StaleOutputs stale = find_stale_outputs(source.stem, written, source.source, source.images, registry);
    EarlierOutputs report;
    report.source = source.source.path;
    if (!stale.marked.empty()) {
        if (source.no_clobber || source.dry_run) {
            report.fate = source.no_clobber ? (source.dry_run ? Fate::would_keep : Fate::kept) : Fate::would_remove;
            for (const EarlierOutput &output : stale.marked) report.names.push_back(output.name);
            if (!source.no_clobber) cleared = report.names;
        } else {
            report.fate = Fate::removed;
            folder->lock();
            for (const EarlierOutput &output : stale.marked) {
                if (!is_earlier_output(output)) continue;
                if (unlinkat(folder->fd(), base_of(output.name).c_str(), 0) == 0) {
                    report.names.push_back(output.name);
                } else if (report.refused.empty()) {
                    report.refused = output.name;
                    report.error = errno;
                }
            }
            folder->unlock();
            cleared = report.names;
        }
        if (!report.names.empty() || !report.refused.empty()) reporter.earlier_outputs(89, report);
    }
    if (!stale.unmarked.empty()) {
        EarlierOutputs left;
        left.fate = source.dry_run ? Fate::would_leave : Fate::left;
        left.source = source.source.path;
        left.names = stale.unmarked;
        reporter.earlier_outputs(89, left);
    }
}

FileFailure failure_of(Failure kind, const std::string &name) {
    FileFailure failure;
    failure.kind = kind;
    failure.name = name;
    return failure;
}

// Every name checked before anything is written. The failure that stops the file (output_exists,
// output_refused), or none; *replaced: the index of the output that is the source's own name, or
// outputs.size().
FileFailure check_names(const std::vector<ImageOutput> &outputs, const OutputSource &source, OutputRegistry &registry,
                        size_t *replaced) {
    *replaced = outputs.size();
    for (size_t k = 0; k < outputs.size(); ++k) {
        const std::string &name = outputs[k].name;
        struct stat existing;
        if (source.no_clobber && lstat(name.c_str(), &existing) == 0) return failure_of(Failure::output_exists, name);
        mode_t mode = 0;
        FileFailure failure = failure_of(Failure::output_refused, name);
        const OutputCheck check = registry.check(name, source.source, &mode, &failure.detail);
        if (check == OutputCheck::refused) return failure;
        if (check == OutputCheck::replaces_source) *replaced = k;
    }
    return FileFailure{};
}

// The one output of a file written to source.stream (standard output): reported as any output, with
// no name to check and nothing on disk. A PNG that fails leaves what it wrote in the stream, which
// its caller holds until the file is done (and then drops).
void write_to_stream(const ImageOutput &output, const OutputSource &source, Reporter &reporter,
                     OutputsWritten &result) {
    if (source.dry_run) {
        reporter.status(Step::would_write, output.percent, output.name);
        result.outputs.push_back({output.name, -1});
        return;
    }
    reporter.status(Step::writing, output.percent, output.name);
    const off_t start = ftello(source.stream);
    PngWriteResult written = output.write ? output.write(source.stream)
                                          : write_png_image(*source.screen, output.group_start, output.image_block,
                                                            source.options, source.stream, output.last);
    if (written.status == PngWriteStatus::written && std::fflush(source.stream) != 0)
        written = {PngWriteStatus::stream_failed, errno != 0 ? errno : EIO, ""};
    if (written.status != PngWriteStatus::written) {
        result.failure = failure_of(Failure::image_not_written, output.name);
        result.failure.write = written;
        return;
    }
    result.written = 1;
    result.outputs.push_back({output.name, int64_t(ftello(source.stream) - start)});
    reporter.status(Step::written, output.percent, output.name);
}

// write_outputs, into result. Memory that runs out throws past it, as the helpers are stopped and their
// temporaries removed.
void write_in_order(std::vector<ImageOutput> outputs, const OutputSource &source, OutputRegistry &registry,
                    Reporter &reporter, ImageExecutor *executor, OutputsWritten &result) {
    if (outputs.empty()) return;
    if (source.stream != nullptr) {
        write_to_stream(outputs.front(), source, reporter, result);
        return;
    }
    size_t replaced = outputs.size();
    result.failure = check_names(outputs, source, registry, &replaced);
    if (result.failure.kind != Failure::none) return;
    // Replaced only by outputs that hold all it holds.
    const bool may_replace = source.read_whole && !source.leaves_out;
    const std::string kept_because = source.leaves_out ? detail_words::kPickLeavesOut : source.incomplete;
    const bool keep_source = replaced < outputs.size() && !may_replace;
    std::vector<std::string> names;
    for (const ImageOutput &output : outputs) names.push_back(output.name);
    if (source.dry_run) {
        for (const ImageOutput &output : outputs) {
            reporter.status(Step::would_write, output.percent, output.name);
            result.outputs.push_back({output.name, -1, !output.companion});
        }
        if (keep_source) {
            result.failure = failure_of(Failure::source_kept, outputs[replaced].name);
            result.failure.detail = kept_because;
        } else if (source.read_whole && !source.stem.empty()) {
            clear_earlier_outputs(names, source, nullptr, registry, reporter, result.removed);
        }
        return;
    }
    const OutputFolder folder(folder_of(outputs.front().name));
    if (folder.fd() < 0) {
        result.failure = failure_of(Failure::output_not_created, outputs.front().name);
        result.failure.error = folder.error();
        return;
    }
    registry.clear_abandoned_temporaries(folder.fd(), kTemporaryPrefix);

    auto images = std::make_shared<FileImages>();
    FileImages &work = *images;
    work.context = WriteContext{source.screen, source.options, registry.new_file_mode(), folder.fd(), source.source,
                                &registry, source.keep_times};
    work.outputs = std::move(outputs);
    const size_t count = work.outputs.size();
    work.written.resize(count);
    work.stages.assign(count, Stage::waiting);
    size_t helpers = 0;
    if (executor != nullptr && count > 1) helpers = std::min<size_t>(executor->helpers(), count - 1);
    // Each writer may have one image in hand and one waiting for its turn.
    work.ahead = 2 * (helpers + 1);
    HelpersStop stop_helpers(work, folder.fd());
    // A helper that cannot be queued (no memory) leaves the images to fewer threads.
    for (size_t k = 0; k < helpers; ++k) {
        try {
            executor->run([images] { help_write_images(images); });
        } catch (...) {
            break;
        }
    }

    // Puts the temporary of image k in place, after checking its name again under the folder's lock (a
    // process converting into the same folder may have written it since the names were checked).
    auto commit = [&](size_t k, const std::string &temporary) {
        const ImageOutput &output = work.outputs[k];
        mode_t mode = 0;
        FileFailure failure = failure_of(Failure::output_refused, output.name);
        folder.lock();
        const OutputCheck check = registry.check(output.name, source.source, &mode, &failure.detail);
        if (check == OutputCheck::refused) {
            folder.unlock();
            remove_temporary(folder.fd(), temporary);
            return failure;
        }
        registry.before_commit(output.name);
        const std::string base = base_of(output.name);
        if (fchmodat(folder.fd(), temporary.c_str(), mode, 0) != 0 ||
            renameat(folder.fd(), temporary.c_str(), folder.fd(), base.c_str()) != 0) {
            failure = failure_of(Failure::output_not_created, output.name);
            failure.error = errno;
            folder.unlock();
            remove_temporary(folder.fd(), temporary);
            return failure;
        }
        folder.unlock();
        forget_temporary(folder.fd(), temporary);
        registry.record(output.name, source.source);
        if (check == OutputCheck::replaces_unmarked && result.note.empty() &&
            registry.first_unmarked_replacement(folder_of(output.name)))
            result.note = "replaced " + output.name + ", whose source is unknown: the file system of " +
                          folder_of(output.name) +
                          " keeps no marks (user extended attributes), so outputs of GIFs of the same name cannot be "
                          "told apart there";
        reporter.status(Step::written, output.percent, output.name);
        if (!output.companion) ++result.written;
        result.outputs.push_back({output.name, work.written[k].bytes, !output.companion});
        return FileFailure{};
    };

    size_t &turn = work.turn;  // changed only by this thread, under the lock
    bool turn_reported = false;
    auto report_writing = [&](size_t k) {
        reporter.status(Step::writing, work.outputs[k].percent, work.outputs[k].name);
    };
    // An image written by this thread at its turn is reported once its temporary exists, as when
    // the images are written one at a time.
    const std::function<void(size_t)> created_here = [&](size_t k) {
        if (k != turn) return;
        report_writing(k);
        turn_reported = true;
    };
    std::string deferred;  // the temporary of the output that replaces the source, put in place last
    bool stop = false;     // no later output may appear
    bool placed = false;   // the output before is in place (or deferred)
    std::unique_lock<std::mutex> hold(work.lock);
    for (; turn < count && !stop; ++turn, work.changed.notify_all()) {
        turn_reported = false;
        // This thread never waits for an image that nobody has taken: it takes one itself.
        while (work.stages[turn] != Stage::created && work.stages[turn] != Stage::finished) {
            if (!write_next_image(work, hold, created_here)) work.changed.wait(hold);
        }
        if (work.stages[turn] == Stage::finished &&
            work.written[turn].result == WrittenImage::Result::create_failed) {
            if (result.failure.kind == Failure::none) {
                // No memory for the temporary's stream is out of memory, as anywhere else.
                const int error = work.written[turn].error;
                result.failure = failure_of(error == ENOMEM ? Failure::out_of_memory : Failure::output_not_created,
                                            work.outputs[turn].name);
                result.failure.error = error;
            }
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
        // Finished: no other thread touches the image's record any more.
        WrittenImage &written = work.written[turn];
        hold.unlock();
        const bool follows = placed;
        placed = false;
        if (work.outputs[turn].companion && !follows) {
            // What it describes is not there: the failure of that output is the file's.
            if (written.result == WrittenImage::Result::written) remove_temporary(folder.fd(), written.temporary);
            written.temporary.clear();
        } else if (written.result == WrittenImage::Result::image_failed) {
            // The file has failed; the walk goes on with the next image when the image was its own
            // trouble. After a write that failed (a full disk, a quota, a file too large, an I/O
            // error) or memory that ran out, no later output appears: a temporary that failed gives
            // back room, and the next output would leave a gap.
            if (result.failure.kind == Failure::none) {
                result.failure = failure_of(Failure::image_not_written, work.outputs[turn].name);
                result.failure.write = written.write;
            }
            if (written.write.status == PngWriteStatus::stream_failed ||
                written.write.status == PngWriteStatus::out_of_memory)
                stop = true;
        } else if (turn == replaced) {
            deferred = written.temporary;
            placed = true;
        } else {
            const FileFailure failure = commit(turn, written.temporary);
            written.temporary.clear();  // in place, or removed
            placed = failure.kind == Failure::none;
            if (failure.kind != Failure::none) {
                if (result.failure.kind == Failure::none) result.failure = failure;
                stop = true;
            }
        }
        hold.lock();
    }
    hold.unlock();

    // Nothing more is taken; the images being written are waited for and their temporaries removed.
    stop_helpers.finish(replaced);

    // The source's own name last: only when everything else is in place and nothing of the file was lost.
    if (!deferred.empty()) {
        if (result.failure.kind == Failure::none && may_replace) {
            result.failure = commit(replaced, deferred);
            result.source_replaced = result.failure.kind == Failure::none;
            work.written[replaced].temporary.clear();
        } else {
            remove_temporary(folder.fd(), deferred);
            work.written[replaced].temporary.clear();
            if (result.failure.kind == Failure::none) {
                result.failure = failure_of(Failure::source_kept, work.outputs[replaced].name);
                result.failure.detail = kept_because;
            }
        }
    } else if (keep_source && result.failure.kind == Failure::none) {
        result.failure = failure_of(Failure::source_kept, work.outputs[replaced].name);
        result.failure.detail = kept_because;
    }
    // Only now do outputs of an earlier conversion go: every output of this one is in place, and what
    // was read is whole (a damaged file's earlier outputs may hold images it has lost since).
    if (result.failure.kind == Failure::none && source.read_whole && !source.stem.empty())
        clear_earlier_outputs(names, source, &folder, registry, reporter, result.removed);
}

}  // namespace

// Memory that runs out on the converting thread fails the file: the outputs in place stay, no later
// one appears.
OutputsWritten write_outputs(std::vector<ImageOutput> outputs, const OutputSource &source, OutputRegistry &registry,
                             Reporter &reporter, ImageExecutor *executor) {
    OutputsWritten result;
    try {
        write_in_order(std::move(outputs), source, registry, reporter, executor, result);
    } catch (...) {
        if (result.failure.kind == Failure::none) result.failure.kind = Failure::out_of_memory;
    }
    return result;
}

#include "image_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// The folder of a file's outputs. A new output is an unnamed file there, made and named by the
// folder's path; the folder is opened only for what needs its descriptor: named temporaries (made,
// renamed and removed relative to it, so a folder moved meanwhile keeps no stray file), a replacement
// and the clearing of earlier outputs, which take its lock to keep the check and rename of another
// process apart from theirs.
class OutputFolder {
public:
    explicit OutputFolder(std::string path) : m_path(std::move(path)) {}
    ~OutputFolder() {
        if (m_fd >= 0) close(m_fd);
    }
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    const std::string &path() const { return m_path; }
    // The folder's descriptor, opened at the first call on any thread; -1 with *error set (errno's
    // value) when it cannot be opened.
    int fd(int *error) const {
        std::lock_guard<std::mutex> hold(m_opening);
        if (m_fd == kNotOpened) {
            m_fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            m_error = m_fd < 0 ? errno : 0;
        }
        *error = m_error;
        return m_fd;
    }
    // The descriptor once opened, else -1 (for removing what was made relative to it).
    int opened_fd() const {
        std::lock_guard<std::mutex> hold(m_opening);
        return m_fd >= 0 ? m_fd : -1;
    }
    // Waits for the folder's lock (other processes' replacements and clearings in it) and holds it
    // until unlock(). The folder must be open.
    void lock() const {
        const int folder = opened_fd();
        while (flock(folder, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    void unlock() const { flock(opened_fd(), LOCK_UN); }

private:
    static constexpr int kNotOpened = -2;
    const std::string m_path;
    mutable std::mutex m_opening;  // guards the two below
    mutable int m_fd = kNotOpened;
    mutable int m_error = 0;
};

// True when a and b are one file in one state: the same inode, size and times (its change time moves
// with its bytes, permissions, marks and links).
bool same_file_state(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Renames from to the free name to in folder, never replacing a file that took it meanwhile (EEXIST).
// Where the file system cannot promise that (EINVAL), *unpromised is set and nothing is renamed.
int rename_to_free_name(int folder, const std::string &from, const std::string &to, bool *unpromised) {
    *unpromised = false;
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EINVAL || errno == ENOSYS) *unpromised = true;
    return -1;
}

// What the check of an output's name found, kept for the moment the output is put in place: a name
// found free is given without replacing anything; a file found there is looked at again under the
// folder's lock, and judged again only when it is no longer the file judged.
struct NameCheck {
    OutputCheck verdict = OutputCheck::free_to_write;
    mode_t mode = 0;              // the permission bits of the output
    OutputRegistry::Seen seen;    // what stood at the name
};

// What became of one image's temporary file.
struct WrittenImage {
    enum class Result { written, image_failed, create_failed } result = Result::image_failed;
    int error = 0;           // errno of create_failed
    PngWriteResult write;    // what the writer said, for image_failed
    // The complete PNG when result is written: an unnamed file open at fd, or the named temporary
    // temporary (closed) in the output folder.
    int fd = -1;
    std::string temporary;
    mode_t mode = 0;         // its permission bits now
    struct stat file {};     // its stat record once its bytes were written (what its mark records)
    int64_t bytes = 0;       // the PNG's, when result is written
};

// What every image of the file is written with.
struct WriteContext {
    const GifScreen *screen;
    PngWriteOptions options;
    mode_t new_mode;            // the permissions of a new file
    const OutputFolder *folder;
    SourceIdentity source;
    OutputRegistry *registry;   // marks each temporary with the source
    // Whether unnamed files can be made in the folder: cleared at the first that the file system
    // refuses, so that the later images go straight to named temporaries.
    std::atomic<bool> *unnamed;
    bool keep_times;            // each output takes the source's times
};

// With keep_times, the output takes the source's modification and access times, set on its descriptor
// once its bytes are written and before it is put in place (a link or rename keeps them). 0, or the errno.
int keep_source_times(int fd, const WriteContext &context) {
    if (!context.keep_times) return 0;
    const timespec times[2] = {context.source.file.st_atim, context.source.file.st_mtim};
    return futimens(fd, times) == 0 ? 0 : errno;
}

// Drops a temporary not put in place: an unnamed one is closed, a named one removed.
void drop_temporary(WrittenImage &written, const OutputFolder &folder) {
    if (written.fd >= 0) {
        close_unnamed_temporary(written.fd);
        written.fd = -1;
    }
    if (!written.temporary.empty()) {
        remove_temporary(folder.opened_fd(), written.temporary);
        written.temporary.clear();
    }
}

// The temporary of an output: an unnamed file where its name was free and the file system can make
// one; else (a replacement, or no unnamed files there) a named temporary with the output's permission
// bits. -1 with *error.
int make_temporary(const WriteContext &context, const NameCheck &check, WrittenImage &written, int *error) {
    if (!check.seen.exists && context.unnamed->load()) {
        const int fd = create_unnamed_temporary(context.folder->path());
        if (fd >= 0) {
            written.fd = fd;
            written.mode = context.new_mode;
            return fd;
        }
        if (!unnamed_unsupported(errno)) {
            *error = errno;
            return -1;
        }
        context.unnamed->store(false);
    }
    const int folder = context.folder->fd(error);
    if (folder < 0) return -1;
    // Named apart from the output, so that a long output name cannot push it past the name length limit.
    const int fd = create_temporary(folder, kTemporaryPrefix, &written.temporary, check.mode);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    written.mode = check.mode;
    // The process's mask took bits away that the output keeps (from the file it replaces).
    if ((check.mode & ~context.new_mode) != 0 && fchmod(fd, check.mode) != 0) {
        *error = errno;
        close(fd);
        remove_temporary(folder, written.temporary);
        written.temporary.clear();
        return -1;
    }
    return fd;
}

// Writes the PNG of image into a new temporary file in the output folder; created is called once that
// file exists, before the image is written. Safe on any thread: it reports nothing itself (the
// caller reports, in image order) and changes only the image's own record and pixels. Nothing it
// calls throws past it: memory that runs out on the way (a name, the mark, the writer, the created
// call) fails the image with out_of_memory, and its temporary goes.
// (A template, so that passing created takes no memory.)
template <typename Created>
WrittenImage write_temporary(const ImageOutput &image, const WriteContext &context, const NameCheck &check,
                             const Created &created) noexcept {
    WrittenImage written;
    int named_fd = -1;  // a named temporary's descriptor until it is closed (an unnamed one's is written.fd)
    try {
        const int fd = make_temporary(context, check, written, &written.error);
        if (fd < 0) {
            written.result = WrittenImage::Result::create_failed;
            return written;
        }
        if (written.fd < 0) named_fd = fd;
        // The bytes are digested as they are written, for the mark.
        DigestingStream stream(fd);
        FILE *const output = stream.file();
        if (output == nullptr) {
            written.result = WrittenImage::Result::create_failed;
            written.error = ENOMEM;
            if (named_fd >= 0) close(named_fd);
            drop_temporary(written, *context.folder);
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
        // The output's own file, which its mark records (a copy of it is another file), with the time of
        // its last write, which neither the mark nor the naming changes.
        if (written.write.status == PngWriteStatus::written && fstat(fd, &written.file) != 0)
            written.write = {PngWriteStatus::stream_failed, errno, ""};
        if (written.write.status == PngWriteStatus::written) {
            written.bytes = stream.size();
            context.registry->mark(fd, context.source, written.file, stream.size(), stream.digest());
        }
        // An unnamed file stays open until it is named; a named temporary is closed now, and a close
        // that fails (a network file system's last write) fails the image.
        if (named_fd >= 0) {
            errno = 0;
            const int closing = named_fd;
            named_fd = -1;
            if (close(closing) != 0 && written.write.status == PngWriteStatus::written)
                written.write = {PngWriteStatus::stream_failed, errno != 0 ? errno : EIO, ""};
        }
    } catch (...) {
        if (named_fd >= 0) close(named_fd);
        drop_temporary(written, *context.folder);
        written.result = WrittenImage::Result::image_failed;
        written.write = PngWriteResult{PngWriteStatus::out_of_memory, 0, {}};
        return written;
    }
    if (written.write.status != PngWriteStatus::written) {
        drop_temporary(written, *context.folder);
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
    std::atomic<bool> unnamed{true};
    std::vector<ImageOutput> outputs;
    std::vector<NameCheck> checks;      // by image, fixed before any is written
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
    WrittenImage written = write_temporary(images.outputs[k], images.context, images.checks[k], [&images, &created, k] {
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
    explicit HelpersStop(FileImages &work) : m_work(work) {}
    ~HelpersStop() { finish(m_work.outputs.size()); }
    HelpersStop(const HelpersStop &) = delete;
    HelpersStop &operator=(const HelpersStop &) = delete;

    // Stops and waits for the helpers, then drops every finished temporary not put in place (its name
    // and descriptor are cleared once it is), but the one of image kept.
    void finish(size_t kept) noexcept {
        std::unique_lock<std::mutex> hold(m_work.lock);
        m_work.stopped = true;
        m_work.changed.notify_all();
        m_work.changed.wait(hold, [this] { return m_work.writing == 0; });
        for (size_t k = 0; k < m_work.stages.size(); ++k) {
            if (k == kept || m_work.stages[k] != Stage::finished) continue;
            drop_temporary(m_work.written[k], *m_work.context.folder);
        }
    }

private:
    FileImages &m_work;
};

// The outputs an earlier conversion of the source left, once every output of this one is in place (or,
// in a dry run, would be): removed under the folder's lock (no other process commits meanwhile) when
// still marked as the source's, kept with no_clobber; files under its output names without a mark are
// left. Each kind is one report.
void clear_earlier_outputs(const std::vector<std::string> &names, const OutputSource &source, const OutputFolder *folder,
                           const struct stat *folder_file, const OutputRegistry &registry, Reporter &reporter,
                           std::vector<std::string> &cleared) {
    using Fate = EarlierOutputs::Fate;
    const std::unordered_set<std::string> written(names.begin(), names.end());
    const StaleOutputs stale =
        find_stale_outputs(source.stem, written, source.source, source.images, registry, folder_file);
    EarlierOutputs report;
    report.source = source.source.path;
    if (!stale.marked.empty()) {
        if (source.no_clobber || source.dry_run) {
            report.fate = source.no_clobber ? (source.dry_run ? Fate::would_keep : Fate::kept) : Fate::would_remove;
            for (const EarlierOutput &output : stale.marked) report.names.push_back(output.name);
            if (!source.no_clobber) cleared = report.names;
        } else {
            report.fate = Fate::removed;
            int error = 0;
            const int folder_fd = folder->fd(&error);
            if (folder_fd >= 0) folder->lock();
            for (const EarlierOutput &output : stale.marked) {
                if (folder_fd >= 0 && !is_earlier_output(output)) continue;
                if (folder_fd >= 0 && unlinkat(folder_fd, base_of(output.name).c_str(), 0) == 0) {
                    report.names.push_back(output.name);
                } else if (report.refused.empty()) {
                    report.refused = output.name;
                    report.error = folder_fd >= 0 ? errno : error;
                }
            }
            if (folder_fd >= 0) folder->unlock();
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

// Every name checked before anything is written, what each check found kept in checks. The failure
// that stops the file (output_exists, output_refused), or none; *replaced: the index of the output
// that is the source's own name, or outputs.size().
FileFailure check_names(const std::vector<ImageOutput> &outputs, const OutputSource &source, OutputRegistry &registry,
                        std::vector<NameCheck> *checks, size_t *replaced) {
    *replaced = outputs.size();
    checks->assign(outputs.size(), NameCheck{});
    for (size_t k = 0; k < outputs.size(); ++k) {
        const std::string &name = outputs[k].name;
        NameCheck &check = (*checks)[k];
        FileFailure failure = failure_of(Failure::output_refused, name);
        check.verdict = registry.check(name, source.source, &check.mode, &failure.detail, &check.seen);
        if (source.no_clobber && check.seen.exists) return failure_of(Failure::output_exists, name);
        if (check.verdict == OutputCheck::refused) return failure;
        if (check.verdict == OutputCheck::replaces_source) *replaced = k;
    }
    return FileFailure{};
}

// Puts the finished temporary of output in place under its name, or says why not. A name that was
// free at the check is given without the folder's lock, by an operation that never replaces a file:
// of two processes that found it free, the second finds it taken. A file at the name (there at the
// check, or since) is looked at again under the folder's lock, judged again when it is no longer the
// file judged, and replaced by a rename while the lock is held. *verdict: what the name was judged.
FileFailure put_in_place(const ImageOutput &output, const NameCheck &check, WrittenImage &written,
                         const OutputSource &source, const OutputFolder &folder, OutputRegistry &registry,
                         OutputCheck *verdict) {
    const std::string base = base_of(output.name);
    FileFailure failure = failure_of(Failure::output_not_created, output.name);
    *verdict = check.verdict;
    bool unpromised = false;  // the file system cannot rename without replacing
    if (!check.seen.exists) {
        registry.before_commit(output.name);
        int error = 0;
        const int placed = written.fd >= 0 ? name_unnamed_temporary(written.fd, output.name)
                           : folder.fd(&error) < 0
                               ? (errno = error, -1)
                               : rename_to_free_name(folder.opened_fd(), written.temporary, base, &unpromised);
        if (placed == 0) {
            if (written.fd < 0) forget_temporary(folder.opened_fd(), written.temporary);
            written.temporary.clear();
            return FileFailure{};
        }
        if (errno != EEXIST && !unpromised) {
            failure.error = errno;
            return failure;
        }
    }
    int error = 0;
    const int folder_fd = folder.fd(&error);
    if (folder_fd < 0) {
        failure.error = error;
        return failure;
    }
    folder.lock();
    struct Unlock {
        const OutputFolder &folder;
        ~Unlock() { folder.unlock(); }
    } unlock{folder};
    // A few rounds at most: each begins with a name taken since the look before.
    for (int round = 0; round < 4; ++round) {
        struct stat now;
        const bool there = lstat(output.name.c_str(), &now) == 0;
        if (!there && !unpromised) {
            registry.before_commit(output.name);
            const int placed = written.fd >= 0 ? name_unnamed_temporary(written.fd, output.name)
                                               : rename_to_free_name(folder_fd, written.temporary, base, &unpromised);
            if (placed == 0) {
                if (written.fd < 0) forget_temporary(folder_fd, written.temporary);
                written.temporary.clear();
                *verdict = OutputCheck::free_to_write;
                return FileFailure{};
            }
            if (errno == EEXIST) continue;
            if (!unpromised) {
                failure.error = errno;
                return failure;
            }
        }
        // Existing files are kept: one that took the name since the check is kept too.
        if (there && source.no_clobber) return failure_of(Failure::output_exists, output.name);
        // A file there to replace (or, where no rename can promise not to, a name to take under the
        // lock, as every process of this kind does there).
        mode_t mode = check.mode;
        if (!(there && check.seen.exists && same_file_state(now, check.seen.file))) {
            FileFailure refusal = failure_of(Failure::output_refused, output.name);
            *verdict = registry.check(output.name, source.source, &mode, &refusal.detail);
            if (*verdict == OutputCheck::refused) return refusal;
        }
        registry.before_commit(output.name);
        if (written.fd >= 0 && list_unnamed_temporary(written.fd, folder_fd, kTemporaryPrefix, &written.temporary) != 0) {
            failure.error = errno;
            return failure;
        }
        if ((written.mode != mode && fchmodat(folder_fd, written.temporary.c_str(), mode, 0) != 0) ||
            renameat(folder_fd, written.temporary.c_str(), folder_fd, base.c_str()) != 0) {
            failure.error = errno;
            return failure;
        }
        forget_temporary(folder_fd, written.temporary);
        written.temporary.clear();
        return FileFailure{};
    }
    failure.error = EEXIST;
    return failure;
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
    std::vector<NameCheck> checks;
    result.failure = check_names(outputs, source, registry, &checks, &replaced);
    if (result.failure.kind != Failure::none) return;
    // Replaced only by outputs that hold all it holds.
    const bool may_replace = source.read_whole && !source.leaves_out;
    const std::string kept_because = source.leaves_out ? detail_words::kPickLeavesOut : source.incomplete;
    const bool keep_source = replaced < outputs.size() && !may_replace;
    std::vector<std::string> names;
    for (const ImageOutput &output : outputs) names.push_back(output.name);
    const OutputFolder folder(folder_of(outputs.front().name));
    // The folder's identity, by which the run knows the names it holds (for the earlier outputs): from
    // its descriptor where a file there is to be replaced (which needs the folder open), else by its
    // path.
    struct stat folder_file;
    bool folder_known = false;
    if (std::any_of(checks.begin(), checks.end(), [](const NameCheck &check) { return check.seen.exists; }) &&
        !source.dry_run) {
        int error = 0;
        const int folder_fd = folder.fd(&error);
        folder_known = folder_fd >= 0 && fstat(folder_fd, &folder_file) == 0;
    } else {
        folder_known = stat(folder.path().c_str(), &folder_file) == 0;
    }
    if (source.dry_run) {
        for (const ImageOutput &output : outputs) {
            reporter.status(Step::would_write, output.percent, output.name);
            result.outputs.push_back({output.name, -1, !output.companion});
        }
        if (keep_source) {
            result.failure = failure_of(Failure::source_kept, outputs[replaced].name);
            result.failure.detail = kept_because;
        } else if (source.read_whole && !source.stem.empty()) {
            clear_earlier_outputs(names, source, nullptr, folder_known ? &folder_file : nullptr, registry, reporter,
                                  result.removed);
        }
        return;
    }
    // The first time the run writes into the folder, what ended processes left there goes.
    if (folder_known) registry.clear_abandoned_temporaries(folder.path(), folder_file, kTemporaryPrefix);

    auto images = std::make_shared<FileImages>();
    FileImages &work = *images;
    work.context = WriteContext{source.screen, source.options, registry.new_file_mode(), &folder, source.source,
                                &registry, &work.unnamed, source.keep_times};
    if (registry.named_temporaries_only()) work.unnamed.store(false);
    work.outputs = std::move(outputs);
    work.checks = std::move(checks);
    const size_t count = work.outputs.size();
    work.written.resize(count);
    work.stages.assign(count, Stage::waiting);
    size_t helpers = 0;
    if (executor != nullptr && count > 1) helpers = std::min<size_t>(executor->helpers(), count - 1);
    // Each writer may have one image in hand and one waiting for its turn.
    work.ahead = 2 * (helpers + 1);
    HelpersStop stop_helpers(work);
    // A helper that cannot be queued (no memory) leaves the images to fewer threads.
    for (size_t k = 0; k < helpers; ++k) {
        try {
            executor->run([images] { help_write_images(images); });
        } catch (...) {
            break;
        }
    }

    // Puts the temporary of image k in place (put_in_place), and notes it for the rest of the run.
    auto commit = [&](size_t k) {
        const ImageOutput &output = work.outputs[k];
        WrittenImage &written = work.written[k];
        OutputCheck verdict = OutputCheck::free_to_write;
        const FileFailure failure = put_in_place(output, work.checks[k], written, source, folder, registry, &verdict);
        if (failure.kind != Failure::none) {
            drop_temporary(written, folder);
            return failure;
        }
        if (written.fd >= 0) {
            close_unnamed_temporary(written.fd);
            written.fd = -1;
        }
        registry.record(output.name, source.source, written.file, folder_known ? &folder_file : nullptr);
        if (verdict == OutputCheck::replaces_unmarked && result.note.empty() &&
            registry.first_unmarked_replacement(folder_of(output.name)))
            result.note = "replaced " + output.name + ", whose source is unknown: the file system of " +
                          folder_of(output.name) +
                          " keeps no marks (user extended attributes), so outputs of GIFs of the same name cannot be "
                          "told apart there";
        reporter.status(Step::written, output.percent, output.name);
        if (!output.companion) ++result.written;
        result.outputs.push_back({output.name, written.bytes, !output.companion});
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
    bool deferred = false;  // the output that replaces the source waits, to be put in place last
    bool stop = false;      // no later output may appear
    bool placed = false;    // the output before is in place (or deferred)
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
            drop_temporary(written, folder);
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
            deferred = true;
            placed = true;
        } else {
            const FileFailure failure = commit(turn);  // in place, or dropped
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
    if (deferred) {
        if (result.failure.kind == Failure::none && may_replace) {
            result.failure = commit(replaced);
            result.source_replaced = result.failure.kind == Failure::none;
        } else {
            drop_temporary(work.written[replaced], folder);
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
        clear_earlier_outputs(names, source, &folder, folder_known ? &folder_file : nullptr, registry, reporter,
                              result.removed);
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

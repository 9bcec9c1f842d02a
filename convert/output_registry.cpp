#include "output_registry.h"

#include "wording.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using FileKey = OutputRegistry::FileKey;

FileKey output_key_of(const struct stat &info) {
    return FileKey{info.st_dev, info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}
// A source is known by its device and inode alone: its change time moves when it goes to the trash.
FileKey key_of(const struct stat &info) { return FileKey{info.st_dev, info.st_ino, 0, 0}; }

}  // namespace

bool holds_gif(const std::string &name) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    char signature[3];
    struct stat info;
    const bool gif = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && read(fd, signature, 3) == 3 &&
                     std::memcmp(signature, "GIF", 3) == 0;
    close(fd);
    return gif;
}

namespace {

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

// The clock the kernel stamps files with: a file changed after this moment never carries an earlier
// time, as it could against the finer clock.
timespec coarse_now() {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace

size_t OutputRegistry::FileKeyHash::operator()(const FileKey &key) const {
    return std::hash<unsigned long long>()(static_cast<unsigned long long>(key.inode) * 1000003u ^
                                           static_cast<unsigned long long>(key.device));
}

// The program never changes its mask, so it is read once for the run.
OutputRegistry::OutputRegistry() : m_new_file_mode(0666 & ~process_umask()), m_run_start(coarse_now()) {}

SourceIdentity source_identity(const std::string &path, const struct stat &file) {
    SourceIdentity source{path, path, file};
    if (char *resolved = realpath(path.c_str(), nullptr)) {
        source.absolute = resolved;
        std::free(resolved);
    }
    return source;
}

namespace {

const char kSourceAttribute[] = "user.vantorel.source";

// The source path an output was marked with, or empty when it has no mark; *unsupported: its file
// system keeps no user extended attributes at all.
std::string marked_source(const std::string &name, bool *unsupported) {
    char value[4096 + 64];
    const ssize_t length = lgetxattr(name.c_str(), kSourceAttribute, value, sizeof value - 1);
    *unsupported = length < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP);
    if (length <= 0) return "";
    value[length] = '\0';
    // "DEVICE INODE PATH"
    const char *path = std::strchr(value, ' ');
    if (path != nullptr) path = std::strchr(path + 1, ' ');
    return path != nullptr ? std::string(path + 1) : std::string();
}

}  // namespace

OutputMark read_output_mark(const std::string &name) {
    OutputMark mark;
    bool unsupported = false;
    mark.source = marked_source(name, &unsupported);
    mark.marked = !mark.source.empty();
    return mark;
}

void OutputRegistry::mark(int fd, const SourceIdentity &source) {
    const std::string value = std::to_string(static_cast<unsigned long long>(source.file.st_dev)) + " " +
                              std::to_string(static_cast<unsigned long long>(source.file.st_ino)) + " " +
                              source.absolute;
    if (fsetxattr(fd, kSourceAttribute, value.data(), value.size(), 0) == 0) return;
    // Unsupported: no mark, and from now on the file system's outputs are judged without marks.
    struct stat info;
    if ((errno == ENOTSUP || errno == EOPNOTSUPP) && fstat(fd, &info) == 0) note_unmarked_device(info.st_dev);
}

void OutputRegistry::note_unmarked_device(dev_t device) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (std::find(m_unmarked_devices.begin(), m_unmarked_devices.end(), device) == m_unmarked_devices.end())
        m_unmarked_devices.push_back(device);
}

bool OutputRegistry::first_unmarked_replacement(const std::string &folder) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_noted_folders.insert(folder).second;
}

OutputCheck OutputRegistry::check(const std::string &name, const SourceIdentity &source, mode_t *mode,
                                  std::string *reason) {
    *mode = m_new_file_mode;
    struct stat existing;
    if (lstat(name.c_str(), &existing) != 0) return OutputCheck::free_to_write;
    if (key_of(existing) == key_of(source.file)) {
        // A GIF stored under its own output's name is replaced by that output, but only as it was read:
        // rewritten in place since (the same inode), it holds another picture, which nothing else keeps.
        // Its size and modification time say so, and its change time, which no writer can set back.
        if (existing.st_size != source.file.st_size || existing.st_mtim.tv_sec != source.file.st_mtim.tv_sec ||
            existing.st_mtim.tv_nsec != source.file.st_mtim.tv_nsec ||
            existing.st_ctim.tv_sec != source.file.st_ctim.tv_sec ||
            existing.st_ctim.tv_nsec != source.file.st_ctim.tv_nsec) {
            *reason = detail_words::kChangedInConversion;
            return OutputCheck::refused;
        }
        *mode = existing.st_mode & 07777;
        return OutputCheck::replaces_source;
    }
    if (S_ISDIR(existing.st_mode)) {  // a rename cannot replace it
        *reason = detail_words::kFolder;
        return OutputCheck::refused;
    }
    bool ours = false;  // an output this run wrote from this source
    bool unmarked_device = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_source_of_output.find(output_key_of(existing));
        if (found != m_source_of_output.end()) {
            const auto &writer = m_sources[found->second];
            if (!(writer.first == key_of(source.file))) {
                *reason = fill(detail_words::kWrittenInRun, {writer.second});
                return OutputCheck::refused;
            }
            ours = true;
        }
        unmarked_device = std::find(m_unmarked_devices.begin(), m_unmarked_devices.end(), existing.st_dev) !=
                          m_unmarked_devices.end();
    }
    // Another process, or an earlier run, wrote it from a source of another name: that source's image
    // would be lost (it may be gone to the trash since). The same name re-made (a GIF edited and
    // saved anew) may replace its outputs.
    bool unsupported = false;
    const std::string marked = marked_source(name, &unsupported);
    if (!marked.empty() && marked != source.absolute) {
        *reason = fill(detail_words::kWrittenFrom, {marked});
        return OutputCheck::refused;
    }
    if (unsupported) note_unmarked_device(existing.st_dev);
    // Where the file system keeps no marks, an output of another source cannot be told from any other
    // file. One that appeared after this run began (its inode changed since: a rename or a write) and
    // is not this run's own was written by another program meanwhile, most likely another run on a
    // GIF of the same name: it stays. An older one is replaced, and the caller says that it could not
    // tell whose it was.
    const bool unknown = !ours && marked.empty() && (unsupported || unmarked_device);
    if (unknown && (existing.st_ctim.tv_sec > m_run_start.tv_sec ||
                    (existing.st_ctim.tv_sec == m_run_start.tv_sec && existing.st_ctim.tv_nsec >= m_run_start.tv_nsec))) {
        *reason = detail_words::kWrittenByAnother;
        return OutputCheck::refused;
    }
    if (holds_gif(name)) {
        *reason = detail_words::kGifFile;
        return OutputCheck::refused;
    }
    if (S_ISREG(existing.st_mode)) {
        // A file the user has made read-only stays as it is, also for a user (root) whom the system
        // would let write it.
        if (access(name.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0) {
            *reason = detail_words::kReadOnly;
            return OutputCheck::refused;
        }
        *mode = existing.st_mode & 07777;
    }
    return unknown ? OutputCheck::replaces_unmarked : OutputCheck::free_to_write;
}

void OutputRegistry::record(const std::string &name, const SourceIdentity &source) {
    struct stat written;
    if (stat(name.c_str(), &written) != 0) return;
    std::lock_guard<std::mutex> hold(m_lock);
    const FileKey source_key = key_of(source.file);
    auto found = m_source_index.find(source_key);
    if (found == m_source_index.end()) {
        found = m_source_index.emplace(source_key, m_sources.size()).first;
        m_sources.emplace_back(source_key, source.path);
    }
    m_source_of_output[output_key_of(written)] = found->second;
}

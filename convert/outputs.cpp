#include "outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

// A file: its device and inode, and for an output also the time its inode last changed (the rename
// that put it in place), so that an inode freed and used again for another file is not taken for it.
struct FileKey {
    dev_t device;
    ino_t inode;
    time_t changed_seconds;
    long changed_nanoseconds;
    bool operator==(const FileKey &other) const {
        return device == other.device && inode == other.inode && changed_seconds == other.changed_seconds &&
               changed_nanoseconds == other.changed_nanoseconds;
    }
};

struct FileKeyHash {
    size_t operator()(const FileKey &key) const {
        return std::hash<unsigned long long>()(static_cast<unsigned long long>(key.inode) * 1000003u ^
                                               static_cast<unsigned long long>(key.device));
    }
};

FileKey output_key_of(const struct stat &info) {
    return FileKey{info.st_dev, info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}
// A source is known by its device and inode alone: its change time moves when it goes to the trash.
FileKey key_of(const struct stat &info) { return FileKey{info.st_dev, info.st_ino, 0, 0}; }

// The outputs written in this run: the file each became, and the source it came from.
struct WrittenOutputs {
    std::mutex lock;
    std::unordered_map<FileKey, size_t, FileKeyHash> source_of_output;  // index into sources
    std::unordered_map<FileKey, size_t, FileKeyHash> source_index;
    std::vector<std::pair<FileKey, std::string>> sources;  // each source once: its file and path
};

WrittenOutputs &written_outputs() {
    static WrittenOutputs outputs;
    return outputs;
}

// True when the file at name starts with the GIF signature.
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

}  // namespace

FILE *open_source(const char *path, struct stat *info, int *error) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        *error = S_ISDIR(info->st_mode) ? EISDIR : kNotRegularFile;
        close(fd);
        return nullptr;
    }
    // Reading a regular file never waits anyway; the stream reads in the ordinary way.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE *stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        *error = errno;
        close(fd);
    }
    return stream;
}

std::string open_failure_reason(int error) {
    if (error == kNotRegularFile) return "is not a regular file";
    return std::generic_category().message(error);
}

OutputCheck check_output(const std::string &name, const struct stat &source, mode_t new_mode, mode_t *mode,
                         std::string *reason, int *error) {
    *mode = new_mode;
    struct stat existing;
    if (lstat(name.c_str(), &existing) != 0) return OutputCheck::free_to_write;
    if (key_of(existing) == key_of(source)) {
        // A GIF stored under its own output's name is replaced by that output.
        *mode = existing.st_mode & 07777;
        return OutputCheck::free_to_write;
    }
    {
        WrittenOutputs &outputs = written_outputs();
        std::lock_guard<std::mutex> hold(outputs.lock);
        const auto found = outputs.source_of_output.find(output_key_of(existing));
        if (found != outputs.source_of_output.end()) {
            const auto &writer = outputs.sources[found->second];
            if (!(writer.first == key_of(source))) {
                *reason = "written from " + writer.second + " in this run";
                return OutputCheck::refused;
            }
        }
    }
    if (holds_gif(name)) {
        *reason = "refusing to replace a GIF file";
        return OutputCheck::refused;
    }
    if (S_ISREG(existing.st_mode)) {
        // A file the user has made read-only stays as it is, also for a user (root) whom the system
        // would let write it.
        if (access(name.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0) {
            *error = EACCES;
            return OutputCheck::not_writable;
        }
        *mode = existing.st_mode & 07777;
    }
    return OutputCheck::free_to_write;
}

void record_output(const std::string &name, const struct stat &source, const std::string &source_path) {
    struct stat written;
    if (stat(name.c_str(), &written) != 0) return;
    WrittenOutputs &outputs = written_outputs();
    std::lock_guard<std::mutex> hold(outputs.lock);
    const FileKey source_key = key_of(source);
    auto found = outputs.source_index.find(source_key);
    if (found == outputs.source_index.end()) {
        found = outputs.source_index.emplace(source_key, outputs.sources.size()).first;
        outputs.sources.emplace_back(source_key, source_path);
    }
    outputs.source_of_output[output_key_of(written)] = found->second;
}

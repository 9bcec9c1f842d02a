// What the driver checks before it replaces an output: an output never replaces a GIF file other than
// its own source, a file that this run wrote from another source, or a file the user may not write.
// Outputs keep the permission bits of the file they replace.
//
// The run's record of what it wrote is an OutputRegistry, made by whoever runs the conversions (the
// headless tool for its run, the window's worker for the program's) and passed to every conversion.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

enum class OutputCheck {
    free_to_write,  // *mode holds the permission bits for the new file
    refused,        // *reason tells why; the image gets no output
    not_writable,   // *error holds the errno value; like an output that cannot be created
};

class OutputRegistry {
public:
    OutputRegistry();
    OutputRegistry(const OutputRegistry &) = delete;
    OutputRegistry &operator=(const OutputRegistry &) = delete;

    // What fopen(name, "wb") would give a new file: 0666 less the process's mask, read once per run.
    mode_t new_file_mode() const { return m_new_file_mode; }

    // Decides whether name may receive the output of source (its stat record).
    OutputCheck check(const std::string &name, const struct stat &source, mode_t *mode, std::string *reason,
                      int *error);
    // Notes that name now holds an output of source (at source_path), for the rest of the run.
    void record(const std::string &name, const struct stat &source, const std::string &source_path);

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
        size_t operator()(const FileKey &key) const;
    };

private:
    const mode_t m_new_file_mode;
    std::mutex m_lock;  // guards the three below; outputs of one run may be committed on several threads
    std::unordered_map<FileKey, size_t, FileKeyHash> m_source_of_output;  // index into m_sources
    std::unordered_map<FileKey, size_t, FileKeyHash> m_source_index;
    std::vector<std::pair<FileKey, std::string>> m_sources;  // each source once: its file and path
};

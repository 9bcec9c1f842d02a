// What the driver checks before it replaces an output: an output never replaces a GIF file other than
// its own source, a file that this run wrote from another source, or a file the user may not write.
// Outputs keep the permission bits of the file they replace.
//
// The run's record of what it wrote is an OutputRegistry, made by whoever runs the conversions (the
// headless tool for its run, the window's worker for the program's) and passed to every conversion.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

enum class OutputCheck {
    free_to_write,    // *mode holds the permission bits for the new file
    replaces_source,  // the name is the source's own (a GIF stored under its output's name), unchanged
                      // since it was read; *mode holds the source's bits
    refused,          // *reason tells why: the file gets no output
    replaces_unmarked,  // free to write, but the file there carries no source mark on a file system that
                        // keeps none: whether it is another source's output cannot be told
};

// The source of a file's outputs: its path as given, its absolute path and its stat record.
struct SourceIdentity {
    std::string path;
    std::string absolute;  // the path resolved; the path as given when it cannot be resolved
    struct stat file;
};
SourceIdentity source_identity(const std::string &path, const struct stat &file);

// The source path in the mark of the file at name (empty when it has none), and whether it has one.
struct OutputMark {
    bool marked = false;
    std::string source;  // the source's absolute path
};
OutputMark read_output_mark(const std::string &name);
// True when the file at name is a regular file that starts with the GIF signature.
bool holds_gif(const std::string &name);

class OutputRegistry {
public:
    OutputRegistry();
    OutputRegistry(const OutputRegistry &) = delete;
    OutputRegistry &operator=(const OutputRegistry &) = delete;

    // What fopen(name, "wb") would give a new file: 0666 less the process's mask, read once per run.
    mode_t new_file_mode() const { return m_new_file_mode; }

    // Marks fd, a new output's file, with the source it is written from, in an extended attribute
    // that other processes see (user.vantorel.source: device, inode and absolute path). On a file
    // system that keeps no user extended attributes there is no mark, and the registry remembers that
    // file system for check().
    void mark(int fd, const SourceIdentity &source);

    // Decides whether name may receive the output of source: not when it holds an output that this run
    // wrote from another source, or that any run marked as written from another source path, nor when
    // it holds a GIF other than the source (or the source itself changed since it was read), a file
    // the user may not write, or a folder. On a file system that keeps no marks, not when it holds a
    // file that another program made or changed after this run began.
    OutputCheck check(const std::string &name, const SourceIdentity &source, mode_t *mode, std::string *reason);
    // True the first time in this run that an output replaced a file of unknown source in folder
    // (replaces_unmarked), so that this is said once per folder.
    bool first_unmarked_replacement(const std::string &folder);
    // Notes that name now holds an output of source, for the rest of the run.
    void record(const std::string &name, const SourceIdentity &source);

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
    void note_unmarked_device(dev_t device);

    const mode_t m_new_file_mode;
    const timespec m_run_start;  // by the clock files are stamped with
    std::mutex m_lock;  // guards the five below; outputs of one run may be committed on several threads
    std::unordered_map<FileKey, size_t, FileKeyHash> m_source_of_output;  // index into m_sources
    std::unordered_map<FileKey, size_t, FileKeyHash> m_source_index;
    std::vector<std::pair<FileKey, std::string>> m_sources;  // each source once: its file and path
    std::vector<dev_t> m_unmarked_devices;   // file systems that keep no marks (a handful at most)
    std::unordered_set<std::string> m_noted_folders;  // folders where replaces_unmarked has been said
};

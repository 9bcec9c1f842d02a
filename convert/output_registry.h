// What the driver checks before it replaces an output: an output never replaces a GIF file other than
// its own source, a file that this run wrote from another source, or a file the user may not write.
// Outputs keep the permission bits of the file they replace.
//
// The run's record of what it wrote is an OutputRegistry, made by whoever runs the conversions (the
// headless tool for its run, the window's worker for the program's) and passed to every conversion.
// It holds all that the run knows beyond one file: the outputs and their sources, the file systems
// that keep no marks, the folders whose abandoned temporaries it has removed.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

enum class OutputCheck {
    free_to_write,    // *mode holds the permission bits for the new file
    replaces_source,  // the name is the source's own (a GIF stored under its output's name), unchanged
                      // since it was read; *mode holds the source's bits
    refused,          // *reason tells why: the file gets no output
    replaces_unmarked,  // free to write, but the file there carries no source mark on a file system that
                        // keeps none: whether it is another source's output cannot be told
};

// The source of a file's outputs: its path as given, its absolute path, its stat record and birth.
struct SourceIdentity {
    std::string path;
    std::string absolute;  // the path resolved; the path as given when it cannot be resolved
    struct stat file;
    timespec birth{};      // when the file was made; zero where its file system does not say
};
// absolute: the file's absolute path when the caller knows it already (open_source), else empty.
SourceIdentity source_identity(const std::string &path, const struct stat &file, const timespec &birth = {},
                               const std::string &absolute = "");

// The mark of an output: the extended attribute user.vantorel.source, and in its second form also
// user.vantorel.output. The first form named the source alone, "DEVICE INODE PATH". The second says
// its version, the source's file and the run that wrote the output (the path last, as it may hold
// blanks), and its second attribute what proves that a file is the very output written and untouched
// since:
//   user.vantorel.source   v2 DEVICE INODE BIRTH WRITER PATH
//                          v2 2049 1835012 1704318000.123456789 513bd3c0-4026531836-12345-987654/1 /home/me/x.gif
//   user.vantorel.output   DEVICE INODE SIZE DIGEST
//                          2049 1835020 245 9f86d081884c7d659a2feaa0c55ad015
// BIRTH is the source's ("-" where its file system keeps none); WRITER the process that wrote the
// output (as its temporaries name it) and the run in that process ("-" where it cannot be told). The
// output's DEVICE and INODE are its own file's, which a copy does not share; SIZE and DIGEST its bytes
// (DIGEST: the first 128 bits of their SHA-256). The first attribute is the same for every output of
// a source in a run, so a file system that shares equal attribute blocks keeps it once; the second is
// short enough to stay inside the inode of most file systems.
struct OutputMark {
    int version = 0;       // 0: no mark; 1 or 2: the forms above; -1: a form this program does not know
    dev_t source_device = 0;
    ino_t source_inode = 0;
    std::string source;    // the source's absolute path
    // Version 2 only:
    timespec source_birth{};  // zero: not known
    std::string writer;       // "TAG/RUN", or "-"
    bool has_facts = false;   // the output's own facts below were read (read_output_facts)
    dev_t device = 0;         // the output's own file
    ino_t inode = 0;
    int64_t size = 0;         // bytes
    std::string digest;       // 32 hexadecimal digits
};
// The mark of the file at name (its first attribute); *unsupported (when given): its file system
// keeps no user extended attributes at all.
OutputMark read_output_mark(const std::string &name, bool *unsupported = nullptr);
// Reads the output's own facts of a mark of the second form into *mark; false when it has none.
bool read_output_facts(const std::string &name, OutputMark *mark);
// The DIGEST of a mark, of bytes digested whole (Sha256::hex()).
std::string mark_digest(const std::string &sha256);
// True when the file at name is a regular file that starts with the GIF signature.
bool holds_gif(const std::string &name);

// True when mark says that the file at name (file: its stat record) is the output of a source other
// than source, one that may still need it: the mark names another path, not source's own file (the
// same device, inode and birth: a source moved or renamed, its folder moved), and the file is the
// very file the mark was written on (a copy proves nothing), or, for a mark of the first form, which
// cannot tell, its source still exists where the mark says (a.gif beside a.GIF).
bool names_another_source(OutputMark &mark, const std::string &name, const struct stat &file,
                          const SourceIdentity &source);
// True when the mark names source's own file: its device and inode, and its birth where both know it.
bool names_source_file(const OutputMark &mark, const SourceIdentity &source);

class OutputRegistry {
public:
    OutputRegistry();
    ~OutputRegistry();
    OutputRegistry(const OutputRegistry &) = delete;
    OutputRegistry &operator=(const OutputRegistry &) = delete;

    // What fopen(name, "wb") would give a new file: 0666 less the process's mask, read once per run.
    mode_t new_file_mode() const { return m_new_file_mode; }

    // Marks fd, a new output's file once its bytes are written (output: its stat record; size and
    // digest: what was written, digest as Sha256::hex() gives it), with the source it is written from
    // and this run, in extended attributes that other processes see (OutputMark's second form). On a
    // file system that keeps no user extended attributes there is no mark, and the registry remembers
    // that file system for check().
    void mark(int fd, const SourceIdentity &source, const struct stat &output, int64_t size, const std::string &digest);
    // True when the run that wrote the output file, marked so, lets it count as an earlier output in
    // this run: this run wrote it, or it was in place before this run began (its inode last changed
    // before) and the run that wrote it has ended. The output of a run still going is that run's.
    bool earlier_than_this_run(const OutputMark &mark, const struct stat &file) const;

    // Decides whether name may receive the output of source: not when it holds an output that this run
    // wrote from another source, or that any run marked as written from another source (see
    // names_another_source), nor when it holds a GIF other than the
    // source (or the source itself changed since it was read), a file the user may not write, or a
    // folder. On a file system that keeps no marks, not when it holds a file that another program
    // made or changed after this run began. *seen (when given) receives what stood at name (its lstat
    // record), or nothing, so that a later look can tell whether it is still the file judged.
    struct Seen {
        bool exists = false;
        struct stat file {};
    };
    OutputCheck check(const std::string &name, const SourceIdentity &source, mode_t *mode, std::string *reason,
                      Seen *seen = nullptr);
    // True the first time in this run that an output replaced a file of unknown source in folder
    // (replaces_unmarked), so that this is said once per folder.
    bool first_unmarked_replacement(const std::string &folder);
    // Notes that name now holds an output of source, for the rest of the run: written is the output's
    // stat record once its bytes were written (the time of its last write is in it), folder its
    // folder's (null: not known), in which this run then knows the name (may_hold_earlier).
    void record(const std::string &name, const SourceIdentity &source, const struct stat &written,
                const struct stat *folder);
    // The same, with the output looked at now.
    void record(const std::string &name, const SourceIdentity &source);

    // Whether the name base (no '/') in the folder at path folder (folder_file: its stat record) may
    // hold an output of an earlier conversion: true when it stood there when this run first looked at
    // the folder, or this run has put an output there since. An earlier output was in place before
    // this run began or was written by this run (earlier_than_this_run), so a false answer needs no
    // look at the name. Each folder is listed once per run; one of more than kListedNamesMost names is
    // not kept, and every name may stand there.
    bool may_hold_earlier(const std::string &folder, const struct stat &folder_file, const std::string &base) const;
    static constexpr size_t kListedNamesMost = size_t(1) << 16;

    // The first time in this run that outputs are written into the folder at path folder (folder_file:
    // its stat record), removes there the temporaries of prefix that an ended process left
    // (temporaries.h); later calls for the same folder do nothing. A handful of folders is usual; past a
    // few thousand the run forgets them, and a folder may be looked at a second time.
    void clear_abandoned_temporaries(const std::string &folder, const struct stat &folder_file,
                                     const std::string &prefix);

    // A test's seam: called with each output's name as it is about to be put in place, its name checked
    // (a replacement's under its folder's lock; a test of two processes that meet in one folder waits
    // there). Set before the run's first conversion; unset, nothing is called.
    void set_before_commit(std::function<void(const std::string &output)> hook) { m_before_commit = std::move(hook); }
    void before_commit(const std::string &output) const {
        if (m_before_commit) m_before_commit(output);
    }

    // A test's seam: every output of the run is made in a named temporary, as on a file system that
    // makes no unnamed files. Set before the run's first conversion.
    void set_named_temporaries_only() { m_named_temporaries_only = true; }
    bool named_temporaries_only() const { return m_named_temporaries_only; }

    // A file: its device and inode, and for an output also the time its bytes were last written (before
    // it was marked and put in place, which change neither), so that an inode freed and used again for
    // another file, or the file rewritten since, is not taken for it.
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
    // True when the run of a mark's WRITER has ended, or cannot be seen from here.
    bool writer_has_ended(const std::string &writer) const;

    const mode_t m_new_file_mode;
    const timespec m_run_start;  // by the clock files are stamped with
    const uint64_t m_run;        // this run's number in the process
    const std::string m_writer;  // the WRITER of this run's marks
    mutable std::mutex m_lock;  // guards the seven below; outputs of one run may be committed on several threads
    std::unordered_map<FileKey, size_t, FileKeyHash> m_source_of_output;  // index into m_sources
    std::unordered_map<FileKey, size_t, FileKeyHash> m_source_index;
    std::vector<std::pair<FileKey, std::string>> m_sources;  // each source once: its file and path
    std::vector<dev_t> m_unmarked_devices;   // file systems that keep no marks (a handful at most)
    // The names of each output folder looked at (by its device and inode): what stood there at the
    // first look, and the outputs this run has put there since. whole: false once the names passed
    // kListedNamesMost (any name may then stand there). Guarded by m_lock, listed without it.
    struct FolderNames {
        bool listed = false;
        bool whole = true;
        std::unordered_set<std::string> names;
    };
    mutable std::unordered_map<FileKey, FolderNames, FileKeyHash> m_folder_names;
    std::unordered_set<std::string> m_noted_folders;  // folders where replaces_unmarked has been said
    mutable std::unordered_set<std::string> m_ended_writers;  // WRITERs of marks whose runs have ended
    std::mutex m_swept_lock;  // guards m_swept alone
    std::set<std::pair<dev_t, ino_t>> m_swept;  // folders whose abandoned temporaries are removed
    std::function<void(const std::string &)> m_before_commit;
    bool m_named_temporaries_only = false;
};

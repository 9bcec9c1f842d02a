// The folders of --watch: the GIF files already in them, then each GIF file that arrives, once it is
// complete, told through inotify.
//
// A file is complete when it is closed after writing (IN_CLOSE_WRITE) or moved in (IN_MOVED_TO, as a
// browser or a camera's program renames its finished download), and when no process still has it
// open for writing (a read lease can be had on it); one still being written is told when it is closed.
// A GIF file is one of the walk's (gif_tree.h): a regular file, or a link to one, whose name ends in
// ".gif" in any letter case, so the converter's own outputs (PNG files) and temporaries
// (".vantorel-...") are never taken. With sub-folders, a folder made or moved into a watched tree is
// watched too and its GIF files are told; a folder renamed within the tree is followed without its
// files being told again. The trash (where -d moves sources: the home trash and any ".Trash" or
// ".Trash-UID" folder) and the folders given as excluded (the output folder) are never watched.
#pragma once

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct WatchCalls {
    // A complete GIF file: its path, the root it was found under and its path below that root.
    std::function<void(const std::string &path, size_t root, const std::string &below)> file;
    // A folder of a tree that cannot be watched, with the errno value; the others are watched.
    std::function<void(const std::string &folder, int error)> failed;
    // A root that was removed or moved away; it is not watched any more.
    std::function<void(size_t root)> gone;
    // The system dropped events (too many at once): files may have arrived unseen.
    std::function<void()> overflowed;
};

class FolderWatch {
public:
    // sub_folders: the whole tree of each root, else the root's own files. excluded: folders that are
    // never watched (the trash is added to them).
    FolderWatch(bool sub_folders, const std::vector<std::string> &excluded);
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Starts watching root (with sub-folders, its tree). 0, or the errno value when root itself cannot
    // be watched. Nothing is told yet.
    int add_root(const std::string &root);
    // From now on tells calls: first the sub-folders that could not be watched, then the GIF files
    // already in the watched folders, root after root, in path order.
    void tell_existing(WatchCalls calls);
    // Tells the files that arrive, until no root is watched any more (or for ever). false with
    // *error when the events could not be read.
    bool run(int *error);

    // The text of an errno of add_root, with what the limits of inotify are called.
    static std::string error_text(int error);

private:
    struct Folder {
        std::string path;  // as it is named below its root
        size_t root;
        std::string below;  // its path below the root, with '/' at its end ("" for the root)
    };
    bool excluded(const std::string &path) const;
    // True when path was told already as it is now (a second event of one arrival, or a file found
    // both by the look at a folder and by the event of its closing); else remembers it so.
    bool told_as_it_is(const std::string &path, const struct stat &info);
    // Watches folder and, with sub-folders, the folders below it; false when folder itself could not be.
    bool watch_tree(const std::string &path, size_t root, const std::string &below, int *error);
    void tell_files(const std::string &path, size_t root, const std::string &below);
    void candidate(const Folder &folder, const std::string &name);
    void forget_tree(const std::string &path);
    void rename_tree(const std::string &from, const std::string &to, size_t root, const std::string &below);
    void handle(const struct inotify_event &event, std::map<uint32_t, std::string> &moved_away);

    const bool m_sub_folders;
    WatchCalls m_calls;
    std::vector<std::pair<std::string, int>> m_unwatched;  // sub-folders not watched before calls were given
    int m_fd = -1;
    std::vector<std::string> m_roots;
    std::vector<bool> m_root_watched;
    std::map<int, Folder> m_folders;  // by watch descriptor
    std::set<std::string> m_excluded;  // absolute paths, made or not yet
    // The latest files told, with what they were then (a bounded memory: a late second event comes
    // soon after the first).
    struct Told {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified, changed;
    };
    std::map<std::string, Told> m_told;
    std::deque<std::string> m_told_order;
};

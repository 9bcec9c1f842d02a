/*
 * Follows folders through one inotify descriptor and tells the finished GIF files in them. The
 * order of use is add_root for the roots, then tell_existing, which sets the calls, then run;
 * events that queue up meanwhile wait for run. It reads them in blocks and gives them to handle,
 * which finds the folder by its watch descriptor in m_folders and either passes a name to
 * candidate or changes the set of watched folders. The look at existing files and the events both
 * ask told_as_it_is, so a file met both ways is not told twice.
 */
#include "watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "gif_tree.h"

namespace {

// IN_CREATE is there for new folders and links, IN_MOVED_FROM for folders that are renamed or
// leave; handle passes over both for ordinary files. IN_ONLYDIR makes the watch fail when the name
// is no folder.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_EXCL_UNLINK | IN_ONLYDIR;

constexpr size_t kToldKept = 4096;

bool starts_with(const std::string &text, const std::string &start) { return text.compare(0, start.size(), start) == 0; }

// The absolute path of a folder, whether it exists yet or not (its links resolved as far as it does).
std::string absolute_folder(const std::string &path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(without_trailing_slashes(path), error);
    return error ? std::string() : without_trailing_slashes(absolute.string());
}

// True while some process has the file open for writing: a read lease cannot be had then. Where no
// lease can be taken at all (another user's file, a file system without leases), the file counts as
// complete: its closing is told anyway, and the conversion sees what is there.
bool being_written(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool writing = false;
    // The lease only asks a question and is given back at once, so that a writer opening the file
    // next is not held up. EAGAIN is the answer for a file open for writing; other errors say
    // nothing of writers.
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        writing = errno == EAGAIN;
    close(fd);
    return writing;
}

// The sub-folders of folder (not links to folders), by name.
std::vector<std::string> sub_folders_of(const std::string &folder) {
    // The names are gathered and the folder closed before watch_tree descends, so a deep tree does
    // not hold one descriptor open a level. A folder that cannot be opened gives an empty list.
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.c_str()), closedir);
    if (dir == nullptr) return names;
    const int fd = dirfd(dir.get());
    while (const dirent *entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = entry->d_type;
        // Some file systems leave d_type unknown; without this look their sub-folders would be
        // missed.
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) type = DT_DIR;
        }
        if (type == DT_DIR) names.push_back(name);
    }
    return names;
}

}  // namespace

FolderWatch::FolderWatch(bool sub_folders, const std::vector<std::string> &excluded) : m_sub_folders(sub_folders) {
    std::vector<std::string> folders = excluded;
    // The home trash, where -d moves the sources: a GIF moved there has arrived nowhere.
    const char *data = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    if (data != nullptr && data[0] == '/')
        folders.push_back(std::string(data) + "/Trash");
    else if (home != nullptr && home[0] != '\0')
        folders.push_back(std::string(home) + "/.local/share/Trash");
    // By path: the trash is made only when -d first moves a file there.
    for (const std::string &folder : folders) {
        const std::string absolute = folder.empty() ? "" : absolute_folder(folder);
        if (!absolute.empty()) m_excluded.insert(absolute);
    }
}

FolderWatch::~FolderWatch() {
    if (m_fd >= 0) close(m_fd);
}

std::string FolderWatch::error_text(int error) {
    if (error == ENOSPC) return "the system's limit of watched folders is reached (fs.inotify.max_user_watches)";
    if (error == EMFILE)
        return std::generic_category().message(error) + " (or the system's limit of fs.inotify.max_user_instances)";
    return std::generic_category().message(error);
}

bool FolderWatch::excluded(const std::string &path) const {
    const std::string folder = without_trailing_slashes(path);
    const std::string name = folder.substr(folder.rfind('/') + 1);
    // The trash of a file system's top folder: .Trash/UID or .Trash-UID.
    if (name == ".Trash" || starts_with(name, ".Trash-")) return true;
    // Both sides go through absolute_folder, so a link or a relative path to an excluded folder
    // matches too. A path that cannot be resolved becomes empty, which is never in the set.
    return !m_excluded.empty() && m_excluded.count(absolute_folder(folder)) != 0;
}

bool FolderWatch::told_as_it_is(const std::string &path, const struct stat &info) {
    const Told now{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    const auto same_time = [](const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    const auto found = m_told.find(path);
    if (found != m_told.end()) {
        const Told &then = found->second;
        // The change time is compared too, so a file rewritten at the same size with its old
        // modification time put back is told again.
        if (then.device == now.device && then.inode == now.inode && then.size == now.size &&
            same_time(then.modified, now.modified) && same_time(then.changed, now.changed))
            return true;
        found->second = now;
        return false;
    }
    m_told.emplace(path, now);
    m_told_order.push_back(path);
    // m_told and m_told_order hold the same paths, so both lose the one entered first; an updated
    // entry keeps its place.
    if (m_told_order.size() > kToldKept) {
        m_told.erase(m_told_order.front());
        m_told_order.pop_front();
    }
    return false;
}

int FolderWatch::add_root(const std::string &root) {
    if (m_fd < 0) {
        m_fd = inotify_init1(IN_CLOEXEC);
        if (m_fd < 0) return errno;
    }
    struct stat info;
    if (stat(root.c_str(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    // The root is entered first because watch_tree records its index, and taken out again on
    // failure so that indexes and roots stay in step.
    m_roots.push_back(root);
    m_root_watched.push_back(true);
    int error = 0;
    if (!watch_tree(folder_prefix(root), m_roots.size() - 1, "", &error)) {
        m_roots.pop_back();
        m_root_watched.pop_back();
        return error;
    }
    return 0;
}

bool FolderWatch::watch_tree(const std::string &path, size_t root, const std::string &below, int *error) {
    // A root may be a link to a folder; a folder below it that is a link is never entered.
    const std::string folder = without_trailing_slashes(path);
    // The watch comes before the listing, so a sub-folder made in between is listed, announced by
    // an event, or both. Meeting it twice only rewrites its entry, as the same folder gives the
    // same descriptor.
    const int wd = inotify_add_watch(m_fd, folder.c_str(), kFolderEvents | (below.empty() ? 0 : IN_DONT_FOLLOW));
    if (wd < 0) {
        *error = errno;
        return false;
    }
    m_folders[wd] = Folder{path, root, below};
    if (!m_sub_folders) return true;
    for (const std::string &name : sub_folders_of(folder)) {
        const std::string sub = path + name + "/";
        struct stat info;
        if (lstat(sub.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || excluded(sub)) continue;
        int sub_error = 0;
        if (watch_tree(sub, root, below + name + "/", &sub_error)) continue;
        // Until tell_existing sets the calls, failures wait in m_unwatched.
        if (m_calls.failed)
            m_calls.failed(without_trailing_slashes(sub), sub_error);
        else
            m_unwatched.push_back({without_trailing_slashes(sub), sub_error});
    }
    return true;
}

void FolderWatch::tell_files(const std::string &path, size_t root, const std::string &below) {
    const FolderFilter enter = [this](const std::string &folder) { return !excluded(folder); };
    walk_gif_files(
        path,
        [&](const std::string &file) {
            struct stat info;
            // The order matters: a file still being written must not be remembered, or its closing
            // without a further change would look already told.
            if (stat(file.c_str(), &info) == 0 && !being_written(file) && !told_as_it_is(file, info))
                m_calls.file(file, root, below + file.substr(path.size()));
            return true;
        },
        [](const std::string &, int) {}, nullptr, m_sub_folders, enter);
}

// calls.file must be set, as it is called without a test; the other calls may be empty.
void FolderWatch::tell_existing(WatchCalls calls) {
    m_calls = std::move(calls);
    for (const auto &[folder, error] : m_unwatched)
        if (m_calls.failed) m_calls.failed(folder, error);
    m_unwatched.clear();
    for (size_t root = 0; root < m_roots.size(); ++root)
        if (m_root_watched[root]) tell_files(folder_prefix(m_roots[root]), root, "");
}

void FolderWatch::candidate(const Folder &folder, const std::string &name) {
    if (!has_gif_suffix(name)) return;
    const std::string path = folder.path + name;
    struct stat info;
    // A regular file, or a link to one.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || being_written(path) || told_as_it_is(path, info))
        return;
    m_calls.file(path, folder.root, folder.below + name);
}

void FolderWatch::forget_tree(const std::string &path) {
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (starts_with(it->second.path, path)) {
            // The system still sends IN_IGNORED for a removed watch; handle finds no entry for it
            // and drops it.
            inotify_rm_watch(m_fd, it->first);
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

// A watch stays with its folder through a rename, so only the names change. When /w/a/ becomes
// /w/b/ under the root /w/, the entry /w/a/x/ has the rest x/ and gets the path /w/b/x/ and the
// below b/x/.
void FolderWatch::rename_tree(const std::string &from, const std::string &to, size_t root, const std::string &below) {
    for (auto &[wd, folder] : m_folders) {
        if (!starts_with(folder.path, from)) continue;
        const std::string rest = folder.path.substr(from.size());
        folder.path = to + rest;
        folder.below = below + rest;
        folder.root = root;
    }
}

void FolderWatch::handle(const inotify_event &event, std::map<uint32_t, std::string> &moved_away) {
    // This event carries the descriptor -1, so it must be caught before the lookup.
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        if (m_calls.overflowed) m_calls.overflowed();
        return;
    }
    const auto found = m_folders.find(event.wd);
    if (found == m_folders.end()) return;
    // A copy, since forget_tree erases the entry while it still compares with the path passed to
    // it.
    const Folder folder = found->second;
    const bool is_root = folder.below.empty();
    // A root is given up at the first of these events, and m_root_watched keeps gone from being
    // told again. A sub-folder's move is left to its parent's events, and its entry goes when
    // IN_IGNORED says the watch has ended.
    if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
        if (is_root && m_root_watched[folder.root]) {
            m_root_watched[folder.root] = false;
            forget_tree(folder.path);
            if (m_calls.gone) m_calls.gone(folder.root);
        } else if ((event.mask & IN_IGNORED) != 0) {
            m_folders.erase(event.wd);
        }
        return;
    }
    if (event.len == 0) return;
    const std::string name = event.name;
    if ((event.mask & IN_ISDIR) == 0) {
        if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0) {
            candidate(folder, name);
        } else if ((event.mask & IN_CREATE) != 0) {
            // A link made to a GIF file: no writing comes, it is complete at once.
            struct stat info;
            if (lstat((folder.path + name).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) candidate(folder, name);
        }
        return;
    }
    if (!m_sub_folders) return;
    const std::string path = folder.path + name + "/";
    if ((event.mask & IN_MOVED_FROM) != 0) {
        // The matching move in carries the same cookie; run forgets the folders still left here
        // after the block.
        moved_away[event.cookie] = path;
        return;
    }
    if ((event.mask & (IN_CREATE | IN_MOVED_TO)) == 0) return;
    // Renamed within the watched trees: the same folders, under new names, and nothing new to tell.
    const auto renamed = moved_away.find(event.cookie);
    if ((event.mask & IN_MOVED_TO) != 0 && renamed != moved_away.end()) {
        rename_tree(renamed->second, path, folder.root, folder.below + name + "/");
        moved_away.erase(renamed);
        return;
    }
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || excluded(path)) return;
    int error = 0;
    if (!watch_tree(path, folder.root, folder.below + name + "/", &error)) {
        if (m_calls.failed) m_calls.failed(without_trailing_slashes(path), error);
        return;
    }
    // Files may have come into it before it was watched.
    tell_files(path, folder.root, folder.below + name + "/");
}

bool FolderWatch::run(int *error) {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        bool any_root = false;
        for (bool watched : m_root_watched) any_root = any_root || watched;
        // With no watch left the read would wait for ever.
        if (!any_root) return true;
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        std::map<uint32_t, std::string> moved_away;  // folders moved out, by cookie, until their move in
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            handle(*event, moved_away);
            // len counts the name with its padding, so the step lands on the next aligned header:
            // x.gif padded to 16 bytes makes 16 + 16 = 32.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
        // Moved out of every watched tree: no longer watched.
        for (const auto &[cookie, path] : moved_away) forget_tree(path);
    }
}

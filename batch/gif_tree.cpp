#include "gif_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Entry {
    std::string key;  // the name, with '/' after a folder's, so that sorting keys sorts whole paths
    bool folder;
};

// The GIF files and sub-folders of one folder, sorted. false (and error set) when the folder could not
// be opened or read to its end; what was read is still listed.
bool list_folder(const std::string &folder, std::vector<Entry> *entries, int *error, const std::atomic<bool> *stop) {
    // Closed however the listing ends (running out of memory throws).
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.c_str()), closedir);
    if (dir == nullptr) {
        *error = errno;
        return false;
    }
    const int fd = dirfd(dir.get());
    bool complete = true;
    while (stop == nullptr || !*stop) {
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                *error = errno;
                complete = false;
            }
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : 0;
        }
        if (type == DT_DIR) {
            entries->push_back({name + '/', true});
        } else if ((type == DT_REG || type == DT_LNK) && has_gif_suffix(name)) {
            // A link counts when it leads to a regular file; a link to a folder is never entered.
            struct stat info;
            if (type == DT_LNK && (fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))) continue;
            entries->push_back({name, false});
        }
    }
    std::sort(entries->begin(), entries->end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
    return complete;
}

// Depth-first in key order, which is path order. Each folder is closed before its sub-folders are
// opened, so a deep tree costs no open descriptors beyond one.
bool walk_folder(const std::string &folder, const std::string &prefix, const GifFileFound &on_file,
                 const FolderFailed &on_error, const std::atomic<bool> *stop, bool sub_folders,
                 const FolderFilter &enter) {
    std::vector<Entry> entries;
    int error = 0;
    if (!list_folder(folder, &entries, &error, stop)) on_error(folder, error);
    for (const Entry &entry : entries) {
        if (stop != nullptr && *stop) return false;
        const std::string path = prefix + entry.key;
        if (entry.folder) {
            const std::string sub_folder = path.substr(0, path.size() - 1);
            if (sub_folders && (!enter || enter(sub_folder)) &&
                !walk_folder(sub_folder, path, on_file, on_error, stop, true, enter))
                return false;
        } else if (!on_file(path)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool walk_gif_files(const std::string &root, const GifFileFound &on_file, const FolderFailed &on_error,
                    const std::atomic<bool> *stop, bool sub_folders, const FolderFilter &enter) {
    return walk_folder(root, folder_prefix(root), on_file, on_error, stop, sub_folders, enter) &&
           (stop == nullptr || !*stop);
}

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string tree_name(const std::string &folder) {
    const std::string path = without_trailing_slashes(folder);
    const std::string last = path.substr(path.rfind('/') + 1);
    if (last != "." && last != "..") return last;
    char *resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return last;
    const std::string real = resolved;
    std::free(resolved);
    return real.substr(real.rfind('/') + 1);
}

std::string folder_prefix(const std::string &root) {
    return !root.empty() && root.back() == '/' ? root : root + '/';
}

bool has_gif_suffix(const std::string &name) {
    if (name.size() < 4) return false;
    const char *tail = name.c_str() + name.size() - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 'g' && (tail[2] | 0x20) == 'i' && (tail[3] | 0x20) == 'f';
}

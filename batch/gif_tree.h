// The GIF files of a folder tree, for the window program's arrivals and the headless tool's -r.
//
// A GIF file is a regular file, or a link to one, whose name ends in ".gif" in any letter case.
// Sub-folders are entered; links to folders are not, so a link loop cannot trap the walk. The files
// come one at a time in the byte order of their whole paths, so a caller can queue or convert them as
// they come: the walk holds only the names of the folders on its way down, never the whole tree.
//   root/a.gif  root/b/c.GIF  root/b.x/d.gif  ->  root/a.gif, root/b.x/d.gif, root/b/c.GIF
// ('.' sorts before '/', so root/b.x/... comes before root/b/...)
#pragma once

#include <atomic>
#include <functional>
#include <string>

// Called with the path of each GIF file: folder_prefix(root) followed by the path below root.
// Returning false ends the walk.
using GifFileFound = std::function<bool(const std::string &path)>;
// Called with a folder of the tree (root included) that could not be read, and the errno value; the
// walk goes on with the rest of the tree.
using FolderFailed = std::function<void(const std::string &folder, int error)>;

// Called with each sub-folder (its path, without '/' at its end) before the walk enters it; false
// leaves it and its tree out.
using FolderFilter = std::function<bool(const std::string &folder)>;

// Walks the tree of the folder root (root itself may be a link to a folder); without sub_folders only
// the GIF files of root itself, and with enter only the sub-folders it lets in. false when on_file
// ended the walk or stop became true (it is read at every entry, so a long stretch without GIF files
// cannot delay a stop), true otherwise.
bool walk_gif_files(const std::string &root, const GifFileFound &on_file, const FolderFailed &on_error,
                    const std::atomic<bool> *stop = nullptr, bool sub_folders = true,
                    const FolderFilter &enter = nullptr);

// root with one '/' at its end: "in" -> "in/", "in/" -> "in/", "/" -> "/".
std::string folder_prefix(const std::string &root);

// The name that a folder's tree keeps below an output folder, as cp -r gives it, so that two trees
// never merge there: its last part ("photos/" and "a/photos" give "photos"); for "." and ".." the
// name of the folder they stand for; none for "/".
std::string tree_name(const std::string &folder);

// path without the '/' at its end ("a/" -> "a"); "/" stays.
std::string without_trailing_slashes(std::string path);

// True when name ends in ".gif" in any letter case.
bool has_gif_suffix(const std::string &name);

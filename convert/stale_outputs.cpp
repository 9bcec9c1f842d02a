/*
 * Goes through the names a source's outputs can have, under each naming in turn, and sorts the
 * regular files found there by what their marks prove. A file joins the marked list only when its
 * mark, its identity and its bytes all agree; one that fails goes to the unmarked list unless its
 * mark gives it to another source or it holds a GIF. Nothing is removed here: the stat record kept
 * with each proven file lets is_earlier_output tell later whether that proof still holds.
 */
#include "stale_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include "digest.h"
#include "output_names.h"

namespace {

bool is_source(const struct stat &info, const SourceIdentity &source) {
    return info.st_dev == source.file.st_dev && info.st_ino == source.file.st_ino;
}

// The change time counts too: a write whose modification time was set back afterwards still shows
// there.
bool same_file_state(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// True when the bytes of the file at name (file: its stat record) are those the mark's digest was made of.
bool holds_marked_bytes(const std::string &name, const struct stat &file, const OutputMark &mark) {
    if (file.st_size != mark.size) return false;
    const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    // A write after this look changes the times that the look before the removal compares.
    struct stat opened;
    // Comparing the open file with the earlier record catches a name that was given to another
    // file between the two looks.
    const bool same = fstat(fd, &opened) == 0 && same_file_state(opened, file) &&
                      mark_digest(digest_of_file(fd, mark.size)) == mark.digest;
    close(fd);
    return same;
}

bool proven_earlier(const std::string &name, const struct stat &file, OutputMark &mark, const SourceIdentity &source,
                    const OutputRegistry &registry) {
    // The digest comes last, so a whole file is read only when every cheaper test has passed.
    return mark.version == 2 && mark.source == source.absolute && names_source_file(mark, source) &&
           read_output_facts(name, &mark) && mark.device == file.st_dev && mark.inode == file.st_ino &&
           registry.earlier_than_this_run(mark, file) && holds_marked_bytes(name, file, mark);
}

}  // namespace

bool is_earlier_output(const EarlierOutput &output) {
    struct stat now;
    return lstat(output.name.c_str(), &now) == 0 && same_file_state(now, output.file);
}

StaleOutputs find_stale_outputs(const std::string &stem, const std::unordered_set<std::string> &written,
                                const SourceIdentity &source, int64_t images, const OutputRegistry &registry,
                                const struct stat *folder) {
    StaleOutputs stale;
    const size_t slash = stem.rfind('/');
    // The stem "a" gives ".", "/a" gives "/" and "/b/a" gives "/b".
    const std::string folder_path = slash == std::string::npos ? "." : slash == 0 ? "/" : stem.substr(0, slash);
    for (OutputNaming naming : output_namings()) {
        // Bounded by the file's images and then by the names that exist: a folder holds finitely many.
        for (int64_t number = 1;; ++number) {
            const std::string name = naming(stem, number);
            if (name.empty()) break;
            if (written.count(name) != 0) continue;  // in place now, and this conversion's
            struct stat info;
            const bool there =
                (folder == nullptr || registry.may_hold_earlier(folder_path, *folder, name.substr(name.rfind('/') + 1))) &&
                lstat(name.c_str(), &info) == 0;
            // With 3 images and files at 1, 4 and 5, the gaps at 2 and 3 are passed over and the
            // missing 6 ends the search.
            if (!there && number > images) break;
            if (!there || !S_ISREG(info.st_mode) || is_source(info, source)) continue;
            OutputMark mark = read_output_mark(name);
            // The record kept was taken before the digest, so a change made during the reading
            // shows later as well.
            if (proven_earlier(name, info, mark, source, registry))
                stale.marked.push_back({name, info});
            else if (!names_another_source(mark, name, info, source) && !holds_gif(name))
                stale.unmarked.push_back(name);
        }
    }
    return stale;
}

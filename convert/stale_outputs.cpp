/*
 * Sorts the files found under a source's possible output names into those that carry its mark and
 * are still PNG files, and those that can only be named. The search skips the source itself, the
 * names just written and files marked by another source. The same identity, mark and signature
 * tests serve to check a single name again later, as the folder can change in between.
 */
#include "stale_outputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "output_names.h"

namespace {

// Device and inode together identify a file, so a hard link to the source under an output name
// counts as the source too.
bool is_source(const struct stat &info, const SourceIdentity &source) {
    return info.st_dev == source.file.st_dev && info.st_ino == source.file.st_ino;
}

// An output is a PNG file: one whose bytes were rewritten in place since (the mark stays with the
// inode) is somebody's work now.
bool holds_png(const std::string &name) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8];
    FILE *file = std::fopen(name.c_str(), "rbe");
    if (file == nullptr) return false;
    const bool png = std::fread(head, 1, 8, file) == 8 && std::memcmp(head, kSignature, 8) == 0;
    std::fclose(file);
    return png;
}

}  // namespace

bool is_earlier_output(const std::string &name, const SourceIdentity &source) {
    struct stat info;
    // lstat does not follow links, so a symbolic link is not a regular file here and is never
    // taken for an output.
    if (lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || is_source(info, source)) return false;
    const OutputMark mark = read_output_mark(name);
    return mark.marked && mark.source == source.absolute && holds_png(name);
}

StaleOutputs find_stale_outputs(const std::string &stem, const std::vector<std::string> &written,
                                const SourceIdentity &source, int64_t images) {
    StaleOutputs stale;
    std::vector<std::string> seen;  // a name two namings share (x-1000.png) is weighed once
    for (OutputNaming naming : output_namings()) {
        // Bounded by the file's images and then by the names that exist: a folder holds finitely many.
        for (int64_t number = 1;; ++number) {
            const std::string name = naming(stem, number);
            struct stat info;
            const bool there = lstat(name.c_str(), &info) == 0;
            // A gap up to images is passed over, a gap beyond it ends this naming. With 3 images
            // and files numbered 1, 3, 4 and 6, number 2 is skipped, 4 is found and 5 stops the
            // search, so 6 is not seen.
            if (!there && number > images) break;
            if (!there || !S_ISREG(info.st_mode) || is_source(info, source)) continue;
            if (std::find(written.begin(), written.end(), name) != written.end()) continue;
            if (number >= 1000) {
                if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
                seen.push_back(name);
            }
            const OutputMark mark = read_output_mark(name);
            if (mark.marked && mark.source != source.absolute) continue;  // another source's
            if (mark.marked && holds_png(name))
                stale.marked.push_back(name);
            else if (!holds_gif(name))
                stale.unmarked.push_back(name);
        }
    }
    return stale;
}

std::string name_span(const std::vector<std::string> &names, const Wording &words) {
    if (names.empty()) return "";
    if (names.size() == 1) return names.front();
    if (names.size() == 2) return say(words, QT_TRANSLATE_NOOP("FailureText", "%1 and %2"), {names.front(), names.back()});
    // Gaps do not show: x.p01, x.p05 and x.p07 become "x.p01 to x.p07".
    return say(words, QT_TRANSLATE_NOOP("FailureText", "%1 to %2"), {names.front(), names.back()});
}

std::string name_list(const std::vector<std::string> &names) {
    std::string list;
    for (const std::string &name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

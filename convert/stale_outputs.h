// Outputs that an earlier conversion of a source left and a new conversion does not write: the
// earlier one was made with other switches (PNG files per image, where there is one animated PNG
// now) or of an earlier version of the file (with more images). They are looked for under every way
// of naming outputs (output_names.h), whatever wrote them, and removed only when their mark proves
// them the source's untouched outputs (see find_stale_outputs); a file whose mark gives it to
// another source (names_another_source) is that source's, and any other file under an output name
// stays and is named.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "output_registry.h"

// An earlier output, with the stat record its proof was made with.
struct EarlierOutput {
    std::string name;
    struct stat file;
};

struct StaleOutputs {
    std::vector<EarlierOutput> marked;  // proven earlier outputs of the source, in name order per naming
    std::vector<std::string> unmarked;  // other files under its output names that are no other source's
};

// stem: the part every output name of the source keeps; written: the names this conversion writes;
// images: the images of the file, which an earlier conversion of it numbered its outputs by. Every
// number up to images is looked at, gaps and all, and the numbers past it while names there exist.
// The source itself (a GIF under one of its output names) and other GIF files are no outputs.
//
// A file is proven an earlier output when its mark (the second form) says that it is the very file
// written (its device and inode), from this very source (device, inode and birth, and the path), by
// a run that lets it count as earlier (OutputRegistry::earlier_than_this_run), and its bytes are
// still those written (their size and SHA-256). A copy, a file edited in place, another GIF's output
// under the source's name, another run's output and a mark of the first form prove nothing.
//
// folder: the stat record of the folder of the outputs; a name that the registry knows cannot hold an
// earlier output there (OutputRegistry::may_hold_earlier) is not looked at, nor is a name written.
// Null: every name is looked at.
StaleOutputs find_stale_outputs(const std::string &stem, const std::unordered_set<std::string> &written,
                                const SourceIdentity &source, int64_t images, const OutputRegistry &registry,
                                const struct stat *folder = nullptr);

// True while the file at output.name is still the one proven (looked at again just before it goes,
// under the folder's lock): the same inode, size and times, so the same bytes.
bool is_earlier_output(const EarlierOutput &output);


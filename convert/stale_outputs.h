// Outputs that an earlier conversion of a source left and a new conversion does not write: the
// earlier one was made with other switches (PNG files per image, where there is one animated PNG
// now) or of an earlier version of the file (with more images). They are looked for under every way
// of naming outputs (output_names.h), whatever wrote them, and told apart by their mark: a file
// marked with the source's path (and still a PNG) is its earlier output and may go; a file with no
// mark may be anybody's, so it stays and is named; a file marked with another source is that source's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output_registry.h"
#include "wording.h"

struct StaleOutputs {
    std::vector<std::string> marked;    // earlier outputs of the source, in name order per naming
    std::vector<std::string> unmarked;  // other files under its output names: without a mark, or
                                        // marked but no PNG any more (rewritten in place)
};

// stem: the part every output name of the source keeps; written: the names this conversion writes;
// images: the images of the file, which an earlier conversion of it numbered its outputs by. Every
// number up to images is looked at, gaps and all, and the numbers past it while names there exist.
// The source itself (a GIF under one of its output names) and other GIF files are no outputs.
StaleOutputs find_stale_outputs(const std::string &stem, const std::vector<std::string> &written,
                                const SourceIdentity &source, int64_t images);

// True while name still holds an earlier output of source (looked at again just before it goes).
bool is_earlier_output(const std::string &name, const SourceIdentity &source);

// "x.p01", "x.p01 and x.p02", "x.p01 to x.p32" (the first and the last of more than two), in words.
std::string name_span(const std::vector<std::string> &names, const Wording &words = english_wording());
// Every name: "x.p01, x.p05, x.p07".
std::string name_list(const std::vector<std::string> &names);

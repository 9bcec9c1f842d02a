// What became of one file: one result per file, with the first thing that went wrong named by what
// each layer said (the reader's ReadResult, the writer's PngWriteResult, the system's errno), and the
// one table that turns it into the text users see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_writer.h"
#include "read_result.h"
#include "wording.h"

enum class FileOutcome {
    converted,      // every output written (Step::done reported); in a dry run, every output would be
    recovered,      // the file was damaged and every image that could be read is written (no done):
                    // not a failure, but said with its reason; the source is never trashed or replaced
    skipped,        // an output name already existed and the run keeps existing files (nothing written)
    open_failed,    // the source could not be opened (Step::open_failed reported)
    not_readable,   // opened, but nothing could be read from it that gives a PNG; no output made
    output_failed,  // an output was refused, could not be created or written, or memory or the budget
                    // ran out, or the source could not go to the trash: a failure
    incomplete,     // what could be read was written, but part of the file could not be read: a failure
};

// True for the outcomes that count as a failed file.
inline bool failed(FileOutcome outcome) {
    return outcome != FileOutcome::converted && outcome != FileOutcome::recovered && outcome != FileOutcome::skipped;
}

enum class Failure {
    none,
    open_failed,         // error: errno, or kNotRegularFile (source_file.h)
    not_readable,        // read: how the reading ended
    no_pixels,           // every image is 0 pixels wide or high
    out_of_memory,
    over_budget,         // read: the image the budget refused (or its records); budget: the budget
    incomplete,          // read: what was lost
    recovered,           // read: the damage (the file is recovered, not failed)
    output_exists,       // name: the output that exists (a run that keeps existing files: skipped)
    output_refused,      // name: the output; detail: what it holds
    output_not_created,  // name: the output; error: errno
    image_not_written,   // name: the output; write: what the writer said
    source_kept,         // name: the source's own output name, or empty; detail: why it stays
    source_changed,      // the source was replaced during its conversion, so it was not trashed; error:
                         // ENOENT (or ENOTDIR) when there is none under its name any more
    trash_refused,       // detail: the trash's reason
    nothing_picked,      // the pick names no frame: count, the frames of the file
    no_image_picked,     // (as stored) the pick names no image with pixels: count, the images of the file
    sheet_too_large,     // name: the sprite sheet; detail: its size ("1920 x 1080")
    several_outputs,     // the outputs go to one stream (standard output), which holds one, and the file
                         // gives more (their number in outputs): nothing is written
};

struct FileFailure {
    Failure kind = Failure::none;
    std::string name;      // the output it concerns
    int error = 0;         // errno of open_failed, output_not_created and source_changed
    ReadResult read;       // not_readable, over_budget, incomplete, recovered
    int64_t budget = 0;    // over_budget: the pixels one file may hold
    PngWriteResult write;  // image_not_written
    std::string detail;    // output_refused, source_kept, trash_refused, sheet_too_large
    int64_t count = 0;     // nothing_picked, no_image_picked
    int64_t outputs = 0;   // several_outputs: how many the file gives
};

// One output put in place, with its bytes (-1: not known, as in a dry run, which writes nothing).
struct OutputFile {
    std::string name;
    int64_t bytes = -1;
    bool png = true;  // false: a file that goes with a PNG file (a sprite sheet's JSON)
};

struct FileResult {
    FileOutcome outcome = FileOutcome::converted;
    FileFailure reason;   // the first failure (or why the file was skipped); kind none when there was none
    int64_t written = 0;  // PNG files put in place (a sprite sheet's JSON is none)
    // The outputs put in place, in order (in a dry run: those that would be, bytes not known).
    std::vector<OutputFile> outputs;
    int64_t source_bytes = -1;         // the size of the GIF read; -1 when it could not be opened
    std::vector<std::string> removed;  // outputs of an earlier conversion removed (a dry run: would be)
    bool trashed = false;              // the source went to the trash (a dry run: would go)
    std::string note;     // what the user should know that is no failure, or empty: an output replaced a
                          // file whose source cannot be told (said once per folder and run)
};

// The text of a failure, without the source's name: "not a GIF file", "image 2: LZW code 300 out of
// range", "will not replace x.png (a GIF file)" ..., in English or in the words given.
std::string failure_text(const FileFailure &failure, const Wording &words = english_wording());
// What the reader said, as text: why nothing, or not everything, could be read.
std::string read_text(const ReadResult &read);
// The damage of a recovered file (read_damaged): "image 3: its data ends before its last pixel;
// the file ends there", "the file ends after image 2", "image 2: LZW code 300 beyond the string
// table" ...
std::string damage_read_text(const ReadResult &read);

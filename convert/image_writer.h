// The outputs of one file. Their names are decided before any is written: each is checked against the
// rules of what may be replaced, and when one is refused none is written. Then each image's PNG goes
// to a temporary file in the output folder, written on several threads, and the converting thread
// renames the temporaries into place in image order, so no output appears half-written, the reports
// and the order in which outputs appear are those of one thread, and when an output cannot be made no
// later output of the file appears. A GIF stored under one of its own output names is replaced last,
// only when every other output is in place and the file was read whole. Then the outputs that an
// earlier conversion of the source left under names this one does not write are removed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "file_result.h"
#include "gif.h"
#include "image_executor.h"
#include "output_registry.h"
#include "png_write_options.h"
#include "png_writer.h"
#include "reporter.h"

// One image of the file and where its PNG goes, fixed before any image is written.
struct ImageOutput {
    std::string name;         // the output's final name
    GifBlock *group_start;    // the first block that belongs to this output
    GifBlock *image_block;
    int last;                 // 1 for the last counted image
    int percent;              // of its "Writing" report
    // Writes the output's PNG instead of write_png_image (an animated PNG of the whole file, or a whole
    // frame); runs on whichever thread writes the output. Empty: the image's PNG.
    std::function<PngWriteResult(FILE *output)> write;
    // A file that belongs to the output before it (a sprite sheet's JSON): put in place only when that
    // output was, and no PNG file of the count.
    bool companion = false;
};

// What every output of one file shares.
struct OutputSource {
    const GifScreen *screen;       // the file's screen values
    PngWriteOptions options;       // the writer's switches
    SourceIdentity source;         // the file read, which its own outputs may replace
    bool read_whole = true;        // every image was read (the source may be replaced by its output)
    std::string incomplete;        // why not, when read_whole is false
    bool no_clobber = false;       // an existing output name skips the file
    bool dry_run = false;          // decide and say, write nothing
    // Outputs an earlier conversion of the source left (stale_outputs.h) are removed once every
    // output is in place and the file was read whole (kept with no_clobber, only said in a dry run).
    std::string stem;              // the part all its output names keep; empty: none are looked for
    int64_t images = 0;            // the images of the file
    bool keep_times = false;       // every output gets the source's modification and access times
    // The outputs leave part of the file out (a pick): it is never replaced by its own output.
    bool leaves_out = false;
    // The one output goes to this stream instead of a file (standard output): no name is checked,
    // nothing is made on disk, and there is nothing earlier to clear. Null: files.
    FILE *stream = nullptr;
};

// What became of the outputs: written counts the outputs put in place; failure is the first thing
// that went wrong (none: every output is in place; output_exists: skipped).
struct OutputsWritten {
    int64_t written = 0;
    bool source_replaced = false;  // one of the outputs took the source's own name
    FileFailure failure;
    std::string note;              // said once per folder: an output replaced a file of unknown source
    std::vector<OutputFile> outputs;   // those put in place, with their bytes (a dry run: would be, bytes -1)
    std::vector<std::string> removed;  // outputs of an earlier conversion removed (a dry run: would be)
};

// Writes outputs, with helpers from executor (null: on this thread alone), and reports each one on
// this thread in image order ("Writing" as it is begun, "written" once in place). The helper threads
// write at most a few images ahead of the one being put in place, so a file of many images never has
// more than a few temporaries at once.
OutputsWritten write_outputs(std::vector<ImageOutput> outputs, const OutputSource &source, OutputRegistry &registry,
                             Reporter &reporter, ImageExecutor *executor);

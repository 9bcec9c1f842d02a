// The outputs of one file, written on several threads: each image's PNG goes to a temporary file in
// the output folder, and the converting thread renames the temporaries into place in image order, so
// no output appears half-written, the reports and the order in which outputs appear are those of one
// thread, and when an output cannot be created no later output of the file appears.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "file_result.h"
#include "gif.h"
#include "image_executor.h"
#include "output_registry.h"
#include "png_write_options.h"
#include "reporter.h"

// One image of the file and where its PNG goes, fixed before any image is written.
struct ImageOutput {
    std::string name;         // the output's final name
    GifBlock *group_start;    // the first block that belongs to this output
    GifBlock *image_block;
    int last;                 // 1 for the last counted image
    int percent;              // of its "Writing" report
};

// What every output of one file shares.
struct OutputSource {
    const GifScreen *screen;   // the file's screen values
    PngWriteOptions options;   // the writer's switches
    std::string path;          // the source, for the failures that concern the file
    struct stat file;          // the source file read, which its own outputs may replace
};

// What became of the outputs.
struct OutputsWritten {
    bool created_all = true;   // false: an output could not be created, and no later one appeared
    bool any_failed = false;   // an image gave no output (it failed, or its name was refused)
    bool any_written = false;  // at least one output is in place
};

// Writes outputs, with helpers from executor (null: on this thread alone), and reports each one on
// this thread in image order ("Writing" on reporter, failures on failures). An output that would
// replace a GIF other than the source, or a file written from another source in this run, is refused
// (that image fails, the others go on). The helper threads write at most a few images ahead of the
// one being put in place, so a file of many images never has more than a few temporaries at once.
OutputsWritten write_outputs(std::vector<ImageOutput> outputs, const OutputSource &source, OutputRegistry &registry,
                             Reporter &reporter, FileFailures &failures, ImageExecutor *executor);

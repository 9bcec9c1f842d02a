// The per-file conversion driver: one GIF path in, one PNG file per image out beside it.
//
// Reports, in order, on the caller's reporter (reporter.h): opening at 0; then either open_failed at
// 0 (end), or writing and written for each output at 50 + 40 * (i - 1) / n (in a dry run would_write
// instead), what became of the outputs an earlier conversion left (earlier_outputs) at 89, then, with
// delete_source set, deleting at 90 (in a dry run would_trash), then done at 100. A file that reads
// nothing, whose output cannot be created or one of whose images fails to be written gets no done, and
// neither does a file that ran out of memory or whose images the pixel budget refused, nor a dry run.
// A damaged file whose readable images are all written is recovered: no done and no failure, and its
// source is never trashed nor replaced by its own output. Only regular files are read. The source goes
// to the trash only when every image gave its PNG; a refusal of the trash is a failure, as is a source
// kept for an image without a PNG or for damage.
//
// Outputs never appear half-written (image_writer.h), and the images of a file may be written on
// several threads at once.
#pragma once

#include <sys/stat.h>

#include <cstdio>

#include "conversion_options.h"
#include "file_result.h"
#include "image_executor.h"
#include "memory_budget.h"
#include "output_names.h"
#include "output_registry.h"
#include "reporter.h"
#include "wording.h"

// Where one conversion runs: what it reports to, the run's record of its outputs, and the threads
// that may write images of the file besides the caller (null: none).
struct ConversionTarget {
    Reporter &reporter;
    OutputRegistry &outputs;
    ImageExecutor *executor = nullptr;
    // The memory all the files in hand share (memory_budget.h); null: each file has its budget alone.
    MemoryBudget *memory = nullptr;
    // For a per-file function that is handed the target (the window's worker calls one): the naming
    // base of this file's outputs, to be passed on as convert_file's output_base (null: beside it).
    const char *output_base = nullptr;
};

// Converts one file with the switches of options, which hold for the whole file. Each call works on a
// context of its own, so several files may be converted at once on different threads. output_base is
// the path whose suffix is replaced to name the outputs (null: path itself), so that the outputs of
// path can go to another folder: path "/in/x.gif" with output_base "/out/x.gif" gives /out/x.png.
FileResult convert_file(const char *path, const ConversionOptions &options, const ConversionTarget &target,
                        const char *output_base = nullptr);

// What the marks of the outputs of a stream (standard input) name as their source: no file has it.
constexpr char kStreamSourcePath[] = "standard input";

// Converts a GIF that is already open (standard input, read into memory and rewindable): name is what
// the reports call it, file the record of what it came from, its size the GIF's bytes. With output
// set, the file's one output goes to that stream, named name in the reports (a GIF that gives several
// writes nothing and fails with several_outputs); otherwise its outputs are named from output_base
// as convert_file names them. There is no file to move to the trash (delete_source does nothing) and
// no earlier conversion to clear. Closes source.
FileResult convert_stream(const char *name, FILE *source, const struct stat &file, const ConversionOptions &options,
                          const ConversionTarget &target, const char *output_base, FILE *output);

// Moves path to the freedesktop.org trash. 0 moved, 1 not (the file stays where it is), with the
// trash's reason in *reason when it refuses.
int recycle_file(const char *path, std::string *reason = nullptr);

// The per-file conversion driver: one GIF path in, one PNG file per image out beside it.
//
// Reports, in order, through report_status: "Opening <path>" at 0; then either "Failed to open <path>"
// at 0 (end), or one "Writing <output>" per written image at 50 + 40 * (i - 1) / n, then, with
// delete_source set, "Deleting <path>" at 90, then "Done." at 100. A file that reads nothing, whose
// output cannot be created or one of whose images fails to be written gets no "Done.", and neither
// does a file that ran out of memory or whose images the pixel budget refused. Only regular files
// are read. The source goes to the trash only when every image gave its PNG; a refusal of the trash
// is a failure line (report_error), as is a source kept for an image without a PNG.
//
// Outputs never appear half-written: each PNG goes to a temporary file in the output folder and is
// renamed over its name only when complete, so a failure leaves any earlier file of that name alone.
//
// With an executor, the images of a file are written on several threads at once, each into its own
// temporary file; the calling thread makes every report and renames the temporaries in image order,
// so the reports, the outputs and the order in which they appear are those of one thread, and when
// an output cannot be created no later output of the file appears.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "conversion_options.h"
#include "image_executor.h"

// What became of one file.
enum class FileOutcome {
    converted,      // every output written ("Done." reported)
    open_failed,    // the source could not be opened ("Failed to open" reported); errno tells why:
                    // a system error, or kNotRegularFile (outputs.h) for a FIFO, device or socket
    not_readable,   // opened, but the reader found no image; no output made
    output_failed,  // an output could not be created, an image failed to be written or was refused,
                    // memory ran out or the budget refused an image (each said through report_error)
};

// Converts one file with the switches of options, which hold for the whole file. Each call works on a
// context of its own, so several files may be converted at once on different threads.
// executor: the threads that may write images of the file besides the caller (null: none).
// 1 when the source cannot be opened for reading, otherwise 0 (also when a later step failed).
int convert_file(const char *path, const ConversionOptions &options, ImageExecutor *executor = nullptr);
// convert_file with its outcome told apart, for callers that report on each file. output_base is the
// path whose suffix is replaced to name the outputs (null: path itself), so that the outputs of
// path can go to another folder: path "/in/x.gif" with output_base "/out/x.gif" gives /out/x.png.
FileOutcome convert_file_outcome(const char *path, const ConversionOptions &options,
                                 const char *output_base = nullptr, ImageExecutor *executor = nullptr);
// Converts the opened source stream and closes it. 0 when every output was written and the walk ended
// normally, 1 otherwise.
int process_file(const char *path, FILE *source, const ConversionOptions &options,
                 ImageExecutor *executor = nullptr);

// The first output name for a source path (".png" at the suffix position).
std::string first_output_name(const std::string &path);
// The output name of image number image (1 = the first) of path: ".png", then ".p01", ".p02", ...
std::string output_name(const std::string &path, int64_t image);

// Moves path to the freedesktop.org trash. 0 moved, 1 not (the file stays where it is).
int recycle_file(const char *path);
// The same, with the trash's reason in *reason when it refuses.
int recycle_file(const char *path, std::string *reason);

// What became of one file: one result per file, with the first thing that went wrong named by what
// each layer said (the reader's ReadResult, the writer's PngWriteResult, the system's errno), and the
// one table that turns it into the text users see.
#pragma once

#include <string>

#include "png_writer.h"
#include "read_result.h"
#include "reporter.h"

enum class FileOutcome {
    converted,      // every output written ("Done." reported)
    open_failed,    // the source could not be opened ("Failed to open" reported)
    not_readable,   // opened, but the reader found no image; no output made
    output_failed,  // an output could not be created or written, or was refused; memory ran out, the
                    // budget refused an image, or the source had to stay where it was
};

enum class Failure {
    none,
    open_failed,         // error: errno, or kNotRegularFile (source_file.h)
    not_readable,        // read: how the reading ended
    out_of_memory,
    over_budget,         // image: the first image the budget refused, or 0 for the file's records
    output_not_created,  // name: the output; error: errno
    output_refused,      // name: the output; detail: why it may not be replaced
    image_not_written,   // name: the output; write: what the writer said
    source_kept,         // detail: why the source was not moved to the trash
    trash_refused,       // detail: the trash's reason
};

struct FileFailure {
    Failure kind = Failure::none;
    std::string name;      // the file or output the failure concerns
    int error = 0;         // errno of open_failed and output_not_created
    int32_t image = 0;     // over_budget
    ReadResult read;       // not_readable
    PngWriteResult write;  // image_not_written
    std::string detail;    // output_refused, source_kept, trash_refused
};

struct FileResult {
    FileOutcome outcome = FileOutcome::converted;
    FileFailure reason;  // the first failure; kind none when there was none
};

// The text of a failure, without the name it concerns.
std::string failure_text(const FileFailure &failure);
// Whether the failure has a line of its own (an image that the PNG library failed to write has none:
// the library has spoken).
bool has_failure_line(const FileFailure &failure);

// The failures of one file as they happen: each is said on the reporter (when it has a line of its
// own), and the first is kept as the file's reason.
class FileFailures {
public:
    explicit FileFailures(Reporter &reporter) : m_reporter(reporter) {}

    void add(const FileFailure &failure);
    bool any() const { return m_first.kind != Failure::none; }
    const FileFailure &first() const { return m_first; }

private:
    Reporter &m_reporter;
    FileFailure m_first;
};

// The report of --report FILE: one JSON object a line (JSON Lines) for every file, in the order of
// the names, each written and flushed when its file's lines are printed, so that a run ended by a
// signal leaves the records of every file finished before it. For scripts, which should not have to
// read the English lines:
//
//   {"source":"in/x.gif","outcome":"converted","text":"Done.","outputs":[{"name":"in/x.png","bytes":245}],
//    "bytes_read":120,"removed":[],"trashed":false,"note":null,"dry_run":false}
//
// outcome is one of a fixed set of words that never changes: "converted", "recovered", "failed",
// "skipped"; text is what the file's line says after its name, in the same words ("Done.", "recovered:
// the file ends after image 2", "not a GIF file", "skipped: x.png exists"; in a dry run a file that
// would convert has "would be converted"). outputs are the PNG files put in place, in order, with their
// bytes (in a dry run those that would be, their bytes null); bytes_read is the size of the GIF (null
// when it could not be opened); removed the outputs of an earlier conversion removed (in a dry run:
// that would be); trashed whether the source went to the trash; note what the line "NAME: note: ..."
// says, or null.
//
// Names are bytes, JSON text is Unicode: each byte of a name that is no part of a UTF-8 character is
// written as U+FFFD (the replacement character), so that every JSON reader takes every record; the
// lines give such a name exactly (quoted as ls quotes it).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "file_result.h"

// What a file's record says beyond its outcome.
struct FileFacts {
    std::string text;                  // the line's words after the name
    std::vector<OutputFile> outputs;   // put in place, in order
    int64_t source_bytes = -1;         // -1: not opened
    std::vector<std::string> removed;  // outputs of an earlier conversion removed
    bool trashed = false;
    std::string note;                  // empty: none
};

// The JSON text of bytes, quoted: UTF-8 as it is, the characters JSON escapes escaped, and any other
// byte as U+FFFD.
std::string json_string(const std::string &bytes);
// One record, without its line end. outcome: one of the four words.
std::string report_line(const std::string &source, const char *outcome, const FileFacts &facts, bool dry_run);

class Report {
public:
    // The report goes to file (null: nowhere); name is how messages call it.
    Report(FILE *file, std::string name) : m_file(file), m_name(std::move(name)) {}
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    bool wanted() const { return m_file != nullptr; }
    // Writes one record and flushes it. Never throws; the first error is kept.
    void write(const std::string &line) noexcept;
    // A record could not be written (error: why).
    void fail(int error) noexcept {
        if (m_error == 0) m_error = error;
    }
    // Flushes; the errno of the first write that failed, or 0.
    int finish() noexcept;
    const std::string &name() const { return m_name; }

private:
    FILE *const m_file;
    const std::string m_name;
    int m_error = 0;
};

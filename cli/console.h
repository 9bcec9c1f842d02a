// What vantorel-cli prints, and when: the status lines of each file on standard output and its
// failure lines on standard error, file after file in the order of the names, with its record in the
// report (report.h); the progress line kept up to date on a terminal's standard error, with the time
// left once it can be told (pace.h); the closing count with the bytes read and written; and, when a
// signal ends the run, the lines of every file not yet printed, so that the log names every output
// on disk.
//
// Every line is one line: names that hold a line break or another control character are quoted as
// ls and the other core utilities quote them for the shell ('odd'$'\n''name.gif').
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printable.h"
#include "report.h"
#include "summary.h"

// The name every line of the tool's own begins with ("vantorel-cli: NAME: reason"), also in --help.
constexpr char kProgram[] = "vantorel-cli";

// What one file (or a name that failed before any conversion) gives, printed when its turn comes.
struct FileRecord {
    // recovered: converted, damaged; noted: nothing to convert, a line that is no failure (counted nowhere)
    enum class Result { pending, converted, recovered, skipped, failed, noted };
    std::string source;                     // the file as named; the name that failed
    std::vector<std::string> status_lines;  // standard output
    std::vector<std::string> error_lines;   // standard error, whole lines
    Result result = Result::pending;
    int64_t written = 0;         // PNG files put in place
    bool out_of_memory = false;  // a line could not be kept for want of memory: says so when printed
    FileFacts facts;             // what the report says of it
};

class Console {
public:
    struct Switches {
        bool status_lines = true;   // status lines on standard output (not with -q)
        bool progress = false;      // the progress line on standard error
        bool closing_line = true;   // the counts at the end (not with -q)
        bool dry_run = false;       // the closing line says what would have been
        bool flush_each_file = false;  // the lines of each file reach a log at once (a watch never ends)
    };
    // report: where each record goes as it is printed (it must outlive the console).
    explicit Console(const Switches &switches, Report *report = nullptr);
    ~Console();  // stops the progress line's clock
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    const Switches &switches() const { return m_switches; }

    // A file's record joins the run; records are printed in the order they are enlisted. May throw
    // std::bad_alloc, and then the record is not enlisted.
    void enlist(const std::shared_ptr<FileRecord> &record);
    // Takes back the last record enlisted (its job could not be added).
    void withdraw(const std::shared_ptr<FileRecord> &record);
    // Before the first record: how many records the names make, when each name is one file (growing
    // false), or that their number grows as folders are walked and a list is read (growing true).
    void expect(int64_t records, bool growing);
    // Every record is enlisted: the progress line now knows how many files there are.
    void all_enlisted();
    // The record's file is being converted now (the progress line names it).
    void started(const std::shared_ptr<FileRecord> &record);
    // A status line of the record's file (kept until the record is printed). Never throws: a line
    // that cannot be kept marks the record out of memory.
    void add_status(FileRecord &record, const std::string &line);
    // A line of the record for standard error that is no failure (a note). Never throws.
    void add_error(FileRecord &record, const std::string &line);
    // A line of the record could not be kept for want of memory: the record says so when printed.
    void mark_out_of_memory(FileRecord &record);
    // The file is finished: how it ended, its line on standard error when it failed or was recovered,
    // and what its report record says.
    void finish(FileRecord &record, FileRecord::Result result, int64_t written, const std::string &error_line,
                FileFacts facts = {});
    // Writes bytes to standard output at once (the PNG of a GIF read from standard input); a failure
    // is said as for status lines when the console closes. Never throws.
    void write_output(const char *bytes, size_t size);
    // The run ends on a usage error that a file revealed: no closing line.
    void leave_out_closing_line();

    // Prints the first record not yet printed (it must be record), then lets it go. Never throws.
    void print(const FileRecord &record);
    // A failure that has no record (no memory for one): its line at once, "vantorel-cli: NAME:
    // reason" with the name's control characters as '?', counted as failed unless it was already.
    // Never throws.
    void fail_unlisted(const char *name, const char *reason, bool count = true);

    // Starts the clock that keeps the progress line up to date (without it the line changes only
    // as files finish). Never throws.
    void start_progress_clock();
    // After the last record: the closing line (unless quiet), and the fate of standard output and the
    // report: false, with a line on standard error, when a status line or a record could not be
    // written (stdout_closed: standard output was closed when the program started, so nothing printed
    // there was seen).
    bool close(bool stdout_closed);

    // A signal is ending the run: from now on nothing is printed and no file is finished (a file cut
    // short by the signal gets no failure line), but status lines are still kept.
    void begin_ending();
    // Then the lines of every record not yet printed, in order (a file still converting gives the
    // lines it has so far, so that every output in place is named), and standard output is flushed.
    void print_all_on_ending();

    // Counts, for tests of the run's end.
    int64_t failed_files() const;

private:
    void clear_progress_locked();
    void draw_progress_locked();
    void print_locked(const FileRecord &record, bool whole);
    void write_out_locked(const std::string &line);
    void write_err_locked(const std::string &line);
    void progress_clock();
    void report_locked(const FileRecord &record);

    const Switches m_switches;
    Report *const m_report;
    mutable std::mutex m_lock;  // guards everything below, and every write to standard output or error
    std::deque<std::shared_ptr<FileRecord>> m_unprinted;  // enlisted, in order
    std::shared_ptr<FileRecord> m_in_hand;                // the file converting that started last
    int64_t m_enlisted = 0;
    int64_t m_noted = 0;     // enlisted records of Result::noted (no file)
    int64_t m_expected = 0;  // expect()'s records; 0: not known
    bool m_growing = true;
    bool m_all_enlisted = false;
    RunCounts m_counts;
    bool m_closing_line = true;
    bool m_ending = false;
    bool m_progress_shown = false;
    int m_stdout_error = 0;     // errno of the first failed write to standard output
    bool m_wrote_stdout = false;
    const std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last_draw;
    std::chrono::steady_clock::time_point m_last_end;  // when the latest file ended (m_start: none yet)
    std::condition_variable m_clock_wakes;
    bool m_clock_stops = false;
    std::thread m_clock;
};

/*
 * Gathers what a batch run has to say about its files and puts it on standard output, standard
 * error and, when wanted, a report, with a progress line redrawn on standard error. A record is
 * enlisted, collects its lines, is given its result by finish and is then written by print, so
 * that lines of files converted at the same time don't mix. The counts, the queue of unprinted
 * records and the progress state are shared under m_lock; the methods ending in _locked rely on
 * their caller to hold it. Once m_ending is set, print and close step back and print_all_on_ending
 * writes what is left.
 */
#include "console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "pace.h"

namespace {

// A text cut to width bytes, the front of a long name giving way first (never inside a UTF-8
// character).
std::string fit(const std::string &head, const std::string &name, size_t width) {
    if (head.size() + name.size() <= width) return head + name;
    if (head.size() + 4 > width) return head.substr(0, width);
    // The three bytes taken off are for the dots. With width 79, a head of 60 and a name of 30,
    // start is 30 - 16 = 14, so 60 + 3 + 16 bytes fill the width. The checks above make sure that
    // start lies inside the name.
    size_t start = name.size() - (width - head.size() - 3);
    while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) ++start;
    return head + "..." + name.substr(start);
}

}  // namespace

// An unwanted report is stored as null, so the other methods need only test the pointer.
// m_last_draw and m_last_end copy m_start, which must therefore be declared before them in the
// class.
Console::Console(const Switches &switches, Report *report)
    : m_switches(switches),
      m_report(report != nullptr && report->wanted() ? report : nullptr),
      m_start(std::chrono::steady_clock::now()),
      m_last_draw(m_start),
      m_last_end(m_start) {}

// The lock is released before the join, because the clock thread must take it again to leave its
// wait and see m_clock_stops.
Console::~Console() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_clock_stops = true;
    }
    m_clock_wakes.notify_all();
    if (m_clock.joinable()) m_clock.join();
}

void Console::enlist(const std::shared_ptr<FileRecord> &record) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_unprinted.push_back(record);
    // Counted after the push, so that a push that throws leaves queue and count in step.
    ++m_enlisted;
}

// Undoes the latest enlist only: when another record has been queued since, or this one has
// already left the queue, nothing changes.
void Console::withdraw(const std::shared_ptr<FileRecord> &record) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_unprinted.empty() && m_unprinted.back() == record) {
        m_unprinted.pop_back();
        --m_enlisted;
    }
}

void Console::expect(int64_t records, bool growing) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_expected = records;
    m_growing = growing;
}

void Console::all_enlisted() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_all_enlisted = true;
}

void Console::started(const std::shared_ptr<FileRecord> &record) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_in_hand = record;
}

// Running out of memory is marked in the record rather than thrown; print_locked reports it later.
// The lock is needed because print_all_on_ending may read the record's lines while its file is
// still being converted.
void Console::add_status(FileRecord &record, const std::string &line) {
    std::lock_guard<std::mutex> hold(m_lock);
    try {
        record.status_lines.push_back(line);
    } catch (const std::bad_alloc &) {
        record.out_of_memory = true;
    }
}

void Console::add_error(FileRecord &record, const std::string &line) {
    std::lock_guard<std::mutex> hold(m_lock);
    try {
        record.error_lines.push_back(line);
    } catch (const std::bad_alloc &) {
        record.out_of_memory = true;
    }
}

void Console::mark_out_of_memory(FileRecord &record) {
    std::lock_guard<std::mutex> hold(m_lock);
    record.out_of_memory = true;
}

// Must come before print, since a record still pending gets no line in the report. After m_ending
// the record stays pending, which makes print_all_on_ending write its status lines alone.
void Console::finish(FileRecord &record, FileRecord::Result result, int64_t written, const std::string &error_line,
                     FileFacts facts) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_ending) return;  // a file cut short by the signal: its lines so far are printed as they are
    record.result = result;
    record.written = written;
    record.facts = std::move(facts);
    m_last_end = std::chrono::steady_clock::now();
    if (!error_line.empty()) {
        try {
            record.error_lines.push_back(error_line);
        } catch (const std::bad_alloc &) {
            record.out_of_memory = true;
        }
    }
    switch (result) {
    case FileRecord::Result::converted:
        ++m_counts.converted;
        break;
    case FileRecord::Result::recovered:
        ++m_counts.converted;
        // A recovered file is counted under converted too, so a sum of files done must not add
        // recovered again.
        ++m_counts.recovered;
        break;
    case FileRecord::Result::skipped:
        ++m_counts.skipped;
        break;
    case FileRecord::Result::failed:
        ++m_counts.failed;
        break;
    case FileRecord::Result::noted:
        // Noted records are no files: they are kept out of the files done and taken off the total
        // in draw_progress_locked.
        ++m_noted;
        break;
    case FileRecord::Result::pending:
        break;
    }
    // In a dry run the PNG outputs listed in the facts are counted in place of the written figure.
    if (m_switches.dry_run) {
        for (const OutputFile &output : record.facts.outputs) m_counts.written += output.png ? 1 : 0;
    } else {
        m_counts.written += written;
    }
    FileResult bytes;  // the bytes of the outputs and of the source they came from
    bytes.outputs = record.facts.outputs;
    bytes.source_bytes = record.facts.source_bytes;
    add_bytes(m_counts, bytes);
}

int64_t Console::failed_files() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_counts.failed;
}

void Console::write_output(const char *bytes, size_t size) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_wrote_stdout = true;
    // Cleared so that an old error is not taken for this write's; if the failure sets none, EIO
    // stands in. Only the first failure is kept, but later writes are still tried.
    errno = 0;
    if ((std::fwrite(bytes, 1, size, stdout) != size || std::fflush(stdout) != 0) && m_stdout_error == 0)
        m_stdout_error = errno != 0 ? errno : EIO;
}

void Console::leave_out_closing_line() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_closing_line = false;
}

// The record of a file in the report: files only, once they have ended.
void Console::report_locked(const FileRecord &record) {
    if (m_report == nullptr) return;
    const char *outcome = nullptr;
    switch (record.result) {
    case FileRecord::Result::converted:
        outcome = "converted";
        break;
    case FileRecord::Result::recovered:
        outcome = "recovered";
        break;
    case FileRecord::Result::skipped:
        outcome = "skipped";
        break;
    case FileRecord::Result::failed:
        outcome = "failed";
        break;
    case FileRecord::Result::noted:
    case FileRecord::Result::pending:
        return;
    }
    try {
        m_report->write(report_line(record.source, outcome, record.facts, m_switches.dry_run));
    } catch (const std::bad_alloc &) {
        m_report->fail(ENOMEM);  // a record missing: the report cannot be trusted whole
    }
}

void Console::write_out_locked(const std::string &line) {
    m_wrote_stdout = true;
    if ((std::fputs(line.c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF) && m_stdout_error == 0)
        m_stdout_error = errno != 0 ? errno : EIO;
}

void Console::write_err_locked(const std::string &line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

void Console::print_locked(const FileRecord &record, bool whole) {
    for (const std::string &line : record.status_lines) write_out_locked(line);
    if (!whole) return;
    report_locked(record);
    if (record.out_of_memory) {
        // Said without taking memory: the name's control characters as '?'.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: ", kProgram);
        put_one_line(record.source.c_str(), stderr);
        std::fputs(": out of memory\n", stderr);
    }
    if (!record.error_lines.empty()) {
        std::fflush(stdout);  // a terminal shows each failure after the lines of its file
        for (const std::string &line : record.error_lines) write_err_locked(line);
    }
}

void Console::print(const FileRecord &record) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Returning before the pop leaves the record in the queue, where print_all_on_ending finds it.
    if (m_ending) return;
    // Only the front is taken off, so records have to be printed in the order they were enlisted
    // for the queue to hold just what is still to be printed.
    if (!m_unprinted.empty() && m_unprinted.front().get() == &record) m_unprinted.pop_front();
    if (m_progress_shown) clear_progress_locked();
    print_locked(record, true);
    if (m_switches.flush_each_file && std::fflush(stdout) != 0 && m_stdout_error == 0)
        m_stdout_error = errno != 0 ? errno : EIO;
    if (m_switches.progress) {
        std::fflush(stdout);  // what the terminal shows of standard output comes before the line
        draw_progress_locked();
    }
}

void Console::fail_unlisted(const char *name, const char *reason, bool count) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Counted even when the run is ending, while the message is then left out.
    if (count) ++m_counts.failed;
    if (m_ending) return;
    if (m_progress_shown) clear_progress_locked();
    std::fflush(stdout);
    std::fprintf(stderr, "%s: ", kProgram);
    put_one_line(name, stderr);
    std::fprintf(stderr, ": %s\n", reason);
}

void Console::begin_ending() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ending = true;
    if (m_progress_shown) clear_progress_locked();
}

// Sets m_ending itself, so it does not depend on begin_ending having run. Clearing the queue keeps
// a second call from printing the records again.
void Console::print_all_on_ending() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ending = true;
    if (m_progress_shown) clear_progress_locked();
    for (const std::shared_ptr<FileRecord> &record : m_unprinted)
        print_locked(*record, record->result != FileRecord::Result::pending);
    m_unprinted.clear();
    std::fflush(stdout);
    // Finished here because close returns early once m_ending is set.
    if (m_report != nullptr) m_report->finish();
}

// ---- the progress line ---------------------------------------------------------------------------

void Console::clear_progress_locked() {
    // Back to the first column, then erase to the end of the line, so that the next text starts on
    // an empty line.
    std::fputs("\r\033[K", stderr);
    m_progress_shown = false;
}

void Console::draw_progress_locked() {
    if (!m_switches.progress || m_ending) return;
    try {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        const int64_t done = m_counts.converted + m_counts.failed + m_counts.skipped;
        std::string head = std::to_string(done);
        // The total: known once every record is in, or from the start when the names are files; while
        // folders are walked or a list is read it grows, and says so ("of 40+").
        const int64_t enlisted = m_enlisted - m_noted;
        // With 42 records enlisted, 2 of them noted, and more to come, the total stays -1 and the
        // line says "of 40+"; after all_enlisted it says "of 40".
        int64_t total = -1;  // not known yet
        if (m_all_enlisted)
            total = enlisted;
        else if (!m_growing && m_expected > 0)
            total = m_expected;
        if (total >= 0)
            head += " of " + std::to_string(total);
        else if (enlisted > 0)
            head += " of " + std::to_string(enlisted) + "+";
        head += " files, " + std::to_string(m_counts.failed) + " failed";
        // No rate in the first second, when dividing by a tiny time would give a meaningless
        // figure.
        if (seconds >= 1.0) {
            char rate[32];
            std::snprintf(rate, sizeof rate, ", %.1f files/s", static_cast<double>(done) / seconds);
            head += rate;
        }
        // The time left, estimated as the window does, once the total is known.
        const auto ms = [this](std::chrono::steady_clock::time_point moment) {
            return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(moment - m_start).count());
        };
        const int64_t left = total < 0 ? -1 : seconds_left(BatchPace{done, total, ms(now), ms(m_last_end)});
        if (left >= 0) head += ", about " + duration_words(left) + " left";
        std::string name;
        // The name is shown only while the file last started has no result; a finished one would
        // look as if it were still being worked on.
        if (m_in_hand && m_in_hand->result == FileRecord::Result::pending) {
            head += ": ";
            name = printable_name(m_in_hand->source);
        }
        winsize size{};
        size_t width = 80;
        if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width = size.ws_col;
        // One column short of the edge, so that the terminal never wraps the line.
        const std::string line = "\r" + fit(head, name, width - 1) + "\033[K";
        std::fwrite(line.data(), 1, line.size(), stderr);
        m_progress_shown = true;
        m_last_draw = now;
    } catch (const std::bad_alloc &) {
        // No line this time.
    }
}

void Console::progress_clock() {
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_clock_stops) {
        // The wait gives up m_lock, so other threads can print meanwhile. A line drawn by print
        // 100 ms before the wake-up is left alone until a later one, as it is younger than 200 ms.
        m_clock_wakes.wait_for(hold, std::chrono::milliseconds(250));
        if (!m_clock_stops && std::chrono::steady_clock::now() - m_last_draw >= std::chrono::milliseconds(200))
            draw_progress_locked();
    }
}

void Console::start_progress_clock() {
    if (!m_switches.progress) return;
    try {
        m_clock = std::thread([this] { progress_clock(); });
    } catch (const std::system_error &) {
        // The line still changes as files finish.
    }
}

// Returns false when standard output or the report failed; failed conversions do not change the
// result and are asked for with failed_files.
bool Console::close(bool stdout_closed) {
    std::lock_guard<std::mutex> hold(m_lock);
    // A signal is ending the run: its thread prints what there is to print and ends the program.
    if (m_ending) return true;
    if (m_progress_shown) clear_progress_locked();
    m_clock_stops = true;
    // The thread is only told to stop here: joining it while holding m_lock would deadlock, so the
    // destructor does that.
    m_clock_wakes.notify_all();
    bool ok = true;
    if (std::fflush(stdout) != 0 && m_stdout_error == 0) m_stdout_error = errno != 0 ? errno : EIO;
    // The stream remembers an earlier failure but not its cause, hence the general EIO.
    if (m_stdout_error == 0 && std::ferror(stdout) != 0) m_stdout_error = EIO;
    // A closed standard output matters only if the run had something to write to it.
    if (m_stdout_error == 0 && stdout_closed && m_wrote_stdout) m_stdout_error = EBADF;
    if (m_stdout_error != 0) {
        std::fprintf(stderr, "%s: standard output: %s\n", kProgram,
                     std::generic_category().message(m_stdout_error).c_str());
        ok = false;
    }
    if (m_report != nullptr) {
        if (const int error = m_report->finish()) {
            std::fprintf(stderr, "%s: --report %s: %s\n", kProgram, m_report->name().c_str(),
                         std::generic_category().message(error).c_str());
            ok = false;
        }
    }
    if (m_switches.closing_line && m_closing_line) write_err_locked(kProgram + std::string(": ") + summary_words(m_counts, m_switches.dry_run));
    return ok;
}

// Shared by the driver and tool tests: a scratch folder per test, file helpers and a GIF or two.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "convert.h"

// The scratch root, made once per process on first use. HOME and XDG_DATA_HOME point into it before
// anything touches GIO, so the trash used by the tests (and by the tool they start) is a throw-away one.
const std::string &scratch_root();
std::string trash_folder();  // $XDG_DATA_HOME/Trash

// A new empty folder under the scratch root, named after the running test.
std::string fresh_folder();

void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> read_file(const std::string &path);  // empty when missing
bool exists(const std::string &path);
std::vector<std::string> folder_names(const std::string &folder);  // sorted entry names

// A GIF of count 2x2 images (count >= 1) on a two-colour screen.
std::vector<uint8_t> gif_of_images(int count);
// A GIF whose images have these sizes; pixels alternate 0 and 1.
std::vector<uint8_t> gif_of_sizes(const std::vector<std::pair<int, int>> &sizes);
// A 64x64 image of 256 colours in a pseudo-random pattern: its PNG holds more than 4 KiB.
std::vector<uint8_t> noisy_image_pixels();

// pngcheck's verdict on files (quiet mode): true when it found no error. Its output goes to *report.
bool pngcheck_ok(const std::vector<std::string> &files, std::string *report);

// Single-quoted for /bin/sh; any byte but NUL.
std::string shell_quote(const std::string &text);
// A run's standard error with the bytes of its closing line left out (": 1.2 kB from 0.9 kB of GIF",
// " from 0.9 kB of GIF"), for tests that hold the counts of a line whose bytes others test.
std::string without_closing_bytes(const std::string &err);

// A step and its name as the tests read them, in the words of the headless tool's lines: "Opening
// NAME", "Failed to open NAME", "Writing NAME" as an output is begun and "written NAME" once it is in
// place, "Would write NAME", "Would move NAME to the trash", "Deleting NAME", "Done.".
std::string step_trace(Step step, const std::string &name);
// What became of the outputs an earlier conversion left, as the headless tool's line says it:
// "Removed 2 outputs of an earlier conversion of SOURCE: x.p01 and x.p02", "Left x.p01: an output name
// of SOURCE, but no known output of it" ...
std::string earlier_trace(const EarlierOutputs &earlier);

// Keeps every report of the conversions it is given to but the bar's, in order (from any thread), as
// step_trace() and earlier_trace() read them; progress-only reports are counted.
class RecordingReporter : public Reporter {
public:
    using Report = std::pair<int, std::string>;
    void status(Step step, int percent, const std::string &name) override {
        std::lock_guard<std::mutex> hold(m_lock);
        if (step == Step::progress)
            ++m_progress;
        else
            m_reports.emplace_back(percent, step_trace(step, name));
    }
    void earlier_outputs(int percent, const EarlierOutputs &earlier) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reports.emplace_back(percent, earlier_trace(earlier));
    }
    int progress_reports() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_progress;
    }
    std::vector<Report> reports() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_reports;
    }
    void clear() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reports.clear();
    }

private:
    std::mutex m_lock;
    std::vector<Report> m_reports;
    int m_progress = 0;  // progress-only reports
};

// Files past a size limit fail to write (EFBIG) as on a full disk, for root too, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
};

// How the driver tells its caller what it does: each step of a file with its percentage and status
// text, and each failure line. The caller passes its reporter in with every call, so the reports of
// files converted at the same time never meet: the window's reporter posts to the window, the
// headless tool's reporter keeps the lines of its one file.
#pragma once

#include <string>

// The steps of one file, in the order they come.
enum class Step {
    opening,      // "Opening <path>" at 0
    open_failed,  // "Failed to open <path>" at 0; nothing follows
    writing,      // "Writing <output>" at 50 + 40 * (i - 1) / n, one per written image
    deleting,     // "Deleting <path>" at 90
    done,         // "Done." at 100
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // One step: percent 0..100 for the progress bar, and the status line's text.
    virtual void status(Step step, int percent, const std::string &text) = 0;
    // One failure line: the file or output it concerns and the reason.
    virtual void failure(const std::string &name, const std::string &reason) = 0;
};

// Drops every report.
class SilentReporter : public Reporter {
public:
    void status(Step, int, const std::string &) override {}
    void failure(const std::string &, const std::string &) override {}
};

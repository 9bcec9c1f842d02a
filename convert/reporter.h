// How the driver tells its caller what it does: each step of a file with its percentage and status
// text. (What went wrong comes back as the file's result.) The caller passes its reporter in with
// every call, so the reports of files converted at the same time never meet: the window's reporter
// posts to the window, the headless tool's reporter keeps the lines of its one file.
#pragma once

#include <string>

// The steps of one file, in the order they come.
enum class Step {
    opening,      // "Opening <path>" at 0
    open_failed,  // "Failed to open <path>" at 0; nothing follows
    writing,      // "Writing <output>" at 50 + 40 * (i - 1) / n, as an image's PNG is begun
    progress,     // no text: the bar moves (the frames of an animated PNG, 50 to 89)
    written,      // the output's name (no status text of its own): the PNG is in place
    planned,      // "Would write <output>" or "Would move <path> to the trash" (a dry run; nothing is written)
    cleared,      // outputs an earlier conversion of the source left: "Removed 32 outputs of an earlier
                  // conversion of <path>: x.p01 to x.p32", "Left x.p05: an output name of <path>, but no
                  // known output of it"; in a dry run "Would remove ..." (at 89)
    deleting,     // "Deleting <path>" at 90
    done,         // "Done." at 100; only for a file converted whole
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // One step: percent 0..100 for the progress bar, and the status line's text (for written, the
    // output's name).
    virtual void status(Step step, int percent, const std::string &text) = 0;
};

// Drops every report.
class SilentReporter : public Reporter {
public:
    void status(Step, int, const std::string &) override {}
};

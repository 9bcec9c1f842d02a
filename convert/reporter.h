// How the driver tells its caller what it does: each step of a file with its percentage and the name
// it concerns. (What went wrong comes back as the file's result.) The driver words no step: each
// front end words them in its own place and language (the headless tool in English, file_job.cpp;
// the window through its translations, ui/status_texts.cpp), and none reads another's words. The
// caller passes its reporter in with every call, so the reports of files converted at the same time
// never meet: the window's reporter posts to the window, the headless tool's reporter keeps the lines
// of its one file.
#pragma once

#include <string>

// The steps of one file, in the order they come, with what name is for each.
enum class Step {
    opening,      // the source is opened, at 0; name: its path
    open_failed,  // it cannot be opened, at 0; nothing follows; name: its path
    writing,      // an output is begun, at 50 + 40 * (i - 1) / n; name: the output
    progress,     // the bar moves (the frames of an animated PNG, 50 to 89); name: empty
    written,      // the output is in place, at its writing's percentage; name: the output
    would_write,  // a dry run: the output would be written, at its writing's percentage; name: the output
    would_trash,  // a dry run: the source would move to the trash, at 90; name: its path
    cleared,      // outputs an earlier conversion of the source left, at 89; name: the whole sentence,
                  // worded already in the target's words (the only step that comes worded, as its forms
                  // are many): "Removed 32 outputs of an earlier conversion of <path>: x.p01 to x.p32",
                  // "Left x.p05: an output name of <path>, but no known output of it", in a dry run
                  // "Would remove ..."
    deleting,     // the source moves to the trash, at 90; name: its path
    done,         // the source is converted whole, at 100; name: its path
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // One step: percent 0..100 for the progress bar, and the name the step concerns.
    virtual void status(Step step, int percent, const std::string &name) = 0;
};

// Drops every report.
class SilentReporter : public Reporter {
public:
    void status(Step, int, const std::string &) override {}
};

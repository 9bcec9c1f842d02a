// How the driver tells its caller what it does: each step of a file with its percentage and the name
// it concerns, and what became of the outputs an earlier conversion left. (What went wrong comes back
// as the file's result.) The driver words no report: each front end words them in its own place and
// language (the headless tool in English, file_job.cpp; the window through its translations,
// ui/status_texts.cpp), and none reads another's words. The caller passes its reporter in with every
// call, so the reports of files converted at the same time never meet: the window's reporter posts to
// the window, the headless tool's reporter keeps the lines of its one file.
#pragma once

#include <string>
#include <vector>

// The steps of one file, in the order they come, with what name is for each.
enum class Step {
    opening,      // the source is opened, at 0; name: its path
    open_failed,  // it cannot be opened, at 0; nothing follows; name: its path
    writing,      // an output is begun, at 50 + 40 * (i - 1) / n; name: the output
    progress,     // the bar moves (the frames of an animated PNG, 50 to 89); name: empty
    written,      // the output is in place, at its writing's percentage; name: the output
    would_write,  // a dry run: the output would be written, at its writing's percentage; name: the output
    would_trash,  // a dry run: the source would move to the trash, at 90; name: its path
    deleting,     // the source moves to the trash, at 90; name: its path
    done,         // the source is converted whole, at 100; name: its path
};

// What became of the outputs that an earlier conversion of the source left under names this one
// does not write (stale_outputs.h): reported at 89, once every output is in place (or, in a dry run,
// would be), one report for each fate that has names.
struct EarlierOutputs {
    enum class Fate {
        removed,       // removed: marked as the source's and untouched since
        kept,          // the same, kept, as the run keeps existing files
        would_remove,  // a dry run: would be removed
        would_keep,    // a dry run that keeps existing files: would be kept
        left,          // under output names of the source, but not known as its outputs: left alone
        would_leave,   // a dry run: would be left alone
    };
    Fate fate = Fate::removed;
    std::string source;              // the source's path
    std::vector<std::string> names;  // the outputs, in their order (removed: those that went; may be
                                     // empty when the only one could not be removed)
    std::string refused;             // removed: the first that could not be removed; empty: none
    int error = 0;                   // removed: errno of refused
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // One step: percent 0..100 for the progress bar, and the name the step concerns.
    virtual void status(Step step, int percent, const std::string &name) = 0;
    // What became of the outputs an earlier conversion left, at percent (89).
    virtual void earlier_outputs(int percent, const EarlierOutputs &outputs) = 0;
};

// Drops every report.
class SilentReporter : public Reporter {
public:
    void status(Step, int, const std::string &) override {}
    void earlier_outputs(int, const EarlierOutputs &) override {}
};

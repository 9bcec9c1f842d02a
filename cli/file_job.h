// The jobs of vantorel-cli: each GIF file to convert (or the GIF of standard input, or a name that
// fails before any conversion) is one job of the run's job line (batch/job_line.h), with a record of
// its own (console.h) that its reporter fills with the file's lines as the driver reports its steps,
// and that the console prints when every job before it has been printed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "console.h"
#include "job_line.h"
#include "memory_budget.h"
#include "options.h"
#include "output_registry.h"

// What every job of the run shares.
struct Run {
    const Settings &settings;  // settings.options: the switches of every file
    OutputRegistry outputs;    // the outputs written in this run
    Console &console;
    MemoryBudget memory;       // what the files in hand hold together (--max-pixels for them all)
    std::atomic<bool> usage_failed{false};  // a file showed a usage error (- that gives several files)
    // The folder of the last job's first output and that folder resolved (empty: it could not be),
    // as the main thread adds the jobs.
    struct KeyFolder {
        std::string folder, resolved;
    } key_folder;
};

// The system's text for an errno value (strerror's, safe on any thread).
std::string reason_of(int error);

// The job of one source, with the naming base its outputs get under output_dir (empty: beside it):
// output_dir/below_output_dir. on_start: called as its conversion begins (or empty); size: the
// source's bytes, when known (-1: looked at here; larger files start first). May throw
// std::bad_alloc, and then nothing is added.
void add_source(Run &run, JobLine &line, const std::string &source, const std::string &output_dir,
                const std::string &below_output_dir, std::function<void()> on_start = nullptr, int64_t size = -1);
// The job of the GIF of standard input: its outputs named "stdin" in the output folder, if any. May
// throw std::bad_alloc.
void add_piped(Run &run, JobLine &line, const std::string &output_dir);
// A name that fails before any conversion: its line "vantorel-cli: NAME: reason" comes in its place
// among the others'. Called on the main thread only; needs no memory of its caller.
void add_failure(Run &run, JobLine &line, const std::string &name, const char *reason);
// A name that gives nothing to convert and is no failure: its line comes in its place among the
// others', counted nowhere. Called on the main thread only.
void add_note(Run &run, JobLine &line, const std::string &name, const char *text);

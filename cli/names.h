// The names vantorel-cli converts, each made into jobs in order: the names of the command line (a
// folder stands for the GIF files of its tree with -r), then those of the list of --files-from, one
// a line or, with -0, each ending with NUL; or, with --watch, the GIF files of the watched folders and
// each one that arrives in them.
#pragma once

#include <cstdio>
#include <string>

#include "file_job.h"
#include "job_line.h"
#include "options.h"
#include "watch.h"

// The list of --files-from, opened and its first line read before anything is converted or made.
class NameList {
public:
    NameList() = default;
    ~NameList();  // closes the list (not standard input)
    NameList(const NameList &) = delete;
    NameList &operator=(const NameList &) = delete;

    // Opens the list settings name, if any: -1 to go on, or the exit status of a list that cannot be
    // opened (1) or that holds a NUL in its first line without -0 (a usage error, 2), said on
    // standard error.
    int open(const Settings &settings);
    bool given() const { return m_file != nullptr; }

    // The first line of a list of lines, read ahead.
    struct FirstLine {
        enum class State { none, read, out_of_memory, nul, failed } state = State::none;  // none: the list is empty
        std::string name;
        int error = 0;  // errno of failed: the list could not be read
    };

private:
    friend void add_listed_names(Run &run, NameList &list, JobLine &line);
    FILE *m_file = nullptr;
    std::string m_name;  // "--files-from LIST", as its lines call it
    FirstLine m_first;
};

// True when the number of files is not known from the start: a list, a watch, or with -r a named
// folder, whose files are found as it is walked.
bool names_grow(const Settings &settings, const NameList &list);

// The jobs of one name of the command line, in order: the name itself, the GIF of standard input,
// or with -r the GIF files of a folder's tree. A name that runs out of memory fails alone (the files
// of its tree added so far are converted).
void add_name_or_fail(Run &run, const std::string &name, JobLine &line);
// The jobs of the list's names, one at a time (its first line too); a name that cannot be held in
// memory fails alone, a read error or a NUL in a list of lines fails the list there.
void add_listed_names(Run &run, NameList &list, JobLine &line);
// --watch: the GIF files already in the folders, then each one that arrives, each a job as a named
// file's; returns when no folder is watched any more (or its events cannot be read), which fails
// the run.
void watch_folders(Run &run, JobLine &line, FolderWatch &watch);

// The temporary files that outputs are written to, kept in a list that a signal handler can walk,
// so that a program ended by SIGINT, SIGTERM, SIGHUP or a closed pipe (SIGPIPE) leaves none behind.
// Each temporary is known by the descriptor of its folder and its name there, so it is renamed into
// place or removed even when the folder is moved or renamed while the file is written.
#pragma once

#include <cstddef>
#include <string>

// Creates a new file in folder (a descriptor of an open folder), mode 0600, and lists it; *name
// receives its name. The descriptor, or -1 with errno set; once a signal is ending the program no file
// is made (EINTR). The folder must stay open while the temporary is listed.
//
// The name is prefix, then what tells the process that made it (the machine's boot, the process
// namespace, the process number and its start time), then six random characters:
//   .vantorel-513bd3c0-4026531836-12345-987654-Ab3dE9
int create_temporary(int folder, const std::string &prefix, std::string *name);
// A process killed outright (SIGKILL, a crash, a power cut) cannot remove its temporaries. This removes
// in folder the temporaries of prefix whose process has ended: made since this boot, in this process
// namespace, by a process number that is gone or now belongs to a process started at another time.
// Anything else stays: a live process's temporaries, another machine's on a shared folder, another
// container's, an earlier boot's, and names without these parts. A run does it the first time it
// writes into a folder (OutputRegistry::clear_abandoned_temporaries).
void remove_abandoned_temporaries(int folder, const std::string &prefix);
// The process part of this process's temporaries ("513bd3c0-4026531836-12345-987654"), or empty where
// it cannot be told (no /proc): the temporaries are then named prefix and six random characters.
std::string process_tag();
// Whether the process that a tag of process_tag()'s form names still runs: true for this process and a
// live one of this boot and process namespace; false for one that has ended, and for a process of
// another boot or namespace, which cannot be seen from here (another machine or container sharing a
// folder, or an earlier boot), and for text of another form.
bool tagged_process_runs(const std::string &tag);
// Takes the temporary off the list; call it once it is renamed or removed.
void forget_temporary(int folder, const std::string &name);
// Removes the temporary and takes it off the list.
void remove_temporary(int folder, const std::string &name);
// How many temporaries are listed now (for tests of how many exist at once).
size_t listed_temporaries();
// Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE: it removes every listed temporary,
// then ends the process by the signal's default action. Once per process, before any thread starts.
void remove_temporaries_on_signals();
// The same removal from an ordinary thread (one that takes the signals with sigwait): no temporary is
// made afterwards, and every listed one is removed.
void remove_all_temporaries();

// The temporary files that outputs are written to. Where the file system can, a new output is first
// an unnamed file (O_TMPFILE) in its folder: it has no name until it is complete and is given its
// output's name, so however the program ends (a signal, SIGKILL, a crash, a power cut) it leaves
// nothing behind. Otherwise, and for an output that replaces a file, it is a named temporary, kept in
// a list that a signal handler can walk, so that a program ended by SIGINT, SIGTERM, SIGHUP or a
// closed pipe (SIGPIPE) leaves none behind. Each named temporary is known by the descriptor of its
// folder and its name there, so it is renamed into place or removed even when the folder is moved or
// renamed while the file is written.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

// Creates a new file in folder (a descriptor of an open folder), mode mode less the process's mask,
// and lists it; *name receives its name. The descriptor, or -1 with errno set; once a signal is ending
// the program no file is made (EINTR). The folder must stay open while the temporary is listed.
//
// The name is prefix, then what tells the process that made it (the machine's boot, the process
// namespace, the process number and its start time), then six random characters:
//   .vantorel-513bd3c0-4026531836-12345-987654-Ab3dE9
int create_temporary(int folder, const std::string &prefix, std::string *name, mode_t mode = 0600);
// A process killed outright (SIGKILL, a crash, a power cut) cannot remove its temporaries. This removes
// in the folder at path folder the temporaries of prefix whose process has ended: made since this
// boot, in this process namespace, by a process number that is gone or now belongs to a process
// started at another time. Anything else stays: a live process's temporaries, another machine's on a
// shared folder, another container's, an earlier boot's, and names without these parts. A run does it
// the first time it writes into a folder (OutputRegistry::clear_abandoned_temporaries).
void remove_abandoned_temporaries(const std::string &folder, const std::string &prefix);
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
// An unnamed temporary in the folder at path folder: a new file without a name (O_TMPFILE), with the
// permissions a new file gets (0666 less the process's mask). The descriptor, or -1 with errno: an
// error for which unnamed_unsupported is true where the file system (or the kernel) makes no unnamed
// files, and the caller makes a named temporary instead; EINTR once a signal is ending the program.
int create_unnamed_temporary(const std::string &folder);
// True when errno of create_unnamed_temporary says that no unnamed file can be made there at all.
bool unnamed_unsupported(int error);
// Gives the unnamed temporary fd the name path, which must be free: -1 with errno EEXIST when a file
// has it (nothing is replaced). Once a signal is ending the program it is never named (EINTR).
int name_unnamed_temporary(int fd, const std::string &path);
// Gives the unnamed temporary fd a temporary's name in folder (a descriptor), listed as
// create_temporary lists it, so that it can replace a file by a rename; *name receives it. 0, or -1
// with errno (EINTR once a signal is ending the program).
int list_unnamed_temporary(int fd, int folder, const std::string &prefix, std::string *name);
// Closes an unnamed temporary, named since or not (without a name it is gone then).
void close_unnamed_temporary(int fd);
// How many temporaries exist now: the named ones listed and the unnamed ones open (for tests of how
// many exist at once).
size_t listed_temporaries();
// Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE: it removes every listed temporary,
// then ends the process by the signal's default action. Once per process, before any thread starts.
void remove_temporaries_on_signals();
// The same removal from an ordinary thread (one that takes the signals with sigwait): no temporary is
// made afterwards, and every listed one is removed.
void remove_all_temporaries();

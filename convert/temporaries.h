// The temporary files that outputs are written to, kept in a list that a signal handler can walk,
// so that a program ended by SIGINT, SIGTERM, SIGHUP or a closed pipe (SIGPIPE) leaves none behind.
// Each temporary is known by the descriptor of its folder and its name there, so it is renamed into
// place or removed even when the folder is moved or renamed while the file is written.
#pragma once

#include <cstddef>
#include <string>

// Creates a new file in folder (a descriptor of an open folder) named prefix followed by six random
// characters, mode 0600, and lists it; *name receives its name. The descriptor, or -1 with errno set;
// once a signal is ending the program no file is made (EINTR). The folder must stay open while the
// temporary is listed.
int create_temporary(int folder, const std::string &prefix, std::string *name);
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

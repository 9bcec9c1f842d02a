// The temporary files that outputs are written to, kept in a list that a signal handler can walk,
// so that a program ended by SIGINT, SIGTERM, SIGHUP or a closed pipe (SIGPIPE) leaves none behind.
#pragma once

#include <cstddef>
#include <string>

// mkstemp on path (ending in XXXXXX, replaced by the name made) with the new file on the list. The
// descriptor, or -1 with errno set; once a signal is ending the program no file is made (EINTR).
int create_temporary(std::string &path);
// Takes path off the list; call it once the temporary is renamed or removed.
void forget_temporary(const char *path);
// How many temporaries are listed now (for tests of how many exist at once).
size_t listed_temporaries();
// Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE: it removes every listed temporary,
// then ends the process by the signal's default action. Once per process, before any thread starts.
void remove_temporaries_on_signals();

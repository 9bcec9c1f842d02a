// The temporary files that outputs are written to, kept in a list that a signal handler can walk,
// so that a program ended by SIGINT, SIGTERM, SIGHUP or a closed pipe (SIGPIPE) leaves none behind.
#pragma once

// Adds path (a temporary file just made) to the list. false when the list is full: the file is then
// not removed by the handler, but everything else works as before.
bool remember_temporary(const char *path);
// Takes path off the list; call it once the temporary is renamed or removed.
void forget_temporary(const char *path);
// Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE: it removes every listed temporary,
// then ends the process by the signal's default action. Once per process, before any thread starts.
void remove_temporaries_on_signals();

// The signals that end a run of vantorel-cli (SIGINT, SIGTERM, SIGHUP), taken by one thread with
// sigwait: it stops temporaries from being made and removes those there are, lets an output renamed
// into place a moment ago report its line, prints the lines of every file not yet printed, then ends
// the program by the signal. (SIGPIPE comes to the thread whose write failed, so it cannot be waited
// for: the handler of temporaries.h takes it.)
#pragma once

#include "console.h"

// Starts the thread, before any other thread is made (they inherit the blocked signals); without it
// (no thread could be made) the handler of temporaries.h takes the signals.
void take_ending_signals_on_a_thread();

// The console that a signal ending the run prints to from now on (null: none any more, as the run
// closes it itself).
void print_on_ending(Console *console);

// The engine's one status entry. The running program installs the sink that shows the reports: the
// window's mailbox, or the headless tool's printer.
#pragma once

// Receives each report: percent 0..100 for the progress bar, text or null (progress only). The text
// is the caller's buffer, valid only during the call.
using StatusSink = void (*)(int percent, const char *text);

void install_status_sink(StatusSink sink);  // process-wide; null drops reports
void report_status(int percent, const char *text);

// Receives each failure line of the driver: the file it concerns and the system's text for the error.
// Without a sink the line goes to the standard error stream as "name: reason".
using ErrorSink = void (*)(const char *name, const char *reason);

void install_error_sink(ErrorSink sink);  // process-wide; null restores the standard error stream
void report_error(const char *name, const char *reason);

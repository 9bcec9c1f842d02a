/*
 * Keeps one process-wide sink for progress and one for failures, each in an atomic pointer, so
 * threads can report while another installs a sink.
 */
#include "status.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<StatusSink> installed_sink{nullptr};
std::atomic<ErrorSink> installed_error_sink{nullptr};
}

void install_status_sink(StatusSink sink) { installed_sink.store(sink); }

void report_status(int percent, const char *text) {
    // Loaded once, so the null test and the call use the same pointer.
    StatusSink sink = installed_sink.load();
    if (sink != nullptr) sink(percent, text);
}

void install_error_sink(ErrorSink sink) { installed_error_sink.store(sink); }

void report_error(const char *name, const char *reason) {
    ErrorSink sink = installed_error_sink.load();
    if (sink != nullptr)
        sink(name, reason);
    else
        std::fprintf(stderr, "%s: %s\n", name, reason);
}

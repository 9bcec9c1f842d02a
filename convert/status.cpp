#include "status.h"

#include <atomic>

namespace {
std::atomic<StatusSink> installed_sink{nullptr};
}

void install_status_sink(StatusSink sink) { installed_sink.store(sink); }

void report_status(int percent, const char *text) {
    StatusSink sink = installed_sink.load();
    if (sink != nullptr) sink(percent, text);
}

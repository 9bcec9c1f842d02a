#include "temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

namespace {

// One slot per temporary being written; a few per converting thread at most.
constexpr int kSlots = 4096;
std::atomic<char *> slots[kSlots];

void on_signal(int signal_number) {
    // Only async-signal-safe calls: unlink, then the default action of the signal.
    for (std::atomic<char *> &slot : slots) {
        if (char *path = slot.load()) unlink(path);
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    raise(signal_number);
}

}  // namespace

bool remember_temporary(const char *path) {
    const size_t length = std::strlen(path) + 1;
    auto *copy = static_cast<char *>(std::malloc(length));
    if (copy == nullptr) return false;
    std::memcpy(copy, path, length);
    for (std::atomic<char *> &slot : slots) {
        char *empty = nullptr;
        if (slot.load() == nullptr && slot.compare_exchange_strong(empty, copy)) return true;
    }
    std::free(copy);
    return false;
}

void forget_temporary(const char *path) {
    for (std::atomic<char *> &slot : slots) {
        char *held = slot.load();
        if (held != nullptr && std::strcmp(held, path) == 0 && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

void remove_temporaries_on_signals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signal_number, &action, nullptr);
}

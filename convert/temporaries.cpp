#include "temporaries.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>

namespace {

// One slot per temporary being written; a few per converting thread at most.
constexpr int kSlots = 4096;
std::atomic<char *> slots[kSlots];
std::mutex slots_lock;          // held by the threads that add and remove entries, never by the handler
std::atomic<bool> ending{false};  // set by the handler: no new temporary is made

void remove_listed() {
    for (std::atomic<char *> &slot : slots) {
        if (char *path = slot.load()) unlink(path);
    }
}

void on_signal(int signal_number) {
    // Only async-signal-safe calls. Other threads run on while this one works: a thread that was
    // making a temporary as the flag was set lists it (and removes it itself) within moments, so
    // the list is walked twice.
    ending.store(true);
    remove_listed();
    const timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    remove_listed();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    raise(signal_number);
}

bool remember(const char *path) {
    const size_t length = std::strlen(path) + 1;
    auto *copy = static_cast<char *>(std::malloc(length));
    if (copy == nullptr) return false;
    std::memcpy(copy, path, length);
    std::lock_guard<std::mutex> hold(slots_lock);
    for (std::atomic<char *> &slot : slots) {
        if (slot.load() == nullptr) {
            slot.store(copy);
            return true;
        }
    }
    std::free(copy);
    return false;  // the list is full: this file is not removed by a signal, all else works
}

}  // namespace

int create_temporary(std::string &path) {
    if (ending.load()) {
        errno = EINTR;
        return -1;
    }
    const int fd = mkstemp(path.data());
    if (fd < 0) return -1;
    remember(path.c_str());
    if (ending.load()) {  // the handler may have walked the list before this entry was made
        unlink(path.c_str());
        forget_temporary(path.c_str());
        close(fd);
        errno = EINTR;
        return -1;
    }
    return fd;
}

void forget_temporary(const char *path) {
    char *held = nullptr;
    {
        std::lock_guard<std::mutex> hold(slots_lock);
        for (std::atomic<char *> &slot : slots) {
            char *entry = slot.load();
            if (entry != nullptr && std::strcmp(entry, path) == 0) {
                held = entry;
                slot.store(nullptr);
                break;
            }
        }
    }
    std::free(held);
}

void remove_temporaries_on_signals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signal_number, &action, nullptr);
}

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
#include <new>

namespace {

// One temporary's name. Entries are never freed: the handler may walk the list at any moment, so an
// entry whose file is gone is only marked free and reused for a later name that fits.
struct Entry {
    Entry *next;                // fixed before the entry is published
    std::atomic<bool> listed;   // the file exists and is removed by a signal
    size_t capacity;            // bytes of path
    char path[1];               // the name, NUL-terminated (allocated to capacity)
};

// The list that the signal handler walks. It grows with the number of temporaries that exist at once
// (a few per converting thread), not with the number made over the run.
struct TemporaryList {
    std::atomic<Entry *> head{nullptr};  // newest first
    std::mutex lock;                     // held by the threads that add and remove names, never by the handler
    std::atomic<bool> ending{false};     // set by the handler: no new temporary is made
};
TemporaryList temporaries;

void remove_listed() {
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next) {
        if (entry->listed.load()) unlink(entry->path);
    }
}

void on_signal(int signal_number) {
    // Only async-signal-safe calls. Other threads run on while this one works: a thread that was
    // making a temporary as the flag was set lists it (and removes it itself) within moments, so
    // the list is walked twice.
    temporaries.ending.store(true);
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

// Lists path; false when no memory could be had (the file is then not removed by a signal).
bool remember(const char *path) {
    const size_t length = std::strlen(path) + 1;
    std::lock_guard<std::mutex> hold(temporaries.lock);
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next) {
        if (entry->listed.load() || entry->capacity < length) continue;
        std::memcpy(entry->path, path, length);
        entry->listed.store(true);
        return true;
    }
    const size_t capacity = length < 256 ? 256 : length;
    auto *entry = static_cast<Entry *>(std::malloc(offsetof(Entry, path) + capacity));
    if (entry == nullptr) return false;
    entry->next = temporaries.head.load();
    new (&entry->listed) std::atomic<bool>(true);
    entry->capacity = capacity;
    std::memcpy(entry->path, path, length);
    temporaries.head.store(entry);
    return true;
}

}  // namespace

int create_temporary(std::string &path) {
    if (temporaries.ending.load()) {
        errno = EINTR;
        return -1;
    }
    const int fd = mkstemp(path.data());
    if (fd < 0) return -1;
    remember(path.c_str());
    if (temporaries.ending.load()) {  // the handler may have walked the list before this entry was made
        unlink(path.c_str());
        forget_temporary(path.c_str());
        close(fd);
        errno = EINTR;
        return -1;
    }
    return fd;
}

void forget_temporary(const char *path) {
    std::lock_guard<std::mutex> hold(temporaries.lock);
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next) {
        if (entry->listed.load() && std::strcmp(entry->path, path) == 0) {
            entry->listed.store(false);
            return;
        }
    }
}

size_t listed_temporaries() {
    std::lock_guard<std::mutex> hold(temporaries.lock);
    size_t count = 0;
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next)
        if (entry->listed.load()) ++count;
    return count;
}

void remove_temporaries_on_signals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signal_number, &action, nullptr);
}

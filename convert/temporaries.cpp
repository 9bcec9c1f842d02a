#include "temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>

namespace {

// One temporary: its folder's descriptor and its name there. Entries are never freed: the handler may
// walk the list at any moment, so an entry whose file is gone is only marked free and reused for a
// later name that fits.
struct Entry {
    Entry *next;                // fixed before the entry is published
    std::atomic<bool> listed;   // the file exists and is removed by a signal
    int folder;
    size_t capacity;            // bytes of name
    char name[1];               // the name, NUL-terminated (allocated to capacity)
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
        if (entry->listed.load()) unlinkat(entry->folder, entry->name, 0);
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

// Lists the temporary; false when no memory could be had (the file is then not removed by a signal).
bool remember(int folder, const std::string &name) {
    const size_t length = name.size() + 1;
    std::lock_guard<std::mutex> hold(temporaries.lock);
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next) {
        if (entry->listed.load() || entry->capacity < length) continue;
        entry->folder = folder;
        std::memcpy(entry->name, name.c_str(), length);
        entry->listed.store(true);
        return true;
    }
    const size_t capacity = length < 64 ? 64 : length;
    auto *entry = static_cast<Entry *>(std::malloc(offsetof(Entry, name) + capacity));
    if (entry == nullptr) return false;
    entry->next = temporaries.head.load();
    new (&entry->listed) std::atomic<bool>(true);
    entry->folder = folder;
    entry->capacity = capacity;
    std::memcpy(entry->name, name.c_str(), length);
    temporaries.head.store(entry);
    return true;
}

// Six characters for a new name, from the kernel's random source or, failing that, the clock.
std::string random_suffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t mix = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32);
        for (unsigned char &byte : bytes) {
            byte = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005u + 1442695040888963407u;
        }
    }
    std::string suffix;
    for (unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
    return suffix;
}

}  // namespace

int create_temporary(int folder, const std::string &prefix, std::string *name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (temporaries.ending.load()) {
            errno = EINTR;
            return -1;
        }
        *name = prefix + random_suffix();
        const int fd = openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        remember(folder, *name);
        if (temporaries.ending.load()) {  // the handler may have walked the list before this entry was made
            remove_temporary(folder, *name);
            close(fd);
            errno = EINTR;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void forget_temporary(int folder, const std::string &name) {
    std::lock_guard<std::mutex> hold(temporaries.lock);
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next) {
        if (entry->listed.load() && entry->folder == folder && name == entry->name) {
            entry->listed.store(false);
            return;
        }
    }
}

void remove_temporary(int folder, const std::string &name) {
    unlinkat(folder, name.c_str(), 0);
    forget_temporary(folder, name);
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

void remove_all_temporaries() {
    temporaries.ending.store(true);
    std::lock_guard<std::mutex> hold(temporaries.lock);
    for (Entry *entry = temporaries.head.load(); entry != nullptr; entry = entry->next) {
        if (entry->listed.load()) {
            unlinkat(entry->folder, entry->name, 0);
            entry->listed.store(false);
        }
    }
}

#include "temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <cstdio>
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

// ---- what tells a process ---------------------------------------------------------------------------

// A process as its temporaries name it.
struct ProcessTag {
    std::string boot;       // the first 8 hexadecimal digits of the boot's id
    std::string namespace_; // the process namespace's inode, in decimal
    long long pid = 0;
    unsigned long long start = 0;  // its start, in clock ticks since the boot
};

std::string read_small_file(const char *path) {
    char text[1024];
    FILE *file = std::fopen(path, "re");
    if (file == nullptr) return "";
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    return std::string(text, length);
}

// The start time of process pid (field 22 of /proc/PID/stat, after the name in parentheses, which
// may hold any character), or 0 when there is no such process.
unsigned long long start_of(long long pid) {
    const std::string stat = read_small_file(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) return 0;
    // After ") ": the state is field 3, so the start time is the 20th field from there.
    const char *at = stat.c_str() + name_end + 1;
    unsigned long long value = 0;
    for (int field = 3; field <= 22; ++field) {
        while (*at == ' ') ++at;
        if (*at == '\0') return 0;
        char *end = nullptr;
        value = std::strtoull(at, &end, 10);
        if (field == 22) return end != at ? value : 0;
        while (*at != ' ' && *at != '\0') ++at;
    }
    return 0;
}

// This process: empty boot when any part cannot be had, or when /proc belongs to another process
// namespace than this process (its numbers would not be this process's).
ProcessTag own_process() {
    ProcessTag tag;
    std::string boot = read_small_file("/proc/sys/kernel/random/boot_id");
    boot.erase(std::remove(boot.begin(), boot.end(), '-'), boot.end());
    char link[64];
    const ssize_t length = readlink("/proc/self/ns/pid", link, sizeof link - 1);
    if (boot.size() < 8 || length <= 0) return tag;
    link[length] = '\0';
    const char *digits = std::strchr(link, '[');
    tag.pid = static_cast<long long>(getpid());
    tag.start = start_of(tag.pid);
    const std::string self = read_small_file("/proc/self/stat");
    if (digits == nullptr || tag.start == 0 || std::strtoll(self.c_str(), nullptr, 10) != tag.pid) return tag;
    tag.namespace_ = std::string(digits + 1, std::strcspn(digits + 1, "]"));
    tag.boot = boot.substr(0, 8);
    return tag;
}

// Worked out once per process (a child made by fork is a process of its own).
ProcessTag this_process() {
    static std::mutex lock;
    static ProcessTag tag;
    static pid_t worked_out_for = 0;
    std::lock_guard<std::mutex> hold(lock);
    if (worked_out_for != getpid()) {
        tag = own_process();
        worked_out_for = getpid();
    }
    return tag;
}

// The process of a tag, BOOT-NAMESPACE-PID-START, which ends at the end of text or, when random is
// set, before "-" and six random characters; false when the text has another form.
bool parse_tag(const char *text, ProcessTag *tag, bool random) {
    const char *dash[4] = {};
    const char *at = text;
    for (int k = 0; k < (random ? 4 : 3); ++k) {
        dash[k] = std::strchr(at, '-');
        if (dash[k] == nullptr) return false;
        at = dash[k] + 1;
    }
    tag->boot.assign(text, size_t(dash[0] - text));
    tag->namespace_.assign(dash[0] + 1, size_t(dash[1] - dash[0] - 1));
    char *end = nullptr;
    tag->pid = std::strtoll(dash[1] + 1, &end, 10);
    if (end != dash[2] || tag->pid <= 0) return false;
    tag->start = std::strtoull(dash[2] + 1, &end, 10);
    if (!random) return end != dash[2] + 1 && *end == '\0';
    return end == dash[3] && std::strlen(dash[3] + 1) == 6;
}

// True when the temporary named name (after prefix) was made by a process of this boot and namespace
// that has ended.
bool abandoned(const char *rest, const ProcessTag &self) {
    ProcessTag tag;
    if (self.boot.empty() || !parse_tag(rest, &tag, true)) return false;
    if (tag.boot != self.boot || tag.namespace_ != self.namespace_) return false;
    if (tag.pid == self.pid && tag.start == self.start) return false;
    return start_of(tag.pid) != tag.start;  // gone (0), or the number now names a younger process
}

// Unnamed temporaries open now.
std::atomic<size_t> unnamed_open{0};

// How a descriptor is given a name: by the descriptor itself (AT_EMPTY_PATH, which asks for a
// capability that most users lack) or by its path in /proc. 0: not known yet.
std::atomic<int> link_way{0};
constexpr int kLinkByDescriptor = 1, kLinkByProc = 2;

int link_descriptor(int fd, int folder, const char *name) {
    const int way = link_way.load();
    if (way != kLinkByProc) {
        if (linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) {
            link_way.store(kLinkByDescriptor);
            return 0;
        }
        // Without the capability the descriptor's own name is refused as missing; once it was
        // granted, a missing name is the folder's.
        if (errno != ENOENT || way == kLinkByDescriptor) return -1;
    }
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW) != 0) return -1;
    link_way.store(kLinkByProc);
    return 0;
}

}  // namespace

void remove_abandoned_temporaries(const std::string &folder, const std::string &prefix) {
    const int listing = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR *dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return;
    }
    const int fd = dirfd(dir);
    const ProcessTag self = this_process();
    while (const dirent *entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        if (!abandoned(entry->d_name + prefix.size(), self)) continue;
        struct stat file;
        if (fstatat(fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

std::string process_tag() {
    const ProcessTag self = this_process();
    if (self.boot.empty()) return "";
    return self.boot + "-" + self.namespace_ + "-" + std::to_string(self.pid) + "-" + std::to_string(self.start);
}

bool tagged_process_runs(const std::string &tag) {
    const ProcessTag self = this_process();
    ProcessTag other;
    if (self.boot.empty() || !parse_tag(tag.c_str(), &other, false)) return false;
    if (other.boot != self.boot || other.namespace_ != self.namespace_) return false;
    if (other.pid == self.pid && other.start == self.start) return true;
    return start_of(other.pid) == other.start;
}

int create_temporary(int folder, const std::string &prefix, std::string *name, mode_t mode) {
    const std::string tag = process_tag();
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (temporaries.ending.load()) {
            errno = EINTR;
            return -1;
        }
        *name = prefix + (tag.empty() ? "" : tag + "-") + random_suffix();
        const int fd = openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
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

int create_unnamed_temporary(const std::string &folder) {
    if (temporaries.ending.load()) {
        errno = EINTR;
        return -1;
    }
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) unnamed_open.fetch_add(1);
    return fd;
}

bool unnamed_unsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

int name_unnamed_temporary(int fd, const std::string &path) {
    // Named after the handler has removed the temporaries, it would be an output that the log of
    // the run's end may not name.
    if (temporaries.ending.load()) {
        errno = EINTR;
        return -1;
    }
    return link_descriptor(fd, AT_FDCWD, path.c_str());
}

int list_unnamed_temporary(int fd, int folder, const std::string &prefix, std::string *name) {
    const std::string tag = process_tag();
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (temporaries.ending.load()) {
            errno = EINTR;
            return -1;
        }
        *name = prefix + (tag.empty() ? "" : tag + "-") + random_suffix();
        if (link_descriptor(fd, folder, name->c_str()) != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        remember(folder, *name);
        if (temporaries.ending.load()) {  // as in create_temporary
            remove_temporary(folder, *name);
            errno = EINTR;
            return -1;
        }
        return 0;
    }
    errno = EEXIST;
    return -1;
}

void close_unnamed_temporary(int fd) {
    close(fd);
    unnamed_open.fetch_sub(1);
}

size_t listed_temporaries() {
    std::lock_guard<std::mutex> hold(temporaries.lock);
    size_t count = unnamed_open.load();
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

#include "output_registry.h"

#include "temporaries.h"
#include "wording.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

using FileKey = OutputRegistry::FileKey;

FileKey output_key_of(const struct stat &info) {
    return FileKey{info.st_dev, info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}
// A source is known by its device and inode alone: its change time moves when it goes to the trash.
FileKey key_of(const struct stat &info) { return FileKey{info.st_dev, info.st_ino, 0, 0}; }

}  // namespace

bool holds_gif(const std::string &name) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    char signature[3];
    struct stat info;
    const bool gif = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && read(fd, signature, 3) == 3 &&
                     std::memcmp(signature, "GIF", 3) == 0;
    close(fd);
    return gif;
}

namespace {

// Reading the mask from /proc avoids umask(), whose set-and-restore would briefly change the mask
// under other threads that create files.
mode_t process_umask() {
    if (FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// The clock the kernel stamps files with: a file changed after this moment never carries an earlier
// time, as it could against the finer clock.
timespec coarse_now() {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace

size_t OutputRegistry::FileKeyHash::operator()(const FileKey &key) const {
    return std::hash<unsigned long long>()(static_cast<unsigned long long>(key.inode) * 1000003u ^
                                           static_cast<unsigned long long>(key.device));
}

namespace {

// The runs of this process that have a registry now, by number: the outputs of one of them are that
// run's, also for another run of the same process (the tests make several).
std::mutex runs_lock;
std::set<uint64_t> live_runs;
uint64_t runs_begun = 0;

uint64_t begin_run() {
    std::lock_guard<std::mutex> hold(runs_lock);
    live_runs.insert(++runs_begun);
    return runs_begun;
}

bool run_is_live(uint64_t run) {
    std::lock_guard<std::mutex> hold(runs_lock);
    return live_runs.count(run) != 0;
}

std::string writer_of(uint64_t run) {
    const std::string tag = process_tag();
    return tag.empty() ? "-" : tag + "/" + std::to_string(run);
}

}  // namespace

// The program never changes its mask, so it is read once for the run.
OutputRegistry::OutputRegistry()
    : m_new_file_mode(0666 & ~process_umask()), m_run_start(coarse_now()), m_run(begin_run()), m_writer(writer_of(m_run)) {}

OutputRegistry::~OutputRegistry() {
    std::lock_guard<std::mutex> hold(runs_lock);
    live_runs.erase(m_run);
}

SourceIdentity source_identity(const std::string &path, const struct stat &file, const timespec &birth,
                               const std::string &absolute) {
    SourceIdentity source{path, path, file, birth};
    if (!absolute.empty()) {
        source.absolute = absolute;
    } else if (char *resolved = realpath(path.c_str(), nullptr)) {
        source.absolute = resolved;
        std::free(resolved);
    }
    return source;
}

namespace {

const char kSourceAttribute[] = "user.vantorel.source";
const char kOutputAttribute[] = "user.vantorel.output";
constexpr size_t kDigestDigits = 32;

// The fields of a mark, separated by one blank each; false when one is missing or not a number.
class MarkFields {
public:
    explicit MarkFields(const char *text) : m_at(text) {}
    bool word(std::string *value) {
        const char *end = std::strchr(m_at, ' ');
        if (end == nullptr || end == m_at) return false;
        value->assign(m_at, size_t(end - m_at));
        m_at = end + 1;
        return true;
    }
    template <typename Number>
    bool number(Number *value) {
        std::string text;
        if (!word(&text) || text.find_first_not_of("0123456789") != std::string::npos) return false;
        errno = 0;
        const unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
        *value = static_cast<Number>(parsed);
        return errno == 0 && static_cast<unsigned long long>(*value) == parsed;
    }
    bool time(timespec *value) {  // "SECONDS.NANOSECONDS", or "-" for none
        std::string text;
        if (!word(&text)) return false;
        *value = timespec{};
        if (text == "-") return true;
        const size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || text.size() != dot + 10 ||
            text.find_first_not_of("0123456789.") != std::string::npos || text.find('.', dot + 1) != std::string::npos)
            return false;
        value->tv_sec = static_cast<time_t>(std::strtoll(text.c_str(), nullptr, 10));
        value->tv_nsec = std::strtol(text.c_str() + dot + 1, nullptr, 10);
        return true;
    }
    const char *rest() const { return m_at; }

private:
    const char *m_at;
};

OutputMark parse_mark(const char *value) {
    OutputMark mark;
    MarkFields fields(value);
    mark.version = -1;
    if (value[0] != 'v') {  // the first form: "DEVICE INODE PATH"
        if (fields.number(&mark.source_device) && fields.number(&mark.source_inode) && fields.rest()[0] != '\0') {
            mark.version = 1;
            mark.source = fields.rest();
        }
        return mark;
    }
    std::string version;
    if (!fields.word(&version) || version != "v2") return mark;
    if (fields.number(&mark.source_device) && fields.number(&mark.source_inode) && fields.time(&mark.source_birth) &&
        fields.word(&mark.writer) && fields.rest()[0] != '\0') {
        mark.version = 2;
        mark.source = fields.rest();
    } else {
        mark = OutputMark{};
        mark.version = -1;
    }
    return mark;
}

std::string time_text(const timespec &time) {
    if (time.tv_sec == 0 && time.tv_nsec == 0) return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(time.tv_sec), time.tv_nsec);
    return text;
}

std::string number_text(unsigned long long value) { return std::to_string(value); }

}  // namespace

OutputMark read_output_mark(const std::string &name, bool *unsupported) {
    char value[4096 + 512];
    const ssize_t length = lgetxattr(name.c_str(), kSourceAttribute, value, sizeof value - 1);
    if (unsupported != nullptr) *unsupported = length < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP);
    if (length < 0 && errno == ERANGE) {  // longer than any mark written: not one of ours
        OutputMark unknown;
        unknown.version = -1;
        return unknown;
    }
    if (length <= 0) return OutputMark{};
    value[length] = '\0';
    if (std::strlen(value) != size_t(length)) {  // a NUL inside: no form of ours
        OutputMark unknown;
        unknown.version = -1;
        return unknown;
    }
    return parse_mark(value);
}

bool read_output_facts(const std::string &name, OutputMark *mark) {
    if (mark->version != 2) return false;
    if (mark->has_facts) return true;
    char value[256];
    const ssize_t length = lgetxattr(name.c_str(), kOutputAttribute, value, sizeof value - 1);
    if (length <= 0) return false;
    value[length] = '\0';
    MarkFields fields(value);
    if (std::strlen(value) != size_t(length) || !fields.number(&mark->device) || !fields.number(&mark->inode) ||
        !fields.number(&mark->size) || std::strlen(fields.rest()) != kDigestDigits ||
        std::string(fields.rest()).find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    mark->digest = fields.rest();
    mark->has_facts = true;
    return true;
}

std::string mark_digest(const std::string &sha256) { return sha256.substr(0, kDigestDigits); }

bool names_source_file(const OutputMark &mark, const SourceIdentity &source) {
    if (mark.version != 1 && mark.version != 2) return false;
    if (mark.source_device != source.file.st_dev || mark.source_inode != source.file.st_ino) return false;
    // A file made anew may have been given a freed inode: where both births are known they must agree.
    const bool both_born = (mark.source_birth.tv_sec != 0 || mark.source_birth.tv_nsec != 0) &&
                           (source.birth.tv_sec != 0 || source.birth.tv_nsec != 0);
    return !both_born ||
           (mark.source_birth.tv_sec == source.birth.tv_sec && mark.source_birth.tv_nsec == source.birth.tv_nsec);
}

bool names_another_source(OutputMark &mark, const std::string &name, const struct stat &file,
                          const SourceIdentity &source) {
    if (mark.version != 1 && mark.version != 2) return false;
    if (mark.source == source.absolute || names_source_file(mark, source)) return false;
    // The very file written from another source is that source's, also once the source is gone (to
    // the trash, say: the output is then its only copy outside it). A copy claims nothing, nor does a
    // mark of the second form without the output's facts.
    if (mark.version == 2)
        return read_output_facts(name, &mark) && mark.device == file.st_dev && mark.inode == file.st_ino;
    // A mark of the first form cannot tell a copy from the output itself: its source claims the
    // output only while it is where the mark says (a folder moved to another file system converts).
    struct stat marked;
    if (lstat(mark.source.c_str(), &marked) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;  // what cannot be looked at may be there
}

void OutputRegistry::mark(int fd, const SourceIdentity &source, const struct stat &output, int64_t size,
                          const std::string &digest) {
    // The output's own facts first: short, they take the room inside the inode, and the source's,
    // which its other outputs share, the attribute block.
    const std::string facts = number_text(output.st_dev) + " " + number_text(output.st_ino) + " " +
                              number_text(static_cast<unsigned long long>(size)) + " " + mark_digest(digest);
    const std::string value = "v2 " + number_text(source.file.st_dev) + " " + number_text(source.file.st_ino) + " " +
                              time_text(source.birth) + " " + m_writer + " " + source.absolute;
    // Unsupported: no mark, and from now on the file system's outputs are judged without marks. A mark
    // without the facts (no room for them) still names the source; it proves no earlier output.
    if ((fsetxattr(fd, kOutputAttribute, facts.data(), facts.size(), 0) != 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) ||
        (fsetxattr(fd, kSourceAttribute, value.data(), value.size(), 0) != 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)))
        note_unmarked_device(output.st_dev);
}

bool OutputRegistry::earlier_than_this_run(const OutputMark &mark, const struct stat &file) const {
    if (mark.writer == m_writer) return true;
    if (!writer_has_ended(mark.writer)) return false;
    // A run that has ended, or one that cannot be seen from here (another machine, an earlier boot):
    // its output is earlier only when it was in place before this run began.
    return file.st_ctim.tv_sec < m_run_start.tv_sec ||
           (file.st_ctim.tv_sec == m_run_start.tv_sec && file.st_ctim.tv_nsec < m_run_start.tv_nsec);
}

bool OutputRegistry::writer_has_ended(const std::string &writer) const {
    const size_t slash = writer.rfind('/');
    if (slash == std::string::npos) return true;  // "-": nothing to ask
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_ended_writers.count(writer) != 0) return true;
    }
    const std::string tag = writer.substr(0, slash);
    bool running = false;
    if (tag == m_writer.substr(0, m_writer.rfind('/'))) {
        // Another run of this process: its outputs are its own while it lasts.
        char *end = nullptr;
        const unsigned long long run = std::strtoull(writer.c_str() + slash + 1, &end, 10);
        running = *end == '\0' && run_is_live(run);
    } else {
        running = tagged_process_runs(tag);
    }
    if (running) return false;
    // Once ended, for good: the process's number and start time name no other process.
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_ended_writers.size() >= 4096) m_ended_writers.clear();
    m_ended_writers.insert(writer);
    return true;
}

void OutputRegistry::note_unmarked_device(dev_t device) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (std::find(m_unmarked_devices.begin(), m_unmarked_devices.end(), device) == m_unmarked_devices.end())
        m_unmarked_devices.push_back(device);
}

bool OutputRegistry::first_unmarked_replacement(const std::string &folder) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_noted_folders.insert(folder).second;
}

void OutputRegistry::clear_abandoned_temporaries(const std::string &folder, const struct stat &folder_file,
                                                 const std::string &prefix) {
    constexpr size_t kSweptCap = 4096;
    {
        std::lock_guard<std::mutex> hold(m_swept_lock);
        if (m_swept.size() >= kSweptCap) m_swept.clear();
        if (!m_swept.emplace(folder_file.st_dev, folder_file.st_ino).second) return;
    }
    remove_abandoned_temporaries(folder, prefix);
}

OutputCheck OutputRegistry::check(const std::string &name, const SourceIdentity &source, mode_t *mode,
                                  std::string *reason, Seen *seen) {
    *mode = m_new_file_mode;
    struct stat existing;
    if (lstat(name.c_str(), &existing) != 0) {
        // Nothing there, or nothing that can be looked at: what is there is judged when the output is
        // put in place, which never replaces an unseen file.
        if (seen != nullptr) seen->exists = false;
        return OutputCheck::free_to_write;
    }
    if (seen != nullptr) {
        seen->exists = true;
        seen->file = existing;
    }
    if (key_of(existing) == key_of(source.file)) {
        // A GIF stored under its own output's name is replaced by that output, but only as it was read:
        // rewritten in place since (the same inode), it holds another picture, which nothing else keeps.
        // Its size and modification time say so, and its change time, which no writer can set back.
        if (existing.st_size != source.file.st_size || existing.st_mtim.tv_sec != source.file.st_mtim.tv_sec ||
            existing.st_mtim.tv_nsec != source.file.st_mtim.tv_nsec ||
            existing.st_ctim.tv_sec != source.file.st_ctim.tv_sec ||
            existing.st_ctim.tv_nsec != source.file.st_ctim.tv_nsec) {
            *reason = detail_words::kChangedInConversion;
            return OutputCheck::refused;
        }
        *mode = existing.st_mode & 07777;
        return OutputCheck::replaces_source;
    }
    if (S_ISDIR(existing.st_mode)) {  // a rename cannot replace it
        *reason = detail_words::kFolder;
        return OutputCheck::refused;
    }
    bool ours = false;  // an output this run wrote from this source
    bool unmarked_device = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_source_of_output.find(output_key_of(existing));
        if (found != m_source_of_output.end()) {
            const auto &writer = m_sources[found->second];
            if (!(writer.first == key_of(source.file))) {
                *reason = fill(detail_words::kWrittenInRun, {writer.second});
                return OutputCheck::refused;
            }
            ours = true;
        }
        unmarked_device = std::find(m_unmarked_devices.begin(), m_unmarked_devices.end(), existing.st_dev) !=
                          m_unmarked_devices.end();
    }
    // Another process, or an earlier run, wrote it from another source, which may still need it. The
    // same name re-made (a GIF edited and saved anew), the same file at a new path and a copy may
    // replace it.
    bool unsupported = false;
    OutputMark mark = read_output_mark(name, &unsupported);
    if (names_another_source(mark, name, existing, source)) {
        *reason = fill(detail_words::kWrittenFrom, {mark.source});
        return OutputCheck::refused;
    }
    if (unsupported) note_unmarked_device(existing.st_dev);
    // Where the file system keeps no marks, an output of another source cannot be told from any other
    // file. One that appeared after this run began (its inode changed since: a rename or a write) and
    // is not this run's own was written by another program meanwhile, most likely another run on a
    // GIF of the same name: it stays. An older one is replaced, and the caller says that it could not
    // tell whose it was.
    const bool unknown = !ours && mark.version == 0 && (unsupported || unmarked_device);
    if (unknown && (existing.st_ctim.tv_sec > m_run_start.tv_sec ||
                    (existing.st_ctim.tv_sec == m_run_start.tv_sec && existing.st_ctim.tv_nsec >= m_run_start.tv_nsec))) {
        *reason = detail_words::kWrittenByAnother;
        return OutputCheck::refused;
    }
    if (holds_gif(name)) {
        *reason = detail_words::kGifFile;
        return OutputCheck::refused;
    }
    if (S_ISREG(existing.st_mode)) {
        // A file the user has made read-only stays as it is, also for a user (root) whom the system
        // would let write it.
        if (access(name.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0) {
            *reason = detail_words::kReadOnly;
            return OutputCheck::refused;
        }
        *mode = existing.st_mode & 07777;
    }
    return unknown ? OutputCheck::replaces_unmarked : OutputCheck::free_to_write;
}

void OutputRegistry::record(const std::string &name, const SourceIdentity &source) {
    struct stat written;
    if (stat(name.c_str(), &written) != 0) return;
    record(name, source, written, nullptr);
}

void OutputRegistry::record(const std::string &name, const SourceIdentity &source, const struct stat &written,
                            const struct stat *folder) {
    std::lock_guard<std::mutex> hold(m_lock);
    const FileKey source_key = key_of(source.file);
    auto found = m_source_index.find(source_key);
    if (found == m_source_index.end()) {
        found = m_source_index.emplace(source_key, m_sources.size()).first;
        m_sources.emplace_back(source_key, source.path);
    }
    m_source_of_output[output_key_of(written)] = found->second;
    if (folder == nullptr) return;
    FolderNames &names = m_folder_names[key_of(*folder)];
    if (!names.whole) return;
    names.names.insert(name.substr(name.rfind('/') + 1));
    if (names.names.size() > kListedNamesMost) {
        names.whole = false;
        std::unordered_set<std::string>().swap(names.names);
    }
}

namespace {

// The names in folder, up to most + 1 of them; false when it could not be listed to its end.
bool list_names(const std::string &folder, size_t most, std::vector<std::string> *names) {
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.c_str()), closedir);
    if (dir == nullptr) return false;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (entry == nullptr) return errno == 0;
        if (entry->d_name[0] == '.' && (entry->d_name[1] == '\0' || (entry->d_name[1] == '.' && entry->d_name[2] == '\0')))
            continue;
        names->emplace_back(entry->d_name);
        if (names->size() > most) return true;
    }
}

}  // namespace

bool OutputRegistry::may_hold_earlier(const std::string &folder, const struct stat &folder_file,
                                      const std::string &base) const {
    const FileKey key = key_of(folder_file);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_folder_names.find(key);
        if (found != m_folder_names.end() && found->second.listed)
            return !found->second.whole || found->second.names.count(base) != 0;
    }
    // The first look at the folder in this run. (Two threads may both list it; what they add is the same.)
    std::vector<std::string> listed;
    const bool complete = list_names(folder, kListedNamesMost, &listed);
    std::lock_guard<std::mutex> hold(m_lock);
    FolderNames &names = m_folder_names[key];
    names.listed = true;
    if (!complete || listed.size() > kListedNamesMost) {
        names.whole = false;
        std::unordered_set<std::string>().swap(names.names);
    }
    if (names.whole) {
        names.names.insert(listed.begin(), listed.end());
        if (names.names.size() > kListedNamesMost) {
            names.whole = false;
            std::unordered_set<std::string>().swap(names.names);
        }
    }
    return !names.whole || names.names.count(base) != 0;
}

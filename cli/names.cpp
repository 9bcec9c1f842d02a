#include "names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>

#include "gif_tree.h"
#include "pipe.h"

namespace {

// The text of a NUL met in a list of lines: its names end with NUL, and -0 was left out.
const char kNulInLines[] = "a NUL byte in a list of lines (names that end with NUL need -0)";

// The jobs of one name, in order: the name itself, or the GIF files of a folder's tree.
void add_name(Run &run, const std::string &name, JobLine &line) {
    const std::string output_dir = without_trailing_slashes(run.settings.output_dir);
    if (run.settings.piped && name == kPipedName) {
        add_piped(run, line, output_dir);
        return;
    }
    struct stat info;
    const bool looked = stat(name.c_str(), &info) == 0;
    if (!looked || !S_ISDIR(info.st_mode)) {
        // A name that cannot be looked at goes to the driver, which says why it cannot be opened.
        add_source(run, line, name, output_dir, name.substr(name.rfind('/') + 1), nullptr,
                   looked && S_ISREG(info.st_mode) ? int64_t(info.st_size) : 0);
        return;
    }
    if (!run.settings.recursive) {
        add_failure(run, line, name, (std::string(std::strerror(EISDIR)) + " (-r converts the GIF files of its tree)").c_str());
        return;
    }
    const size_t below = folder_prefix(name).size();
    std::string tree = output_dir.empty() ? "" : tree_name(name);
    if (!tree.empty()) tree += '/';
    int64_t found = 0;
    bool unreadable = false;
    walk_gif_files(
        name,
        [&](const std::string &path) {
            ++found;
            add_source(run, line, path, output_dir, tree + path.substr(below));
            return true;
        },
        [&](const std::string &folder, int error) {
            unreadable = true;
            add_failure(run, line, folder, std::strerror(error));
        });
    // A named folder that gives nothing is said, not passed over in silence (it is no failure).
    if (found == 0 && !unreadable) add_note(run, line, name, "no GIF file in this folder or below it");
}

using FirstLine = NameList::FirstLine;

// Reads the first line; a NUL in it (find -print0 without -0) means that nothing of the list can be
// trusted. At most that line is read, so a list without a line end stops at its first NUL.
FirstLine read_first_line(FILE *list) {
    FirstLine first;
    int c = EOF;
    errno = 0;
    try {
        while ((c = std::getc(list)) != EOF && c != '\n' && c != '\0') first.name.push_back(static_cast<char>(c));
    } catch (const std::bad_alloc &) {
        std::string().swap(first.name);
        while ((c = std::getc(list)) != EOF && c != '\n' && c != '\0') {
        }
        if (c != '\0') first.state = FirstLine::State::out_of_memory;
    }
    if (c == '\0') {
        first.state = FirstLine::State::nul;
    } else if (c == EOF && std::ferror(list) != 0) {
        first.state = FirstLine::State::failed;
        first.error = errno != 0 ? errno : EIO;
    } else if (first.state == FirstLine::State::none && (c == '\n' || !first.name.empty())) {
        first.state = FirstLine::State::read;
    }
    return first;
}

}  // namespace

NameList::~NameList() {
    if (m_file != nullptr && m_file != stdin) std::fclose(m_file);
}

int NameList::open(const Settings &settings) {
    if (settings.files_from == nullptr) return -1;
    m_name = std::string("--files-from ") + settings.files_from;
    m_file = std::strcmp(settings.files_from, "-") == 0 ? stdin : std::fopen(settings.files_from, "re");
    if (m_file == nullptr) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, m_name.c_str(), reason_of(errno).c_str());
        return 1;
    }
    // A NUL-separated list given without -0 (find -print0 | vantorel-cli --files-from -) would be one
    // name: said before anything is converted.
    if (!settings.null_separated) {
        m_first = read_first_line(m_file);
        if (m_first.state == FirstLine::State::nul) return usage_error(m_name + ": " + kNulInLines);
    }
    return -1;
}

bool names_grow(const Settings &settings, const NameList &list) {
    if (list.given() || settings.watch) return true;
    if (!settings.recursive) return false;
    for (const std::string &name : settings.names) {
        struct stat info;
        if (stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    }
    return false;
}

void add_name_or_fail(Run &run, const std::string &name, JobLine &line) {
    try {
        add_name(run, name, line);
    } catch (const std::bad_alloc &) {
        add_failure(run, line, name, "out of memory");
    }
}

void add_listed_names(Run &run, NameList &names, JobLine &line) {
    FILE *const list = names.m_file;
    const std::string &list_name = names.m_name;
    const NameList::FirstLine &first = names.m_first;
    using State = NameList::FirstLine::State;
    const int separator = run.settings.null_separated ? '\0' : '\n';
    int64_t number = 1;
    if (first.state == State::read && !first.name.empty()) add_name_or_fail(run, first.name, line);
    if (first.state == State::out_of_memory) add_failure(run, line, list_name, "name 1: out of memory");
    if (first.state == State::failed) {
        add_failure(run, line, list_name, std::strerror(first.error));
        return;
    }
    if (first.state != State::none) ++number;
    char *buffer = nullptr;
    size_t size = 0;
    for (;; ++number) {
        errno = 0;
        const ssize_t length = getdelim(&buffer, &size, separator, list);
        if (length < 0) {
            const int error = errno;
            if (error == ENOMEM && std::feof(list) == 0) {
                clearerr(list);
                for (int c; (c = std::fgetc(list)) != EOF && c != separator;) {
                }
                char reason[64];
                std::snprintf(reason, sizeof reason, "name %lld: out of memory", static_cast<long long>(number));
                add_failure(run, line, list_name, reason);
                continue;
            }
            if (std::feof(list) == 0) add_failure(run, line, list_name, std::strerror(error != 0 ? error : EIO));
            break;
        }
        if (buffer[length - 1] == static_cast<char>(separator)) buffer[length - 1] = '\0';
        if (separator != '\0' && std::memchr(buffer, '\0', size_t(length) - 1) != nullptr) {
            char reason[160];
            std::snprintf(reason, sizeof reason, "name %lld: %s", static_cast<long long>(number), kNulInLines);
            add_failure(run, line, list_name, reason);
            break;
        }
        if (buffer[0] == '\0') continue;  // blank lines name nothing
        try {
            add_name_or_fail(run, std::string(buffer), line);
        } catch (const std::bad_alloc &) {  // no memory for a copy of the name
            char reason[64];
            std::snprintf(reason, sizeof reason, "name %lld: out of memory", static_cast<long long>(number));
            add_failure(run, line, list_name, reason);
        }
    }
    std::free(buffer);
}

// With -o the watched files' outputs are named as with -o and -r -o (with -r each folder keeps its
// name and its tree below DIR). A file told again while its job waits is converted once.
void watch_folders(Run &run, JobLine &line, FolderWatch &watch) {
    const Settings &settings = run.settings;
    const std::string output_dir = without_trailing_slashes(settings.output_dir);
    std::vector<std::string> trees;  // what each folder's files are named below DIR by, with '/'
    for (const std::string &name : settings.names)
        trees.push_back(output_dir.empty() || !settings.recursive ? "" : tree_name(name) + "/");
    struct Waiting {
        std::mutex lock;
        std::set<std::string> paths;  // told, and not begun yet
    };
    const auto waiting = std::make_shared<Waiting>();
    WatchCalls calls;
    calls.file = [&, waiting](const std::string &path, size_t root, const std::string &below) {
        try {
            {
                std::lock_guard<std::mutex> hold(waiting->lock);
                if (!waiting->paths.insert(path).second) return;
            }
            add_source(run, line, path, output_dir, trees[root] + below, [waiting, path] {
                std::lock_guard<std::mutex> hold(waiting->lock);
                waiting->paths.erase(path);
            });
        } catch (const std::bad_alloc &) {
            add_failure(run, line, path, "out of memory");
        }
    };
    calls.failed = [&](const std::string &folder, int error) {
        add_failure(run, line, folder, ("cannot watch it: " + FolderWatch::error_text(error)).c_str());
    };
    calls.gone = [&](size_t root) {
        add_failure(run, line, settings.names[root], "the watched folder was removed or moved away");
    };
    calls.overflowed = [&] {
        for (const std::string &name : settings.names)
            add_note(run, line, name,
                     "note: the system dropped events of the watched folders (too many changes at once), so GIF files "
                     "that arrived meanwhile may not be converted");
    };
    watch.tell_existing(calls);
    int error = 0;
    if (!watch.run(&error))
        add_failure(run, line, settings.names.front(),
                    ("the events of the watched folders cannot be read: " + reason_of(error)).c_str());
}

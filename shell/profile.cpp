/*
 * Looks up and changes single values in an INI file by scanning its text afresh on every call.
 * Reads and writes share one path: read_lines splits the file into lines, and find_key reports
 * where the wanted section and key stand. A read then cuts the value out of the line it found,
 * while a write edits the line list, joins it again and hands the whole text to replace_file. The
 * integer functions convert to and from text on top of the string functions. Nothing is kept
 * between calls except the file itself.
 */
#include "profile.h"

#include "folders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The ending is remembered per line, so a rewrite gives back untouched lines as they were even in
// a file that mixes both endings.
struct Line {
    std::string text;  // without the line ending
    bool cr = false;   // ended in "\r\n"
};

// The file's lines; an unreadable or missing file has none.
std::vector<Line> read_lines(const std::string &file) {
    std::vector<Line> lines;
    FILE *stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return lines;
    std::string content;
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, got);
    std::fclose(stream);

    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        Line line{content.substr(start, end - start), false};
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.cr = true;
        }
        lines.push_back(std::move(line));
        // Without a final '\n', end is content.size() and start moves past it, which ends the
        // loop. "a\nb" and "a\nb\n" both give two lines; a closing line break adds no empty third
        // one.
        start = end + 1;
    }
    return lines;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string &text, size_t begin, size_t end) {
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Folds A-Z alone, whatever the locale: 'S' (83) becomes 's' (115), while the bytes of UTF-8
// letters must match exactly.
bool same_name(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The section name when the line is a section header ("[name]", blanks allowed around it).
bool section_header(const std::string &text, std::string &name) {
    size_t open = 0;
    while (open < text.size() && is_blank(text[open])) ++open;
    if (open == text.size() || text[open] != '[') return false;
    // The first ']' closes the name and text after it is ignored, so "[ Info ] x" names "Info".
    size_t close = text.find(']', open + 1);
    if (close == std::string::npos) return false;
    name = trimmed(text, open + 1, close);
    return true;
}

// Where the value of a key line starts (just after its '='), or npos for lines that hold no key:
// comments (';' first), lines without '=' and section headers.
size_t key_line(const std::string &text, std::string &key) {
    size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    if (first == text.size() || text[first] == ';' || text[first] == '[') return std::string::npos;
    // The first '=' divides the line, so values may hold more of them: "a = b=c" gives key "a" and
    // returns 3, and the value is " b=c" with its leading blank.
    size_t equals = text.find('=', first);
    if (equals == std::string::npos) return std::string::npos;
    key = trimmed(text, first, equals);
    return equals + 1;
}

// Holds the three outcomes a write tells apart: key found, section without the key, and no
// section. The indices fit the line list only until something is inserted into it.
struct Found {
    long section = -1;      // index of the header line, -1 when the section is missing
    long section_end = -1;  // index just past the section's last line
    long key = -1;          // index of the key's line, -1 when missing
    size_t value_at = 0;    // offset of the value in that line
};

Found find_key(const std::vector<Line> &lines, const std::string &section, const std::string &key) {
    Found found;
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (section_header(lines[i].text, name)) {
            // The next header ends the search, even one that repeats the same name, so keys in a
            // later duplicate section are not seen.
            if (found.section >= 0) {
                found.section_end = static_cast<long>(i);
                return found;
            }
            if (same_name(name, section)) found.section = static_cast<long>(i);
            continue;
        }
        if (found.section < 0 || found.key >= 0) continue;
        size_t value_at = key_line(lines[i].text, name);
        if (value_at != std::string::npos && same_name(name, key)) {
            found.key = static_cast<long>(i);
            found.value_at = value_at;
        }
    }
    // No header follows the last section, so it runs to the end of the file.
    if (found.section >= 0) found.section_end = static_cast<long>(lines.size());
    return found;
}

// The length 3 is passed explicitly because a plain C string would stop before the NUL and leave
// it out of the set.
bool has_line_break(const std::string &text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

int write_all(int fd, const std::string &content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        // write may take fewer bytes than asked; the loop goes on from the first byte not yet
        // written.
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Writes content to a new file beside target and renames it over target.
int replace_file(const std::string &file, const std::string &content) {
    std::string target = file;
    char resolved[PATH_MAX];
    if (realpath(file.c_str(), resolved) != nullptr) target = resolved;  // keep a link a link

    size_t slash = target.find_last_of('/');
    if (slash != std::string::npos && make_folders(target.substr(0, slash), 0700) != 0) return 1;

    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) return 1;
    struct stat old;
    bool failed = write_all(fd, content) != 0;
    // mkstemp creates the file for its owner alone; an existing profile passes on its permission
    // bits, a new one keeps the narrow mode.
    if (!failed && stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    // The data must reach the disk before the rename, or a crash could leave the profile's name on
    // incomplete content.
    if (!failed) failed = fsync(fd) != 0;
    // Runs after a failure too, so the descriptor is released; an error from close counts because
    // a delayed write error may first show here.
    if (close(fd) != 0) failed = true;
    if (!failed) failed = rename(temp.c_str(), target.c_str()) != 0;
    if (failed) unlink(temp.c_str());
    return failed ? 1 : 0;
}

}  // namespace

std::string profile_file_path(const std::string &program_name) {
    std::string folder;
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char *home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd *entry = getpwuid(getuid());
            home = entry != nullptr ? entry->pw_dir : "";
        }
        folder = std::string(home) + "/.config";
    }
    return folder + "/" + program_name + ".INI";
}

std::string read_profile_string(const std::string &file, const std::string &section, const std::string &key,
                                const std::string &fallback) {
    std::vector<Line> lines = read_lines(file);
    Found found = find_key(lines, section, key);
    if (found.key < 0) return fallback;
    // For "key=" the offset equals the line's length, which substr accepts and answers with "".
    return lines[static_cast<size_t>(found.key)].text.substr(found.value_at);
}

int32_t read_profile_int(const std::string &file, const std::string &section, const std::string &key,
                         int32_t fallback) {
    const std::string missing(1, '\0');  // no stored value can hold a NUL
    std::string text = read_profile_string(file, section, key, missing);
    size_t at = 0;
    while (at < text.size() && is_blank(text[at])) ++at;
    // The marker needs its own test: NUL is neither blank nor digit, so it would otherwise parse
    // as 0 instead of giving fallback.
    if (text == missing || at == text.size()) return fallback;

    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // The cap is 2147483648, one above INT32_MAX, so that "-9999999999" becomes exactly
        // INT32_MIN; a positive number is lowered by one below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;  // keeps the sum bounded
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

int write_profile_string(const std::string &file, const std::string &section, const std::string &key,
                         const std::string &value) {
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return 1;
    // Such names could be written but not found again: section_header stops at the first ']',
    // key_line at the first '=', and a key starting with ';' or '[' is not taken as a key line.
    if (section.find(']') != std::string::npos || key.empty() || key.find('=') != std::string::npos ||
        key[0] == ';' || key[0] == '[')
        return 1;

    std::vector<Line> lines = read_lines(file);
    bool cr = !lines.empty() && lines[0].cr;  // new lines follow the file's own line ending
    Found found = find_key(lines, section, key);
    if (found.key >= 0) {
        Line &line = lines[static_cast<size_t>(found.key)];
        // Everything up to and including '=' stays, so writing 7 over "  Key = 5" gives "  Key
        // =7".
        line.text = line.text.substr(0, found.value_at) + value;
    } else if (found.section >= 0) {
        // After the section's last line that is not blank, so blank lines between sections stay put.
        long at = found.section_end;
        // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, at goes
        // from 3 to 2 and the new key lands before the blank line. The bound keeps it below the
        // header in a section of blank lines.
        while (at > found.section + 1 && trimmed(lines[static_cast<size_t>(at - 1)].text, 0,
                                                 lines[static_cast<size_t>(at - 1)].text.size()).empty())
            --at;
        lines.insert(lines.begin() + at, Line{key + "=" + value, cr});
    } else {
        // Sets the new section off with an empty line, except in an empty file or after a line
        // that is already empty.
        if (!lines.empty() && !lines.back().text.empty()) lines.push_back(Line{"", cr});
        lines.push_back(Line{"[" + section + "]", cr});
        lines.push_back(Line{key + "=" + value, cr});
    }

    std::string content;
    for (const Line &line : lines) content += line.text + (line.cr ? "\r\n" : "\n");
    return replace_file(file, content);
}

int write_profile_int(const std::string &file, const std::string &section, const std::string &key, int32_t value) {
    return write_profile_string(file, section, key, std::to_string(value));
}

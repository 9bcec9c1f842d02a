#include "printable.h"

#include <cstring>

namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

// A character of a name within a sentence: itself, or '?' for a control character.
char in_one_line(char c) { return is_control(static_cast<unsigned char>(c)) ? '?' : c; }

// The escape of a control character inside $'...': \n, \t ... or three octal digits.
void append_escape(std::string &out, unsigned char c) {
    static const char kNamed[] = "\a\b\t\n\v\f\r";
    static const char kLetters[] = "abtnvfr";
    if (const char *named = c != 0 ? std::strchr(kNamed, c) : nullptr) {
        out += '\\';
        out += kLetters[named - kNamed];
        return;
    }
    out += '\\';
    out += static_cast<char>('0' + ((c >> 6) & 7));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

}  // namespace

std::string printable_name(const std::string &name) {
    bool plain = true;
    for (unsigned char c : name) plain = plain && !is_control(c);
    if (plain) return name;
    // Inside '...' everything but ' stands for itself; a control character closes the quotes and
    // goes in $'...'; ' becomes '\''.
    std::string out = "'";
    bool escaping = false;
    for (unsigned char c : name) {
        if (is_control(c)) {
            if (!escaping) out += "'$'";
            escaping = true;
            append_escape(out, c);
            continue;
        }
        if (escaping) out += "''";
        escaping = false;
        if (c == '\'')
            out += "'\\''";
        else
            out += static_cast<char>(c);
    }
    out += '\'';
    return out;
}

std::string one_line(std::string text) {
    for (char &c : text) c = in_one_line(c);
    return text;
}

void put_one_line(const char *text, FILE *stream) {
    for (const char *c = text; *c != '\0'; ++c) std::fputc(in_one_line(*c), stream);
}

/*
 * Turns the facts of one file into a line of JSON and keeps the first error met in writing such
 * lines. report_line passes names, text and notes through json_string, which steps through its
 * input by the lengths utf8_length measures, so broken bytes cannot spoil a record. Report::write
 * adds the line end and flushes at once; Report::finish comes last and gives the error kept in
 * m_error.
 */
#include "report.h"

#include <cerrno>

namespace {

// The length of the well-formed UTF-8 character at text[at] (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when the byte there begins none.
size_t utf8_length(const std::string &text, size_t at) {
    // Past the end this gives 0, which no range of follows accepts, so a character cut off by the
    // end of text counts as broken.
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0; };
    const unsigned char first = byte(0);
    const auto follows = [&](size_t k, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (first < 0x80) return 1;
    // C0 and C1 begin only overlong forms and reach the final 0, as do stray bytes from 80 to BF.
    // C3 A9 gives 2, but C3 41 gives 0, as 41 is below 80.
    if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
    if (first == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (first == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (first >= 0xE1 && first <= 0xEF) return follows(1) && follows(2) ? 3 : 0;
    if (first == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (first >= 0xF1 && first <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (first == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

void add_escape(std::string &out, const char *prefix, unsigned value) {
    static const char kHex[] = "0123456789abcdef";
    out += prefix;
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

std::string strings(const std::vector<std::string> &names) {
    std::string list = "[";
    for (const std::string &name : names) list += (list.size() > 1 ? "," : "") + json_string(name);
    return list + "]";
}

}  // namespace

std::string json_string(const std::string &bytes) {
    std::string out = "\"";
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        const size_t length = utf8_length(bytes, at);
        if (length == 0) {
            out += "\\ufffd";  // U+FFFD, the replacement character
            // One byte only is passed over, so that a good character behind a broken one survives:
            // C3 41 becomes U+FFFD and then A.
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(bytes, at, length);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20) {
            add_escape(out, "\\u00", c);
        } else {
            out += static_cast<char>(c);
        }
        at += length;
    }
    return out + "\"";
}

// outcome goes in unescaped, so it must hold no character that JSON escapes.
std::string report_line(const std::string &source, const char *outcome, const FileFacts &facts, bool dry_run) {
    std::string outputs = "[";
    for (const OutputFile &output : facts.outputs) {
        outputs += (outputs.size() > 1 ? "," : "") + std::string("{\"name\":") + json_string(output.name) +
                   ",\"bytes\":" + (output.bytes < 0 ? "null" : std::to_string(output.bytes)) + "}";
    }
    outputs += "]";
    return "{\"source\":" + json_string(source) + ",\"outcome\":\"" + outcome + "\",\"text\":" + json_string(facts.text) +
           ",\"outputs\":" + outputs +
           ",\"bytes_read\":" + (facts.source_bytes < 0 ? "null" : std::to_string(facts.source_bytes)) +
           ",\"removed\":" + strings(facts.removed) + ",\"trashed\":" + (facts.trashed ? "true" : "false") +
           ",\"note\":" + (facts.note.empty() ? "null" : json_string(facts.note)) +
           ",\"dry_run\":" + (dry_run ? "true" : "false") + "}";
}

void Report::write(const std::string &line) noexcept {
    if (m_file == nullptr) return;
    // errno is cleared so that a failure that sets none is kept as EIO. An earlier error does not
    // stop later records from being tried.
    errno = 0;
    if ((std::fputs(line.c_str(), m_file) == EOF || std::fputc('\n', m_file) == EOF || std::fflush(m_file) != 0) &&
        m_error == 0)
        m_error = errno != 0 ? errno : EIO;
}

int Report::finish() noexcept {
    if (m_file == nullptr) return 0;
    errno = 0;
    if (std::fflush(m_file) != 0 && m_error == 0) m_error = errno != 0 ? errno : EIO;
    // The stream's error flag stays set, so it also shows a failure that no call here returned.
    if (m_error == 0 && std::ferror(m_file) != 0) m_error = EIO;
    return m_error;
}

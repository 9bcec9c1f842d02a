/*
 * Turns a JSON text into a tree of Value by recursive descent, in one pass with a single cursor
 * that only moves forward. parse clears the caller's Value and hands it to a Parser, whose
 * parse_value fills it in place and calls itself for each item and member. A failure anywhere
 * comes back as false through all the callers, and the reason recorded first is the one reported.
 * On the finished tree a lookup of a missing key gives a shared null value, so lookups can be
 * chained without checks.
 */
#include "json_reader.h"

#include <cstdlib>

namespace json_reader {

namespace {

class Parser {
public:
    explicit Parser(const std::string &text) : m_text(text) {}

    // The value and the blanks after it must reach the end of the text: "1 2" stops at the 2 and
    // fails at byte 2.
    bool document(Value *value) {
        if (!parse_value(value, 0)) return false;
        blanks();
        return m_at == m_text.size() || fail("text after the value");
    }
    std::string error;

private:
    bool fail(const std::string &why) {
        // Keeps the first reason only, so hex4's message survives when parse_string then reports a
        // lone surrogate over it.
        if (error.empty()) error = why + " at byte " + std::to_string(m_at);
        return false;
    }
    void blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool literal(const char *word) {
        const std::string w(word);
        // compare clamps at the end of the text, so a cut "tru" is a mismatch and not a read past
        // the end.
        if (m_text.compare(m_at, w.size(), w) != 0) return fail("an unknown word");
        m_at += w.size();
        return true;
    }
    // The first byte carries the top bits and each later one six more: 0xE9 becomes C3 A9.
    static void put_utf8(std::string &out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    bool hex4(unsigned *code) {
        if (m_at + 4 > m_text.size()) return fail("a short \\u escape");
        const std::string digits = m_text.substr(m_at, 4);
        char *end = nullptr;
        *code = unsigned(std::strtoul(digits.c_str(), &end, 16));
        if (end != digits.c_str() + 4) return fail("a bad \\u escape");
        m_at += 4;
        return true;
    }
    bool parse_string(std::string *out) {
        // Both callers have checked that the cursor stands on the opening quote.
        ++m_at;  // the quote
        while (m_at < m_text.size()) {
            // Unsigned, or UTF-8 bytes from 0x80 up could be negative and count as control
            // characters below.
            const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("a control character in a string");
            if (c != '\\') {
                *out += char(c);
                continue;
            }
            // A backslash as the last byte has nothing to escape and ends as an unended string.
            if (m_at >= m_text.size()) break;
            const char e = m_text[m_at++];
            switch (e) {
            case '"': case '\\': case '/': *out += e; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'n': *out += '\n'; break;
            case 'r': *out += '\r'; break;
            case 't': *out += '\t'; break;
            case 'u': {
                unsigned code = 0;
                if (!hex4(&code)) return false;
                if (code >= 0xD800 && code < 0xDC00) {
                    unsigned low = 0;
                    if (m_text.compare(m_at, 2, "\\u") != 0) return fail("a lone surrogate");
                    m_at += 2;
                    if (!hex4(&low) || low < 0xDC00 || low >= 0xE000) return fail("a lone surrogate");
                    // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                put_utf8(*out, code);
                break;
            }
            default:
                return fail("an unknown escape");
            }
        }
        return fail("an unended string");
    }
    bool parse_value(Value *value, int depth) {
        // Bounds the recursion, and so the stack; the outermost value has depth 0, so 65 nested
        // levels pass.
        if (depth > 64) return fail("too deep");
        blanks();
        if (m_at >= m_text.size()) return fail("no value");
        const char c = m_text[m_at];
        if (c == '{') {
            value->kind = Value::Kind::object;
            ++m_at;
            blanks();
            // The empty object ends here because the loop wants a key on every turn, which is also
            // why {"a":1,} fails.
            if (m_at < m_text.size() && m_text[m_at] == '}') return ++m_at, true;
            for (;;) {
                blanks();
                if (m_at >= m_text.size() || m_text[m_at] != '"') return fail("no key");
                std::string key;
                if (!parse_string(&key)) return false;
                blanks();
                if (m_at >= m_text.size() || m_text[m_at++] != ':') return fail("no ':'");
                // Must come before members[key] below, which would create the entry and make every
                // key look repeated.
                if (value->members.count(key) != 0) return fail("a repeated key " + key);
                if (!parse_value(&value->members[key], depth + 1)) return false;
                blanks();
                if (m_at < m_text.size() && m_text[m_at] == ',') { ++m_at; continue; }
                if (m_at < m_text.size() && m_text[m_at] == '}') return ++m_at, true;
                return fail("no ',' or '}'");
            }
        }
        if (c == '[') {
            value->kind = Value::Kind::array;
            ++m_at;
            blanks();
            if (m_at < m_text.size() && m_text[m_at] == ']') return ++m_at, true;
            for (;;) {
                // The pointer to this new item stays valid during the call, since items grows
                // again only after it returns.
                value->items.emplace_back();
                if (!parse_value(&value->items.back(), depth + 1)) return false;
                blanks();
                if (m_at < m_text.size() && m_text[m_at] == ',') { ++m_at; continue; }
                if (m_at < m_text.size() && m_text[m_at] == ']') return ++m_at, true;
                return fail("no ',' or ']'");
            }
        }
        if (c == '"') {
            value->kind = Value::Kind::string;
            return parse_string(&value->string);
        }
        if (c == 't' || c == 'f') {
            value->kind = Value::Kind::boolean;
            value->boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        // kind needs no setting: every Value that gets here is freshly made and already null.
        if (c == 'n') return literal("null");
        const char *start = m_text.c_str() + m_at;
        char *end = nullptr;
        value->kind = Value::Kind::number;
        value->number = std::strtod(start, &end);
        // The test of the first character refuses what strtod takes but JSON does not, such as +1,
        // .5 or inf.
        if (end == start || (c != '-' && (c < '0' || c > '9'))) return fail("no value");
        m_at += size_t(end - start);
        return true;
    }

    // Only a reference, so the text must outlive the Parser. m_at never passes its size.
    const std::string &m_text;
    size_t m_at = 0;
};

}  // namespace

const Value &Value::operator[](const std::string &key) const {
    // Static, so the reference handed out stays valid after the return, also for a Value that is
    // no object.
    static const Value none;
    const auto found = members.find(key);
    return found == members.end() ? none : found->second;
}

// On failure *value keeps whatever was parsed before the error; *error is written only then.
bool parse(const std::string &text, Value *value, std::string *error) {
    Parser parser(text);
    *value = Value{};
    if (parser.document(value)) return true;
    *error = parser.error;
    return false;
}

}  // namespace json_reader

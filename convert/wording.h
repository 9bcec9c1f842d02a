// The words of the texts users read of a failed file. The converter writes them in English, as the
// headless tool prints them; the window hands failure_text() a Wording of the user's language.
//
// Every English text is written once, marked with QT_TRANSLATE_NOOP("FailureText", ...), which leaves
// it as it is and lets Qt's lupdate gather it into the translation files. "%1", "%2" ... in a text
// stand for the values put in (numbers, names, a system's message), in any order a language needs.
#pragma once

#include <initializer_list>
#include <string>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

class Wording {
public:
    virtual ~Wording() = default;
    // The text in the reader's language, with its "%N" markers; the English itself by default.
    virtual std::string pattern(const char *english) const;
};

// English: the words as they are written.
const Wording &english_wording();

// pattern with "%1" ... "%9" replaced by values[0] ... values[8]; a value is never read for markers.
std::string fill(const std::string &pattern, std::initializer_list<std::string> values);

// A text of words: its pattern in words' language, filled in.
std::string say(const Wording &words, const char *english, std::initializer_list<std::string> values = {});

// The details that other modules give a failure (why an output is refused, why a source stays), in
// English. failure_text() puts them into the reader's words.
namespace detail_words {
constexpr const char *kFolder = QT_TRANSLATE_NOOP("FailureText", "a folder");
constexpr const char *kGifFile = QT_TRANSLATE_NOOP("FailureText", "a GIF file");
constexpr const char *kReadOnly = QT_TRANSLATE_NOOP("FailureText", "read-only");
constexpr const char *kWrittenInRun = QT_TRANSLATE_NOOP("FailureText", "written from %1 in this run");
constexpr const char *kWrittenFrom = QT_TRANSLATE_NOOP("FailureText", "written from %1");
constexpr const char *kWrittenByAnother = QT_TRANSLATE_NOOP("FailureText", "written by another program during this run");
constexpr const char *kChangedInConversion = QT_TRANSLATE_NOOP("FailureText", "it changed during its conversion");
constexpr const char *kImageWithoutPixels = QT_TRANSLATE_NOOP("FailureText", "image %1 has no pixels");
constexpr const char *kTrashRefused = QT_TRANSLATE_NOOP("FailureText", "the trash refused it");
constexpr const char *kNotRegular = QT_TRANSLATE_NOOP("FailureText", "is not a regular file");
constexpr const char *kCompressionFailed = QT_TRANSLATE_NOOP("FailureText", "the compression library failed");
constexpr const char *kPickLeavesOut = QT_TRANSLATE_NOOP("FailureText", "the frames picked leave the rest of it out");
}  // namespace detail_words

// A detail in words' language: one of detail_words (with its value), a text of the reading (read_text),
// or, when it is none of them (a message of the system or a library), the detail as it is.
std::string detail_text(const std::string &detail, const Wording &words);

// Names and texts for a terminal's lines: every line stays one line, and no byte of a file's name
// reaches the terminal as a control character (a line break, an escape sequence).
#pragma once

#include <cstdio>
#include <string>

// name itself when it holds no control character; otherwise the whole name in the shell-escape
// quoting of ls: 'it'\''s'$'\t''x'. May throw std::bad_alloc.
std::string printable_name(const std::string &name);

// text with each control character as '?' (names within a sentence). May throw std::bad_alloc.
std::string one_line(std::string text);

// Writes text to stream as one_line() gives it, without taking memory (a line said when memory has
// run out).
void put_one_line(const char *text, FILE *stream);

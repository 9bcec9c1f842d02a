// The private profile file: an INI text file of "[Section]" lines each followed by "key=value" lines.
//
// The rules the application relies on:
// - Every read and every write goes to the file itself; nothing is cached between calls.
// - Section and key names match without regard to ASCII case; the first match wins.
// - A value comes back byte for byte as it was written (commas, quotes, backslashes, semicolons,
//   blanks at either end); only the line ending is not part of it.
// - A missing file, section or key gives the caller's default; a key present with an empty value
//   gives "" for strings.
// - A write replaces the value of the first matching key, or adds the key at the end of its section,
//   or adds the section at the end of the file. Every other line (other sections, other keys,
//   comments, blank lines) is kept as it was.
// - A write builds the new file beside the old one and renames it into place, so a reader sees either
//   the old or the new file, never a part of one. A symbolic link to the file stays a link.
#pragma once

#include <cstdint>
#include <string>

// $XDG_CONFIG_HOME/<program_name>.INI, with ~/.config when XDG_CONFIG_HOME is unset, empty or not an
// absolute path.
std::string profile_file_path(const std::string &program_name);

std::string read_profile_string(const std::string &file, const std::string &section, const std::string &key,
                                const std::string &fallback);

// The value read as an integer: blanks, an optional sign and decimal digits, stopping at the first
// other character; text without digits gives 0; a missing key or an empty value gives fallback.
// Values beyond the 32-bit range are clamped to it.
int32_t read_profile_int(const std::string &file, const std::string &section, const std::string &key,
                         int32_t fallback);

// 0 written, 1 not (the folder cannot be created or written, or a name or the value holds a line
// break or NUL, which the line format cannot carry; a section name also may not hold ']' and a key
// name may not hold '='). The folder of the file is created when missing.
int write_profile_string(const std::string &file, const std::string &section, const std::string &key,
                         const std::string &value);
// value as signed decimal text; 0 written, 1 not.
int write_profile_int(const std::string &file, const std::string &section, const std::string &key, int32_t value);

// Open requests from outside the running program: the command text of the shell's "open" request and
// the file URIs of the desktop's Open call. Plain C++, so the rules can be tested without a bus.
#pragma once

#include <cstddef>
#include <string>

// The longest command text taken; a longer one is cut to this many bytes before it is read.
constexpr size_t max_command_length = 519;

// The path that an open request names: the text up to the first double quote, after dropping a
// leading "[open(" and double quote (matched exactly, with case). Only the first request of a text
// counts. false, and path untouched, when there is no double quote (the request is refused).
//   "[open(\"/p/a.gif\")]"  -> /p/a.gif
//   "[print(\"/p/a.gif\")]" -> [print(
//   "[open(/p/a.gif)]"      -> refused
bool open_request_path(const std::string &command, std::string &path);

// The local path, byte for byte, that a "file:" URI names (percent escapes decoded, so names that are
// not UTF-8 survive). false for other schemes, for a host other than none or "localhost", and for
// malformed URIs.
bool local_path_from_uri(const std::string &uri, std::string &path);

// The "file://" URI of a local path (bytes): every byte other than letters, digits and "-._~/"
// written as "%" and two hexadecimal digits, so local_path_from_uri gives the path back.
std::string file_uri(const std::string &path);

// The per-file conversion driver: one GIF path in, one PNG file per image out beside it.
#pragma once

#include <cstdio>
#include <string>

// 1 when the source cannot be opened for reading, otherwise 0 (also when a later step failed).
int convert_file(const char *path);
// Converts the opened source stream and closes it. 0 when every output was written and the walk ended
// normally, 1 otherwise.
int process_file(const char *path, FILE *source);
// The first output name for a source path (".png" at the suffix position).
std::string first_output_name(const std::string &path);
// Moves path to the freedesktop.org trash. 0 moved, 1 not (the file stays where it is).
int recycle_file(const char *path);

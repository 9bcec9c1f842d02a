// Output naming: the first output of x.gif is x.png, the following ones x.p01, x.p02, ... (x.p100
// from the hundredth following image on), or with .png names x.p01.png, x.p02.png, ... The whole
// frames of x.gif are x-001.png, x-002.png, ..., with more digits when the frame count needs them
// (x-0001.png from 1,000 frames on), so that the names sort in playing order; its sprite sheet is
// x-sheet.png with x-sheet.json.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The part of path that every output name keeps: up to ".gif", ".GIF", "_gif" or "_GIF" at its end,
// else up to its last '.' when no '/' or '\' follows it, else the whole path.
std::string output_stem(const std::string &path);
// The output name of image number image (1 = the first) for a stem.
std::string output_name_of_stem(const std::string &stem, int64_t image);
// The same with a real .png suffix on every name: x.png, then x.p01.png, x.p02.png, ...
std::string png_output_name_of_stem(const std::string &stem, int64_t image);
// The output name of whole frame number frame (1 = the first) of frames for a stem.
std::string frame_name_of_stem(const std::string &stem, int64_t frame, int64_t frames);
// The sprite sheet of a stem, x-sheet.png, and its description beside it, x-sheet.json.
std::string sheet_name_of_stem(const std::string &stem);
std::string sheet_json_name_of_stem(const std::string &stem);

// The first output name for a source path (".png" at the suffix position).
std::string first_output_name(const std::string &path);
// The output name of image number image (1 = the first) of path: ".png", then ".p01", ".p02", ...
std::string output_name(const std::string &path, int64_t image);

// One way of naming the outputs of a stem: the name of output number number (1 = the first), or empty
// from the first number on that it leaves to another naming.
using OutputNaming = std::string (*)(const std::string &stem, int64_t number);
// Every way a conversion names its outputs, whatever its switches: the outputs that an earlier
// conversion of a source left are looked for under all of them. No name comes from two of them: the
// whole frames with three digits end at 999 (x-1000.png is a name of the four digits' naming), and
// so on. A new way of writing adds its own.
const std::vector<OutputNaming> &output_namings();

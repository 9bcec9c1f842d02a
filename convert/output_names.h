// Output naming: the first output of x.gif is x.png, the following ones x.p01, x.p02, ... (x.p100
// from the hundredth following image on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The part of path that every output name keeps: up to ".gif", ".GIF", "_gif" or "_GIF" at its end,
// else up to its last '.' when no '/' or '\' follows it, else the whole path.
std::string output_stem(const std::string &path);
// The output name of image number image (1 = the first) for a stem.
std::string output_name_of_stem(const std::string &stem, int64_t image);

// The first output name for a source path (".png" at the suffix position).
std::string first_output_name(const std::string &path);
// The output name of image number image (1 = the first) of path: ".png", then ".p01", ".p02", ...
std::string output_name(const std::string &path, int64_t image);

// One way of naming the outputs of a stem: the name of output number number (1 = the first).
using OutputNaming = std::string (*)(const std::string &stem, int64_t number);
// Every way a conversion names its outputs, whatever its switches: the outputs that an earlier
// conversion of a source left are looked for under all of them. A new way of writing adds its own.
const std::vector<OutputNaming> &output_namings();

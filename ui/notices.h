// The texts of the About box and the four notices its buttons show. Each notice is a run of lines of
// at most 75 characters, each ended by a line feed.
#pragma once

#include <string>

std::string product_text();        // the About box's seven lines (no final line feed)
std::string converter_notice();    // "Tessera": the conversion core
std::string png_library_notice();  // "Png Lib": the libpng actually linked
std::string zlib_notice();         // "ZLib": the zlib actually linked
std::string front_end_notice();    // "Vantorel": this program

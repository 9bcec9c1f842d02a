// The texts of the About box and the notices its buttons show. Each notice is a run of lines of
// at most 75 characters, each ended by a line feed.
#pragma once

#include <string>

// The About box's seven lines (no final line feed); based_on: the fifth, which says what the
// program is built on, in the reader's language.
std::string product_text(const std::string &based_on = "Based on Tessera, the GIF to PNG conversion core");
std::string converter_notice();    // "Tessera": the conversion core
std::string png_library_notice();  // "Png Lib": the libpng actually linked
std::string zlib_notice();         // "ZLib": the zlib actually linked
std::string front_end_notice();    // "Vantorel": this program
std::string deflate_notice();      // "libdeflate": the frames' and the smallest files' compressor (MIT licence)
std::string zopfli_notice();       // "zopfli": the smallest files' slowest compressor (Apache-2.0)
std::string qt_notice();           // "Qt": the toolkit of the windows (LGPL-3.0)

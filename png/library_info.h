// Versions and rights lines of the PNG and compression libraries the program runs with, for its
// notices.
#pragma once

const char *png_library_version();       // "1.6.39": the libpng actually loaded
// libpng's own version line with its release date, e.g. " libpng version 1.6.39 - November 20, 2022\n"
const char *png_library_version_line();
const char *png_library_copyright();   // libpng's own copyright text, one holder per line
const char *zlib_library_version();      // "1.2.13": the zlib actually loaded
const char *deflate_library_version();  // "1.14": the libdeflate the program was built with (it
                                        // reports no version of its own at run time)

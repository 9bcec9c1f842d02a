/*
 * Hands on the version and rights strings that the libraries report; libpng ignores the pointer
 * argument of its three calls, so null serves.
 */
#include "library_info.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

const char *png_library_version() { return png_get_libpng_ver(nullptr); }

const char *png_library_version_line() { return png_get_header_version(nullptr); }

const char *png_library_copyright() { return png_get_copyright(nullptr); }

const char *zlib_library_version() { return zlibVersion(); }

const char *deflate_library_version() { return LIBDEFLATE_VERSION_STRING; }

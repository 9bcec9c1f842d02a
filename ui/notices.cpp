/*
 * Builds the fixed English texts that credit this program and the libraries it uses, as plain
 * strings made anew at each call, with no state kept between calls. A notice is written as a list
 * of lines and passed through one helper, which cuts each line to the limit and ends it, so the
 * layout promised to callers is kept in a single place. The About text goes round that helper: it
 * is joined directly, is not cut and has no final line feed. Where a library can report its own
 * version, it is asked at run time, so the text names the library in use.
 */
#include "notices.h"

#include <sstream>

#include <QtGlobal>

#include "library_info.h"

namespace {

// Counted in bytes and without the line feed, so a stored line takes up to 76 bytes. Longer lines
// lose their tail without any error, so a text added below has to be broken by hand.
constexpr size_t kMaxLine = 75;

// Strips blanks and line feeds from both ends and leaves those inside alone; tabs and carriage
// returns stay.
std::string trimmed(const std::string &text) {
    size_t first = text.find_first_not_of(" \n");
    // A text of blanks alone, or an empty one, has no first character to keep. Without this
    // return, substr would be given npos as its start and throw.
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \n");
    return text.substr(first, last - first + 1);
}

// Joins lines, each cut to the line limit (library texts come from outside) and ended by '\n'.
std::string notice(std::initializer_list<std::string> lines) {
    std::string text;
    // The cut comes before the line feed is added, so even a shortened line is properly ended. An
    // empty entry passes through substr(0, ...) unharmed and becomes a blank line, which is how
    // the notices separate their paragraphs. A line feed inside an entry would not be noticed: the
    // entry counts as one line here but shows as two.
    for (const std::string &line : lines) text += line.substr(0, kMaxLine) + '\n';
    return text;
}

}  // namespace

std::string product_text(const std::string &based_on) {
    // The literals and macros around based_on merge at compile time, so the macros must be string
    // literals. A line feed inside based_on would add a line to the seven the callers expect, and
    // a long translation of it is kept whole.
    return "Vantorel " VANTOREL_VERSION "\n"
           VANTOREL_AUTHOR ", " VANTOREL_CONTACT "\n"
           VANTOREL_HOMEPAGE "\n"
           "\n" +
           based_on +
           "\n"
           "The Tessera project, tessera@vantorel.org\n"
           "https://vantorel.org/tessera/";
}

std::string converter_notice() {
    // All of this is fixed text, the version number included; nothing here follows a change of the
    // conversion core by itself.
    return notice({
        "Tessera 2.1, the GIF to PNG conversion core of Vantorel",
        "Copyright (c) 1998-2000 The Tessera project. All rights reserved.",
        "Permission is granted to anyone to use, copy, modify and distribute",
        "this software for any purpose, provided that this notice is kept in",
        "all copies and that modified versions are marked as such.",
        "",
        "The source code of Tessera is published at",
        "https://vantorel.org/tessera/",
        "",
        "What the conversion preserves: comments and application data of the",
        "GIF file survive as chunks of the PNG file. Plain text extensions are",
        "not supported. A GIF file that holds several images gives several PNG",
        "files, one per image, named .png, .p01, .p02 and so on.",
        "",
        "Contact: The Tessera project",
        "tessera@vantorel.org",
    });
}

std::string png_library_notice() {
    // The rights holders as the loaded library states them (every "Copyright" line it reports).
    std::istringstream copyright(png_library_copyright());
    // Slots that no line fills stay empty and are printed as blank lines, so the notice has the
    // same number of lines however many holders are found. With two holders, two blank lines
    // follow them before the paragraph's own blank line.
    std::string line, holders[4];
    int count = 0;
    // The bound on count protects the array: after the fourth holder the loop ends and later lines
    // are ignored.
    while (std::getline(copyright, line) && count < 4) {
        line = trimmed(line);
        if (line.rfind("Copyright", 0) == 0) holders[count++] = line;
    }
    // The version line is trimmed because a line feed at its end would add a blank line to the one
    // end that notice() supplies.
    return notice({
        trimmed(png_library_version_line()),
        "",
        "This program writes its PNG files with libpng, the PNG reference",
        "library, which the PNG Development Group distributes with its source.",
        "Home page: http://www.libpng.org/pub/png/libpng.html",
        "Archives:  https://sourceforge.net/projects/libpng/files/",
        "           https://github.com/pnggroup/libpng",
        "",
        "Holders of the rights:",
        holders[0],
        holders[1],
        holders[2],
        holders[3],
        "",
        "Contributing authors include Guy Eric Schalnat, Andreas Dilger, Glenn",
        "Randers-Pehrson, John Bowler and Cosmin Truta; the library's AUTHORS",
        "file names them all. The library is released under the PNG Reference",
        "Library License version 2.",
    });
}

std::string zlib_notice() {
    return notice({
        std::string("zlib ") + zlib_library_version() + ", a general purpose data compression library",
        "",
        "zlib is a free, lossless data compression library that is not covered",
        "by any patents. This program uses it, through libpng, for the deflate",
        "compression of the image data in every PNG file it writes.",
        "",
        "Questions about zlib go to zlib@gzip.org; please read the FAQ first.",
        "Home page: https://zlib.net/",
        "",
        "The deflate format was defined by Phil Katz. Thanks go to the many",
        "people who have reported problems and suggested improvements.",
        "",
        "Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler",
        "",
        "Authors:",
        "Jean-loup Gailly    jloup@gzip.org",
        "Mark Adler          madler@alumni.caltech.edu",
    });
}

std::string front_end_notice() {
    // The version here is set when the program is built, unlike the library versions. The macros
    // join their neighbours before the cut: the sentence before the bug address takes 38
    // characters, so an address of more than 36 would lose the comma after it.
    return notice({
        "Vantorel " VANTOREL_VERSION " - June 2000",
        "GIF to PNG file conversion utility by the Vantorel project.",
        "",
        "Please report any problem you find at " VANTOREL_BUG_URL ",",
        "with the GIF file that shows it where you can, so that it can be fixed.",
        "",
        "PNG (Portable Network Graphics) was designed to replace GIF as the",
        "format for lossless, portable images: it is free of patents, holds",
        "more colours and compresses better.",
        "",
        "The LZW compression method used in GIF files is claimed as property",
        "by the holder of its patents, who demands royalties from the makers",
        "of programs that write GIF files. PNG uses no such method.",
        "",
        "Contact: " VANTOREL_CONTACT " - " VANTOREL_HOMEPAGE,
    });
}

std::string deflate_notice() {
    // The licence asks to be included with copies of the software, so its words must stay
    // complete. They are broken by hand to fit, because notice() cuts lines and never wraps them.
    return notice({
        std::string("libdeflate ") + deflate_library_version() + ", a library for fast DEFLATE compression",
        "",
        "This program compresses the frames of its animated PNG files with it,",
        "and tries its strongest levels when it makes the smallest files.",
        "Home page: https://github.com/ebiggers/libdeflate",
        "",
        "Copyright 2016, 2018 Eric Biggers",
        "",
        "Permission is hereby granted, free of charge, to any person obtaining",
        "a copy of this software and associated documentation files (the",
        "\"Software\"), to deal in the Software without restriction, including",
        "without limitation the rights to use, copy, modify, merge, publish,",
        "distribute, sublicense, and/or sell copies of the Software, and to",
        "permit persons to whom the Software is furnished to do so, subject to",
        "the following conditions:",
        "",
        "The above copyright notice and this permission notice shall be",
        "included in all copies or substantial portions of the Software.",
        "",
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND,",
        "EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF",
        "MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.",
        "IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY",
        "CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,",
        "TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE",
        "SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.",
    });
}

std::string zopfli_notice() {
    // No version is asked for here, so the whole notice is literal text. The blanks before the
    // licence address survive, as notice() does not trim.
    return notice({
        "zopfli, a DEFLATE compressor that spends time to save bytes",
        "",
        "When this program makes the smallest files, it tries zopfli on the",
        "image data of small images, where it often finds the shortest stream.",
        "Home page: https://github.com/google/zopfli",
        "",
        "Copyright (C) 2011 Google Inc.",
        "Authors: Lode Vandevenne and Jyrki Alakuijala",
        "",
        "Licensed under the Apache License, Version 2.0 (the \"License\");",
        "you may not use this file except in compliance with the License.",
        "You may obtain a copy of the License at",
        "",
        "    https://www.apache.org/licenses/LICENSE-2.0",
        "",
        "Unless required by applicable law or agreed to in writing, software",
        "distributed under the License is distributed on an \"AS IS\" BASIS,",
        "WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.",
        "See the License for the specific language governing permissions and",
        "limitations under the License.",
        "",
        "On Debian systems, the complete text of the Apache License is in",
        "/usr/share/common-licenses/Apache-2.0.",
    });
}

std::string qt_notice() {
    // qVersion() gives the version of the Qt loaded at run time, which can differ from the one
    // compiled against because the libraries are linked dynamically.
    return notice({
        std::string("Qt ") + qVersion() + ", the cross-platform application toolkit",
        "Copyright (C) The Qt Company Ltd. and other contributors.",
        "",
        "This program uses the Qt libraries QtCore, QtGui, QtWidgets and QtDBus",
        "under the GNU Lesser General Public License, version 3 (LGPL-3.0). It",
        "links them dynamically, so they can be replaced by modified versions",
        "with the same interface without changing this program.",
        "",
        "The text of the licence is at https://www.gnu.org/licenses/lgpl-3.0.html",
        "and, on Debian systems, in /usr/share/common-licenses/LGPL-3, with the",
        "GNU General Public License it adds to in /usr/share/common-licenses/GPL-3.",
        "",
        "The source code of Qt is published at https://download.qt.io/ and, for",
        "the Qt of a Debian system, in its source package qt6-base.",
        "Home page: https://www.qt.io/",
    });
}

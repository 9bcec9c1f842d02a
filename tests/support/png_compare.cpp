// The smallest mode's files held against the default writer's.
#include "png_compare.h"

#include <png.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "png_reader.h"

namespace png_compare {
namespace {

// Two digits a byte, the high half first, so 0x0A gives "0a".
std::string hex(const std::vector<uint8_t> &data) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The colour (red, green, blue) that a bKGD chunk names in a file of this header and palette.
std::string background_colour(const std::vector<uint8_t> &bkgd, int depth, int colour_type,
                              const std::vector<uint8_t> &plte) {
    // Puts a palette index and a gray level into the same form, so files of different colour types
    // can be compared: gray 1 at depth 2 and a palette entry of 85, 85, 85 both give "85,85,85".
    // Other types and sizes fall through to the raw bytes.
    std::ostringstream out;
    if (colour_type == PNG_COLOR_TYPE_PALETTE && bkgd.size() == 1) {
        const size_t at = size_t(bkgd[0]) * 3;
        if (at + 3 > plte.size()) return "past the palette";
        out << int(plte[at]) << "," << int(plte[at + 1]) << "," << int(plte[at + 2]);
    } else if (colour_type == PNG_COLOR_TYPE_GRAY && bkgd.size() == 2) {
        // The level is two bytes, high byte first, and is stretched from the file's depth to
        // 0..255: at depth 2 the largest level is 3, so 1 becomes 1 * 255 / 3 = 85.
        const unsigned level = (unsigned(bkgd[0]) << 8 | bkgd[1]) * 255u / ((1u << depth) - 1);
        out << level << "," << level << "," << level;
    } else {
        out << "raw " << hex(bkgd);
    }
    return out.str();
}

// hIST's count for each colour (with its alpha) of a palette file, summed over entries of one colour.
std::map<uint32_t, uint64_t> histogram_by_colour(const png_reader::PngImage &png) {
    std::map<uint32_t, uint64_t> counts;
    for (size_t k = 0; k < png.hist.size() && k < png.palette.size(); ++k) {
        // tRNS may be shorter than the palette; the entries past its end are opaque.
        const uint32_t alpha = png.has_trns && k < png.trns_alpha.size() ? png.trns_alpha[k] : 255;
        const uint32_t colour = png.palette[k][0] | png.palette[k][1] << 8 | png.palette[k][2] << 16 | alpha << 24;
        // Adds instead of assigning, because two entries may hold the same colour: counts of 5 and
        // 7 become 12, equal to a palette that has them merged.
        counts[colour] += png.hist[k];
    }
    return counts;
}

}  // namespace

std::vector<std::string> chunk_meanings(const std::vector<uint8_t> &png) {
    const png_reader::ChunkWalk walk = png_reader::walk_chunks(png);
    std::vector<std::string> lines;
    int depth = 0, colour_type = 0;
    std::vector<uint8_t> plte;
    // The palette is gathered in a pass of its own, so that it is at hand when a bKGD line is
    // built below.
    for (const png_reader::PngChunk &chunk : walk.chunks)
        if (chunk.type == "PLTE") plte = chunk.data;
    for (const png_reader::PngChunk &chunk : walk.chunks) {
        const std::string &type = chunk.type;
        if (type == "PLTE" || type == "tRNS" || type == "hIST") continue;
        if (type == "IHDR" && chunk.data.size() == 13) {
            depth = chunk.data[8];
            colour_type = chunk.data[9];
            // Bytes 0 to 7 are width and height, 8 and 9 the depth and colour type left out, 10 to
            // 12 the compression, filter and interlace methods. Eleven bytes remain to be
            // compared.
            std::vector<uint8_t> kept(chunk.data.begin(), chunk.data.begin() + 8);
            kept.insert(kept.end(), chunk.data.begin() + 10, chunk.data.end());
            lines.push_back("IHDR " + hex(kept));
        } else if (type == "IDAT" || type == "fdAT") {
            // Looks at the last line only, so image data that starts again after another chunk's
            // line gets a new line.
            if (lines.empty() || lines.back() != type) lines.push_back(type);
        } else if (type == "bKGD") {
            lines.push_back("bKGD " + background_colour(chunk.data, depth, colour_type, plte));
        } else if (type == "tEXt" || type == "zTXt") {
            const png_reader::TextChunk text = png_reader::decode_text_chunk(chunk);
            // tEXt and zTXt share one prefix, so compressing a text is no difference. A text that
            // fails to decode shows its error, which sets it apart from a sound one.
            lines.push_back("text " + text.key + ": " + (text.error.empty() ? text.text : "broken: " + text.error));
        } else if (type == "iCCP") {
            lines.push_back("iCCP");  // compressed: its bytes differ, libpng checks the profile
        } else {
            lines.push_back(type + " " + hex(chunk.data));
        }
    }
    return lines;
}

std::string smallest_differences(const std::vector<uint8_t> &plain, const std::vector<uint8_t> &smallest,
                                 bool exact_transparent) {
    std::ostringstream why;
    // Both are read before the files are compared, so two identical files that do not read are
    // still reported.
    const png_reader::PngImage a = png_reader::read_png(plain), b = png_reader::read_png(smallest);
    if (!a.ok) return "the default file does not read: " + a.error;
    if (!b.ok) return "the smallest file does not read: " + b.error;
    // Where the search found nothing smaller, the default file itself is written.
    if (plain == smallest) return "";
    for (const std::string &warning : b.warnings)
        if (std::find(a.warnings.begin(), a.warnings.end(), warning) == a.warnings.end())
            why << "libpng warns: " << warning << "; ";
    // Must come before the pixel loop, which walks both colour lists with one index; both hold
    // width * height words.
    if (a.width != b.width || a.height != b.height) return "another size";
    const std::vector<uint32_t> pa = a.colours(exact_transparent), pb = b.colours(exact_transparent);
    size_t differing = 0, first = 0;
    // Counts all the differing pixels but remembers only the first. At width 64, index 70 is
    // reported as (6, 1).
    for (size_t k = 0; k < pa.size(); ++k)
        if (pa[k] != pb[k] && differing++ == 0) first = k;
    if (differing > 0)
        why << differing << " pixels differ, the first at (" << first % a.width << ", " << first / a.width << "): "
            << std::hex << pa[first] << " against " << pb[first] << std::dec << "; ";
    // Compares whole lines in order, so a chunk that moved counts as a difference. The cut to 60
    // characters shortens only the message.
    if (chunk_meanings(plain) != chunk_meanings(smallest)) {
        why << "the chunks say otherwise:";
        for (const std::string &line : chunk_meanings(plain)) why << " [" << line.substr(0, 60) << "]";
        why << " against";
        for (const std::string &line : chunk_meanings(smallest)) why << " [" << line.substr(0, 60) << "]";
        why << "; ";
    }
    // Where the default writes hIST, so does the smallest mode: it stays on a palette.
    if (!a.hist.empty() && a.colour_type == PNG_COLOR_TYPE_PALETTE && b.hist.empty()) why << "no hIST; ";
    if (b.colour_type == PNG_COLOR_TYPE_PALETTE) {
        // Every entry is shown, but one that only bKGD names; the translucent ones come first.
        std::vector<uint64_t> shown(b.palette.size(), 0);
        for (uint8_t value : b.pixels)
            if (value < shown.size()) ++shown[value];
        size_t unshown = 0;
        for (uint64_t count : shown) unshown += count == 0 ? 1 : 0;
        // One unshown entry is allowed if the file has a bKGD chunk, as the background may need a
        // colour that no pixel has.
        if (unshown > (png_reader::walk_chunks(smallest).count("bKGD") != 0 ? 1u : 0u))
            why << unshown << " palette entries that no pixel shows; ";
        // An opaque entry anywhere in tRNS is reported: alphas 0, 128 pass, while 0, 255, 128 show
        // that a translucent entry stands behind an opaque one.
        for (size_t k = 0; k < b.trns_alpha.size(); ++k)
            if (b.trns_alpha[k] == 255) why << "tRNS longer than its translucent entries; ";
        const bool a_hist = !a.hist.empty(), b_hist = !b.hist.empty();
        if (b_hist && b.hist.size() != b.palette.size()) why << "hIST of another length than PLTE; ";
        if (a_hist && b_hist) {
            // Counts above 65535 are scaled to the largest, which merged entries may change: those are
            // held only to the same colours counted.
            std::map<uint32_t, uint64_t> ca = histogram_by_colour(a), cb = histogram_by_colour(b);
            const uint64_t largest = a.hist.empty() ? 0 : *std::max_element(a.hist.begin(), a.hist.end());
            // Colours with a zero count are dropped from both maps, so an entry that only one
            // palette holds, and no pixel uses, makes no difference. erase returns the next
            // iterator, which keeps the loop valid.
            for (auto it = ca.begin(); it != ca.end();) it = it->second == 0 ? ca.erase(it) : std::next(it);
            for (auto it = cb.begin(); it != cb.end();) it = it->second == 0 ? cb.erase(it) : std::next(it);
            if (largest < 65535 ? ca != cb : ca.size() != cb.size()) why << "hIST counts other colours otherwise; ";
        }
    } else if (!b.hist.empty()) {
        why << "hIST without a palette; ";
    }
    return why.str();
}

}  // namespace png_compare

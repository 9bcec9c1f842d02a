// A small GIF writer for test fixtures: every byte is under the test's control, including broken ones.
//
//   std::vector<uint8_t> gif = GifWriter()
//       .header()                                      // "GIF89a"
//       .screen(4, 2, grey_map(4))                     // 4x2 screen, 4-entry global table
//       .graphic_control(/*transparent=*/1)
//       .image(4, 2, {0, 1, 2, 3, 3, 2, 1, 0})         // pixels in stored order
//       .trailer()
//       .bytes();
//
// Damage is written with raw() or with the lower-level pieces (descriptor(), image_data(),
// pack_codes(), sub_blocks()) and the LzwOptions switches (no end code, truncation, odd sub-block sizes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gif_writer {

struct Rgb {
    uint8_t r, g, b;
};

// count entries (r, g, b) = (i, i, i) scaled over 0..255.
std::vector<Rgb> grey_map(int count);

// How image data is encoded.
struct LzwOptions {
    int min_code_size = -1;        // -1: the smallest of 2..8 that holds every pixel index
    bool leading_clear = true;     // a clear code before the first data code
    int clear_every = 0;           // > 0: a clear code after every this many data codes
    bool clear_when_full = true;   // clear when the table is full; false: go on with 12-bit codes and no new entries
    bool end_code = true;          // the end code after the last data code
    size_t sub_block_size = 255;   // payload bytes per sub-block, 1..255
    long truncate_at = -1;         // >= 0: keep only this many bytes of the packed code stream
    bool terminator = true;        // the empty sub-block after the data
};

// The LZW code sequence for pixels (each < 1 << min_code_size), including clear and end codes as asked.
std::vector<uint16_t> lzw_codes(const std::vector<uint8_t> &pixels, int min_code_size, const LzwOptions &options);

// Packs codes least significant bit first, each at the width that a GIF decoder reading them in this
// order expects (it starts at min_code_size + 1, grows as the decoder's table grows, restarts at a
// clear code). Codes wider than their width are cut to it.
std::vector<uint8_t> pack_codes(const std::vector<uint16_t> &codes, int min_code_size);

// data split into sub-blocks of size bytes (the last may be shorter), then a terminator if asked.
std::vector<uint8_t> sub_blocks(const std::vector<uint8_t> &data, size_t size = 255, bool terminator = true);

// Rows of an image given in display order, rearranged into the stored order of an interlaced image.
std::vector<uint8_t> interlace(const std::vector<uint8_t> &display_rows, int width, int height);

class GifWriter {
public:
    // "GIF" followed by version (any three bytes, or anything else for broken signatures).
    GifWriter &header(const std::string &version = "89a");
    // Logical screen descriptor and, when global_map is not empty, a global colour table padded with
    // black to the next power of two (2..256).
    GifWriter &screen(uint16_t width, uint16_t height, const std::vector<Rgb> &global_map = {},
                      uint8_t background = 0, uint8_t aspect = 0);
    // Logical screen descriptor with the packed byte as given; no colour table is written.
    GifWriter &screen_packed(uint16_t width, uint16_t height, uint8_t packed, uint8_t background = 0,
                             uint8_t aspect = 0);
    // A colour table (count entries, as written; no padding).
    GifWriter &colour_table(const std::vector<Rgb> &map);

    // A whole image: descriptor, optional local table (padded like the global one), data.
    // pixels are in stored order (see interlace()).
    GifWriter &image(uint16_t width, uint16_t height, const std::vector<uint8_t> &pixels,
                     const LzwOptions &lzw = {});
    struct Image {
        uint16_t left = 0, top = 0, width = 0, height = 0;
        bool interlaced = false;
        std::vector<Rgb> local_map;    // not empty: a local colour table
        std::vector<uint8_t> pixels;   // stored order, width * height entries
        LzwOptions lzw;
    };
    GifWriter &image(const Image &image);
    // Image separator and descriptor only; packed carries the local table, interlace and size bits.
    GifWriter &descriptor(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t packed = 0);
    // Minimum code size byte and the encoded pixels in sub-blocks.
    GifWriter &image_data(const std::vector<uint8_t> &pixels, const LzwOptions &lzw = {});
    // Minimum code size byte and explicit codes, packed as pack_codes() does, in sub-blocks.
    GifWriter &image_codes(int min_code_size, const std::vector<uint16_t> &codes, size_t sub_block_size = 255,
                           bool terminator = true);

    // Graphic control extension with the usual 4-byte sub-block; transparent < 0 leaves the flag clear.
    GifWriter &graphic_control(int transparent = -1, uint16_t delay = 0, int disposal = 0, bool user_input = false);
    GifWriter &comment(const std::string &text);                      // split into 255-byte sub-blocks
    GifWriter &comment_blocks(const std::vector<std::string> &blocks);  // one sub-block each
    // Application extension: the 11-byte identifier and authentication code, then data sub-blocks.
    GifWriter &application(const std::string &id_and_auth, const std::vector<std::vector<uint8_t>> &data = {});
    GifWriter &netscape_loop(uint16_t count);
    // Plain text extension: the 12-byte header sub-block (grid and cell values as given), then the text.
    GifWriter &plain_text(const std::string &text);
    // Any extension: introducer, label, these sub-blocks, and a terminator if asked.
    GifWriter &extension(uint8_t label, const std::vector<std::vector<uint8_t>> &blocks, bool terminator = true);

    GifWriter &trailer();
    GifWriter &raw(const std::vector<uint8_t> &bytes);
    GifWriter &byte(uint8_t value);

    const std::vector<uint8_t> &bytes() const { return out_; }

private:
    std::vector<uint8_t> out_;
};

// The minimum code size that image_data() uses when LzwOptions leaves it at -1.
int default_min_code_size(const std::vector<uint8_t> &pixels);

}  // namespace gif_writer

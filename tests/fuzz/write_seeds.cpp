// Writes a few small GIF files made with the tests' GIF writer into a folder, as fuzz seeds when no
// corpus of real files is at hand (scripts/fuzz.sh builds and runs it).
//   write_seeds FOLDER
#include "gif_writer.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace gif_writer;

namespace {

// Returns true only when every byte went out and the close succeeded. An existing file of that
// name is overwritten, and a failed write can leave a partial one behind.
bool write(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the condition so that the stream is closed even after a short write;
    // it also flushes buffered bytes, so a full disk may show up only here.
    return std::fclose(out) == 0 && ok;
}

// Each row starts one colour further than the row above, since i / width is the row number: with
// width 4 and 4 colours the rows begin 0 1 2 3, then 1 2 3 0. colours must lie in 1 to 256 for an
// index to fit its byte.
std::vector<uint8_t> ramp(int width, int height, int colours) {
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i + i / width) % colours);
    return pixels;
}

}  // namespace

// The folder must already exist, as fopen creates none. Exit status is 2 for wrong usage and 1 for
// a failed write.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    // Placed at 2,1 with size 9 by 13, it ends at 11,14 and so fits the 12 by 14 screen of the
    // animation seed. Its indices reach 15, beyond that screen's 4 colours, hence the local map.
    GifWriter::Image interlaced;
    interlaced.left = 2;
    interlaced.top = 1;
    interlaced.width = 9;
    interlaced.height = 13;
    interlaced.interlaced = true;
    interlaced.local_map = grey_map(16);
    interlaced.pixels = interlace(ramp(9, 13, 16), 9, 13);

    LzwOptions broken;
    broken.end_code = false;
    broken.truncate_at = 9;
    LzwOptions cleared;
    cleared.clear_every = 5;
    cleared.sub_block_size = 7;

    // Each name becomes a file name. The ramp's colour count must not exceed the image's colour
    // table; without a global table, the size bits of 0x01 still give 2 << 1 = 4 colours, enough
    // for indices 0 and 1.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
        {"two-colours", GifWriter().header("87a").screen(4, 2, grey_map(2)).image(4, 2, ramp(4, 2, 2)).trailer().bytes()},
        {"animation", GifWriter()
                          .header()
                          .screen(12, 14, grey_map(4), 1, 49)
                          .netscape_loop(0)
                          .comment("two\r\nlines")
                          .graphic_control(2, 10, 1)
                          .image(4, 3, ramp(4, 3, 4))
                          .graphic_control(1, 20, 2)
                          .image(interlaced)
                          .trailer()
                          .bytes()},
        {"full-palette", GifWriter().header().screen(40, 30, grey_map(256)).image(40, 30, ramp(40, 30, 256), cleared).trailer().bytes()},
        {"broken-data", GifWriter().header().screen(16, 16, grey_map(8)).image(16, 16, ramp(16, 16, 8), broken).trailer().bytes()},
        {"no-global-table", GifWriter().header().screen_packed(6, 6, 0x01).plain_text("hi").image(6, 6, ramp(6, 6, 2)).trailer().bytes()},
        {"application-data", GifWriter()
                                 .header()
                                 .screen(3, 3, grey_map(2))
                                 .application("XMP DataXMP", {{'<', 'x', '/', '>'}})
                                 .extension(0x99, {{1, 2, 3}})
                                 .image(3, 3, ramp(3, 3, 2))
                                 .trailer()
                                 .bytes()},
    };
    // The first failure ends the run, and seeds written before it stay in the folder.
    for (const auto &[name, bytes] : seeds) {
        if (!write(folder + "/" + name + ".gif", bytes)) {
            std::perror((folder + "/" + name + ".gif").c_str());
            return 1;
        }
    }
    return 0;
}

// Writes the animations of the memory benchmark (bench/memory.sh): COUNT GIF files of FRAMES frames of
// WIDTH x HEIGHT pixels each, a pattern of 256 colours that moves from frame to frame with a patch of
// noise in it, so that every frame changes and compresses as a photo-like frame does.
//   memory_gifs FOLDER COUNT WIDTH HEIGHT FRAMES
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gif_writer.h"

using namespace gif_writer;

int main(int argc, char **argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT WIDTH HEIGHT FRAMES\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]),
              frames = std::atoi(argv[5]);
    std::vector<Rgb> colours(256);
    for (int k = 0; k < 256; ++k) colours[size_t(k)] = {uint8_t(k), uint8_t((k * 7) & 0xFF), uint8_t(255 - k)};
    for (int file = 0; file < count; ++file) {
        GifWriter gif;
        gif.header().screen(uint16_t(width), uint16_t(height), colours).netscape_loop(0);
        uint32_t state = uint32_t(file) * 2654435761u + 1;
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<uint8_t> pixels(size_t(width) * size_t(height));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    uint8_t value = uint8_t((x + 2 * y + 5 * frame + 11 * file) / 3);
                    const bool noisy = x >= frame * 7 % width && x < frame * 7 % width + width / 4 && y < height / 3;
                    if (noisy) value = uint8_t((state = state * 1103515245u + 12345u) >> 24);
                    pixels[size_t(y) * size_t(width) + size_t(x)] = value;
                }
            }
            gif.graphic_control(-1, 4).image(uint16_t(width), uint16_t(height), pixels);
        }
        const std::vector<uint8_t> bytes = gif.trailer().bytes();
        const std::string path = folder + "/anim-" + std::to_string(file) + ".gif";
        FILE *out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
            std::fprintf(stderr, "memory_gifs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

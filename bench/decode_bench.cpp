// Decodes generated GIFs from memory with the converter's reader and with giflib and prints the median
// times and their ratio. Run on purpose, on a quiet machine; never part of the test suite.
//   decode_bench [repetitions]
#include "gif.h"
#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using gif_writer::GifWriter;
using gif_writer::Rgb;

namespace {

// 6 x 7 x 6 colour cube (252 colours), padded to 256.
std::vector<Rgb> cube_map() {
    // Red is the outermost loop and blue the innermost, so the colour at levels r, g, b has index
    // r * 42 + g * 6 + b, which photo computes again for each pixel. Levels 2, 3, 1 give 84 + 18 +
    // 1 = 103, the colour (102, 126, 51). Change the loop order and photo's formula together.
    std::vector<Rgb> map;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b) map.push_back({uint8_t(r * 51), uint8_t(g * 42), uint8_t(b * 51)});
    while (map.size() < 256) map.push_back({0, 0, 0});
    return map;
}

// Smooth colour fields plus noise, quantised to the cube: strings stay short, as in a photograph.
std::vector<uint8_t> photo(int width, int height, double scale, double noise, int shift, uint32_t seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> grain(0.0, noise);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    // Scales a value to one of the steps and clamps it, since the waves and the noise can leave 0
    // to 255. With 6 steps, 200 gives 4.69 and so 4, while 300 gives 7 and is held at 5.
    auto level = [](double v, int steps) { return std::clamp(int(v * steps / 256.0), 0, steps - 1); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A larger shift samples the field further right, so the picture moves left. The noise
            // does not follow it, because it is drawn afresh for each channel of each pixel.
            double u = (x + shift) / scale, v = y / scale;
            double r = 128 + 90 * std::sin(u * 1.3) * std::cos(v * 0.7) + grain(rng);
            double g = 128 + 80 * std::sin((u + v) * 0.9) + 30 * std::cos(v * 2.1) + grain(rng);
            double b = 128 + 100 * std::cos(u * 0.5 - v * 1.1) + grain(rng);
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                uint8_t(level(r, 6) * 42 + level(g, 7) * 6 + level(b, 6));
        }
    return pixels;
}

struct Input {
    std::string name;
    std::vector<uint8_t> gif;
    // Summed over all frames, for the throughput column.
    int64_t pixels;
};

Input still(const char *name, int width, int height, double scale, double noise) {
    std::vector<uint8_t> pixels = photo(width, height, scale, noise, 0, 7);
    GifWriter w;
    w.header().screen(uint16_t(width), uint16_t(height), cube_map());
    w.image(uint16_t(width), uint16_t(height), pixels).trailer();
    return {name, w.bytes(), int64_t(width) * height};
}

// Each frame moves the field by 7 pixels and takes its own noise seed, so no frame merely repeats
// the one before. The label is fixed text and has to be changed along with the arguments main
// passes.
Input animation(int frames, int width, int height) {
    GifWriter w;
    w.header().screen(uint16_t(width), uint16_t(height), cube_map()).netscape_loop(0);
    for (int f = 0; f < frames; ++f)
        w.graphic_control(-1, 4).image(uint16_t(width), uint16_t(height),
                                        photo(width, height, 60.0, 5.0, f * 7, uint32_t(f)));
    w.trailer();
    return {"animation 100 x 480x360", w.bytes(), int64_t(frames) * width * height};
}

// ---- the two decoders, from the same bytes in memory ----

struct Memory {
    // Borrowed: the vector must outlive the decoding.
    const std::vector<uint8_t> *bytes;
    size_t at;
};

// The read callback of giflib, which finds its Memory in UserData. Near the end it hands over what
// is left: asked for 256 bytes with 10 remaining, it returns 10, and 0 after that.
int memory_read(GifFileType *gif, GifByteType *buffer, int count) {
    auto *m = static_cast<Memory *>(gif->UserData);
    size_t n = std::min(size_t(count), m->bytes->size() - m->at);
    std::memcpy(buffer, m->bytes->data() + m->at, n);
    m->at += n;
    return int(n);
}

// Decodes every image and returns their number. The timed calls leave first_frame null, which
// keeps the copy out of the measurement.
int64_t decode_giflib(const std::vector<uint8_t> &bytes, std::vector<uint8_t> *first_frame = nullptr) {
    Memory m{&bytes, 0};
    int error = 0;
    GifFileType *gif = DGifOpen(&m, memory_read, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        std::fprintf(stderr, "giflib failed\n");
        std::exit(2);
    }
    // The count and the pixels are taken before DGifCloseFile, which frees the saved images.
    int64_t images = gif->ImageCount;
    if (first_frame) {
        const SavedImage &s = gif->SavedImages[0];
        first_frame->assign(s.RasterBits, s.RasterBits + size_t(s.ImageDesc.Width) * size_t(s.ImageDesc.Height));
    }
    DGifCloseFile(gif, &error);
    return images;
}

int64_t decode_ours(const std::vector<uint8_t> &bytes, std::vector<uint8_t> *first_frame = nullptr) {
    // The cast only satisfies the signature of fmemopen: a stream opened with "rb" does not write
    // to the buffer.
    FILE *stream = fmemopen(const_cast<uint8_t *>(bytes.data()), bytes.size(), "rb");
    GifFile file;
    const int32_t images = read_gif(file, stream).images;
    std::fclose(stream);
    if (first_frame) {
        GifBlock *b = file.block_head.next;
        while (b && b->type != kGifImage) b = b->next;
        // Copied before release_blocks, while the block is still held. main compares these bytes
        // with giflib's raster, one palette index per pixel.
        first_frame->assign(b->data, b->data + b->length);
    }
    release_blocks(file);
    return images;
}

template <typename F>
double median_ms(int repetitions, F decode) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        decode();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 9 repetitions this is the fifth smallest time; with an even number it is the upper of
    // the two middle ones. There must be at least one repetition, which main ensures.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<Input> inputs;
    inputs.push_back(still("photo 1920x1080", 1920, 1080, 90.0, 6.0));
    inputs.push_back(still("256 colours 4000x3000", 4000, 3000, 250.0, 4.0));
    inputs.push_back(animation(100, 480, 360));

    std::printf("%-26s %10s %10s %10s %10s %8s\n", "input", "bytes", "ours ms", "giflib ms", "ours MP/s", "ratio");
    for (const Input &in : inputs) {
        std::vector<uint8_t> a, b;
        // An untimed pass that compares the image counts and the first frames, so that no times
        // are printed for decoders that differ there.
        if (decode_ours(in.gif, &a) != decode_giflib(in.gif, &b) || a != b) {
            std::fprintf(stderr, "%s: the decoders disagree\n", in.name.c_str());
            return 2;
        }
        // Alternate the two so that neither always runs on a warm or a cold machine.
        double ours = 0, theirs = 0;
        for (int round = 0; round < 2; ++round) {
            ours += median_ms(repetitions, [&] { decode_ours(in.gif); });
            theirs += median_ms(repetitions, [&] { decode_giflib(in.gif); });
        }
        // Pixels per millisecond divided by 1000 are megapixels per second: 2073600 pixels in 10
        // ms give 207.4. The ratio can use the sums of both rounds, as the halves cancel out.
        std::printf("%-26s %10zu %10.2f %10.2f %10.1f %8.3f\n", in.name.c_str(), in.gif.size(), ours / 2,
                    theirs / 2, double(in.pixels) / (ours / 2) / 1000.0, ours / theirs);
    }
    std::printf("ratio = ours / giflib (below 1: ours is faster)\n");
    return 0;
}

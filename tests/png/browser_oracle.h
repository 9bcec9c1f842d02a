// A real browser as the judge of what the converter writes for animated GIFs: headless Chromium or
// Firefox decodes a GIF and its animated PNG with the WebCodecs ImageDecoder and each whole-frame file
// as a still image (createImageBitmap), without colour space conversion or premultiplied alpha, draws
// every frame to an OffscreenCanvas and reads it back. The animated PNG must show the GIF's frame count, repetition count, every frame's duration
// and every pixel; the whole frames, one still file per frame, the GIF's frame count and every
// frame's size and pixels. Fully transparent pixels are alike whatever their colour.
//
// One browser start serves all the pairs: the page and the files come from a small HTTP server on
// 127.0.0.1 that runs in this process (a page there is a secure one, which ImageDecoder asks for),
// and the page posts a verdict per pair back to it. The verdict also says how the browser showed
// each file, so that two browsers' views of one GIF can be held against each other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace browser_oracle {

struct Pair {
    std::string name;
    std::vector<uint8_t> gif;
    std::vector<uint8_t> png;                  // the animated PNG; empty: none to compare
    std::vector<std::vector<uint8_t>> frames;  // the whole frames in playing order; empty: none
};

struct Verdict {
    std::string name;
    int64_t frames = 0;                       // frames of the GIF as the browser decoded it
    std::vector<std::string> problems;        // the animated PNG against the GIF; empty when alike
    std::vector<std::string> frame_problems;  // the whole frames against the GIF; empty when alike
    // How the browser showed each: the GIF and the animated PNG as "frames repetitions" and a line
    // per frame, "WIDTHxHEIGHT duration hash"; the whole frames a line per file, "WIDTHxHEIGHT hash".
    // The hash is of the frame's pixels, every transparent pixel alike.
    std::vector<std::string> gif_shown, png_shown, frames_shown;
};

enum class Browser { chromium, firefox };
const char *browser_name(Browser browser);

// The browser to start: $VANTOREL_BROWSER (Chromium) or $VANTOREL_FIREFOX, else "chromium", or
// "firefox-esr" or "firefox", on the PATH. Empty when there is none.
std::string find_browser(Browser browser = Browser::chromium);

// Compares every pair in one run of program, a browser of that kind. False with *failure set when the
// browser could not do it (it would not start, or did not finish in time); *verdicts then holds what
// it finished.
bool compare(const std::string &program, const std::vector<Pair> &pairs, std::vector<Verdict> *verdicts,
             std::string *failure, Browser browser = Browser::chromium);

// A file for show(): its bytes and their type ("image/gif", "image/png").
struct ShowFile {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string type;
};

struct ShownFrame {
    int32_t width = 0, height = 0;
    double duration = 0;        // microseconds, as ImageDecoder gives it
    std::vector<uint8_t> rgba;  // width x height pixels, 4 bytes each, not premultiplied
};

// How a browser shows a file: every frame as ImageDecoder decodes it (incomplete ones too), or, where
// ImageDecoder refuses the file (Chromium does when its first frame is only partly decoded), the one
// frame an <img> element shows.
struct Shown {
    std::string name;
    std::string error;          // why nothing was shown; empty when it was
    bool through_img = false;   // shown by an <img> element: the first frame only
    std::string repetitions;    // ImageDecoder's repetitionCount ("0", "2", "Infinity"); empty through an <img>
    std::vector<ShownFrame> frames;
};

// A picture as 32-bit words, red in the low byte and alpha in the high one, every transparent pixel 0.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
std::vector<Picture> pictures_of(const Shown &shown);
// The PNG files (each read with libpng; one that libpng refuses gives no picture).
std::vector<Picture> pictures_of(const std::vector<std::vector<uint8_t>> &pngs);

// The converter's frames of a damaged GIF against what two browsers show of it: the frames both
// browsers show that ours lack, and of the pixels both show alike (not transparent: transparency
// shows nothing), those where ours differ. skip(frame, x, y) leaves a pixel out of the count.
struct Held {
    int64_t both_frames = 0, our_frames = 0;
    int64_t shown_alike = 0, left_out = 0;
    int64_t other_sizes = 0;  // frames both browsers show in one size and ours in another
    std::string first;        // where the first pixel left out is
};
Held hold(const std::vector<Picture> &ours, const std::vector<Picture> &chromium, const std::vector<Picture> &firefox,
          const std::function<bool(size_t frame, int32_t x, int32_t y)> &skip = {});

// Shows every file in one run of program, a browser of that kind: *shown holds one entry per file, in
// order. False with *failure set when the browser could not finish.
bool show(const std::string &program, const std::vector<ShowFile> &files, std::vector<Shown> *shown,
          std::string *failure, Browser browser = Browser::chromium);

// The GIF's frames as shown (gif_shown) in the form frames_shown has: a line per frame, its size and
// hash.
std::vector<std::string> still_lines(const std::vector<std::string> &shown);

}  // namespace browser_oracle

// A real browser as the judge of animated files: headless Chromium decodes a GIF and its animated PNG
// with the WebCodecs ImageDecoder (no colour space conversion, no premultiplied alpha), draws every
// frame to an OffscreenCanvas and reads it back, and compares frame count, repetition count, every
// frame's duration and every pixel (fully transparent pixels are alike whatever their colour).
//
// One browser start serves all the pairs: the page and the files come from a small HTTP server on
// 127.0.0.1 that runs in this process, and the page posts a verdict per pair back to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace browser_oracle {

struct Pair {
    std::string name;
    std::vector<uint8_t> gif;
    std::vector<uint8_t> png;
};

struct Verdict {
    std::string name;
    int64_t frames = 0;                 // frames of the GIF as the browser decoded it
    std::vector<std::string> problems;  // empty when the browser shows both alike
};

// The browser to start: $VANTOREL_BROWSER, else "chromium" on the PATH. Empty when there is none.
std::string find_browser();

// Compares every pair in one browser run. False with *failure set when the browser could not do it
// (it would not start, or did not finish in time); *verdicts then holds what it finished.
bool compare(const std::string &browser, const std::vector<Pair> &pairs, std::vector<Verdict> *verdicts,
             std::string *failure);

}  // namespace browser_oracle

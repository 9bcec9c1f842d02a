// The frames of an animated GIF as a browser shows them: each image drawn onto a canvas that holds
// what the frames before it left, after the disposal that the previous frame's graphic control asked
// for. The animated PNG writer and the whole frames encode these pictures and nothing else.
//
// The rules, as browsers apply them:
//   - the canvas is the logical screen, grown to take in the first frame when that frame reaches past
//     it (a frame with no pixels grows nothing); it starts fully transparent;
//   - a frame's pixels are drawn where its image lies on the canvas; pixels of the transparent index
//     leave the canvas as it was, and so do the pixels of a damaged image after its break (those the
//     reader filled in); pixels outside the canvas are dropped;
//   - after a frame is shown, its disposal: 2 clears its rectangle to transparent, 3 and 4 give the
//     rectangle back what it held before the frame was drawn, every other value leaves the canvas;
//   - an image with no pixels is a frame too: it shows the canvas after the previous frame's disposal;
//   - an image without any colour table (no local one, and the file has no global one) is drawn in
//     opaque black, whatever its indexes (the reader's default colour map is for still images).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gif.h"

// A half-open rectangle of canvas pixels: x0 <= x < x1, y0 <= y < y1.
struct CanvasRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
};
CanvasRect rect_union(const CanvasRect &a, const CanvasRect &b);

// A canvas pixel: red in bits 0-7, green 8-15, blue 16-23, 0xFF in bits 24-31 when opaque. Every
// transparent pixel is 0, whatever colour it had, so that equal pictures hold equal words.
using CanvasPixel = uint32_t;
constexpr CanvasPixel kTransparentPixel = 0;
inline CanvasPixel opaque_pixel(const uint8_t rgb[3]) {
    return CanvasPixel(rgb[0]) | CanvasPixel(rgb[1]) << 8 | CanvasPixel(rgb[2]) << 16 | 0xFF000000u;
}
inline uint8_t red_of(CanvasPixel p) { return uint8_t(p); }
inline uint8_t green_of(CanvasPixel p) { return uint8_t(p >> 8); }
inline uint8_t blue_of(CanvasPixel p) { return uint8_t(p >> 16); }

// One frame: an image block (with pixels or not) and what the graphic control before it says.
struct GifFrame {
    const GifBlock *image_block = nullptr;  // kGifImage; its image record is null when it has no pixels
    int32_t disposal = 0;                   // 0..7 as stored
    int32_t delay = 0;                      // hundredths of a second
    bool colour_table = true;               // false: the image has no colour table at all
};

// One frame per image block of the list that starts at first, in file order. The graphic control
// that applies to an image is the last one between the image before it and the image. An image has
// no colour table when the file has no global one (the screen's background is -1) and the image's
// map is the screen's (the default map the reader gave it).
std::vector<GifFrame> gif_frames(const GifScreen &screen, const GifBlock *first);

// Width and height of the canvas: the screen, grown to take in the first frame's image. Either may be
// 0 (a screen of 0 and a first frame without pixels).
void canvas_size(const GifScreen &screen, const std::vector<GifFrame> &frames, int32_t *width, int32_t *height);

// Plays the frames one after the other onto its canvas. Holds the canvas and, for a frame whose
// disposal gives back what it covered, a copy of that rectangle: at most two canvases.
class GifComposer {
public:
    // Allocates the canvas (std::bad_alloc when memory runs out). word_of (empty: the colour itself)
    // gives the word that the canvas holds for each opaque colour; it is asked once per colour map
    // entry of each image.
    GifComposer(int32_t width, int32_t height, std::function<CanvasPixel(CanvasPixel)> word_of = {});

    // Disposes of the frame shown last as its graphic control asked, then draws frame: the canvas
    // shows frame afterwards. changed() tells where it may differ from the picture before.
    void show(const GifFrame &frame);

    const CanvasPixel *canvas() const { return m_canvas.data(); }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // Where the last show() may have changed the canvas (the disposed and the drawn rectangles).
    const CanvasRect &changed() const { return m_changed; }

private:
    void dispose();
    void draw(const GifImageInfo &image, bool colour_table, const uint8_t *pixels, const CanvasRect &area);

    int32_t m_width, m_height;
    std::function<CanvasPixel(CanvasPixel)> m_word_of;
    std::vector<CanvasPixel> m_canvas;
    std::vector<CanvasPixel> m_saved;  // the rectangle of the last frame before it was drawn (disposal 3, 4)
    CanvasRect m_last;                 // the last frame's rectangle on the canvas
    int32_t m_last_disposal = 0;
    CanvasRect m_changed;
};

// The image rectangle of frame on a canvas of width x height, clipped to it (empty for a frame
// without pixels or one wholly outside).
CanvasRect frame_rect(const GifFrame &frame, int32_t width, int32_t height);

// The frames of an animated GIF composed as a browser shows them.
#include "composer.h"

#include <algorithm>
#include <cstring>

// Turns a GIF's block list into frames and plays them onto one canvas. gif_frames pairs each image
// with its graphic control, canvas_size settles the size, and GifComposer::show is then called for
// each frame. It first undoes the previous frame as that one's disposal asks, then saves what the
// new frame will cover if that must come back, then draws. The last rectangle, its disposal and
// the saved pixels carry over between calls, so frames must be shown in order with none left out.
CanvasRect rect_union(const CanvasRect &a, const CanvasRect &b) {
    // An empty rectangle must not take part in the minimum: a default one would pull x0 and y0 to
    // 0.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::vector<GifFrame> gif_frames(const GifScreen &screen, const GifBlock *first) {
    std::vector<GifFrame> frames;
    const GifBlock *control = nullptr;
    for (const GifBlock *block = first; block != nullptr; block = block->next) {
        if (block->type == kGifGraphicControl) {
            control = block;
            continue;
        }
        if (block->type != kGifImage) continue;
        GifFrame frame;
        frame.image_block = block;
        // The reader keeps at least 3 bytes of a graphic control; a byte it lacks counts as 0.
        uint8_t fields[3] = {0, 0, 0};
        if (control != nullptr && control->length > 0)
            std::memcpy(fields, control->data, size_t(control->length < 3 ? control->length : 3));
        // Bits 2 to 4: a byte of 9 gives disposal 2.
        frame.disposal = (fields[0] >> 2) & 7;
        frame.delay = int32_t(fields[1]) | int32_t(fields[2]) << 8;
        // The null test must come before the memcmp, which reads the image's map. For a frame
        // without pixels the result has no effect, as nothing is drawn.
        frame.colour_table = screen.background >= 0 || block->image == nullptr ||
                             std::memcmp(block->image->colour_map, screen.colour_map, sizeof(GifColourMap)) != 0;
        frames.push_back(frame);
        // A control serves one image; kept, it would pass its disposal and delay on to the next.
        control = nullptr;
    }
    return frames;
}

void canvas_size(const GifScreen &screen, const std::vector<GifFrame> &frames, int32_t *width, int32_t *height) {
    *width = screen.width;
    *height = screen.height;
    if (frames.empty() || frames.front().image_block->image == nullptr) return;
    // A screen 100 wide with a first image 90 wide at left 20 gives a canvas 110 wide; later
    // frames are clipped instead.
    const GifImageInfo &first = *frames.front().image_block->image;
    *width = std::max(*width, first.left + first.width);
    *height = std::max(*height, first.top + first.height);
}

CanvasRect frame_rect(const GifFrame &frame, int32_t width, int32_t height) {
    const GifImageInfo *image = frame.image_block->image;
    // An image left undecoded (ReadOptions::decode_up_to) draws nothing.
    if (image == nullptr || frame.image_block->data == nullptr) return {};
    // Only the right and bottom edges are clipped. Canvas offsets are computed from x0 and y0, so
    // left and top must not be negative.
    CanvasRect rect{image->left, image->top, std::min(width, image->left + image->width),
                    std::min(height, image->top + image->height)};
    if (rect.empty()) return {};
    return rect;
}

GifComposer::GifComposer(int32_t width, int32_t height, std::function<CanvasPixel(CanvasPixel)> word_of)
    : m_width(width), m_height(height), m_word_of(std::move(word_of)),
      m_canvas(size_t(width) * size_t(height), kTransparentPixel) {}

void GifComposer::dispose() {
    const CanvasRect &r = m_last;
    if (r.empty()) return;
    const size_t w = size_t(r.x1 - r.x0);
    if (m_last_disposal == 2) {
        for (int32_t y = r.y0; y < r.y1; ++y)
            std::fill_n(m_canvas.begin() + (int64_t(y) * m_width + r.x0), w, kTransparentPixel);
    } else if (m_last_disposal == 3 || m_last_disposal == 4) {
        // The saved copy is packed w pixels to a row, while the canvas has m_width, so the two
        // offsets differ.
        for (int32_t y = r.y0; y < r.y1; ++y)
            std::memcpy(&m_canvas[size_t(y) * size_t(m_width) + size_t(r.x0)], &m_saved[size_t(y - r.y0) * w],
                        w * sizeof(CanvasPixel));
    } else {
        return;
    }
    m_changed = rect_union(m_changed, r);
}

void GifComposer::show(const GifFrame &frame) {
    // Cleared before dispose, which adds the rectangle it altered; the drawn one joins it at the
    // end.
    m_changed = {};
    dispose();
    const CanvasRect area = frame_rect(frame, m_width, m_height);
    // Recorded even when empty, or the next call would dispose of an older frame a second time.
    m_last = area;
    m_last_disposal = frame.disposal;
    if (area.empty()) return;
    const size_t w = size_t(area.x1 - area.x0);
    // The copy must be taken after dispose, which may still need the old contents of m_saved, and
    // before draw, or it would hold the frame itself.
    if (frame.disposal == 3 || frame.disposal == 4) {
        m_saved.resize(w * size_t(area.y1 - area.y0));
        for (int32_t y = area.y0; y < area.y1; ++y)
            std::memcpy(&m_saved[size_t(y - area.y0) * w], &m_canvas[size_t(y) * size_t(m_width) + size_t(area.x0)],
                        w * sizeof(CanvasPixel));
    }
    draw(*frame.image_block->image, frame.colour_table, frame.image_block->data, area);
    m_changed = rect_union(m_changed, area);
}

void GifComposer::draw(const GifImageInfo &image, bool colour_table, const uint8_t *pixels, const CanvasRect &area) {
    // The canvas word of each index; the transparent index keeps the canvas (0 here, never an opaque word).
    static const uint8_t kBlack[3] = {0, 0, 0};
    CanvasPixel colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = opaque_pixel(colour_table ? image.colour_map[i] : kBlack);
        if (m_word_of) colours[i] = m_word_of(colours[i]);
    }
    // Set after m_word_of has run, so that the mapping cannot turn this entry into a word that
    // gets drawn.
    if (image.transparent >= 0 && image.transparent <= 255) colours[image.transparent] = kTransparentPixel;
    const int32_t count = area.x1 - area.x0;
    const int32_t skipped = area.x0 - image.left;  // the image's columns left of the canvas's
    for (int32_t y = area.y0; y < area.y1; ++y) {
        const int32_t row = y - image.top;
        // row counts down the picture as shown. The pixels of an interlaced image lie in a
        // different row order, so the source follows stored while the target follows y.
        const int32_t stored = image.interlaced == 1 ? stored_row_of(image.height, row) : row;
        const uint8_t *source = pixels + int64_t(stored) * image.width + skipped;
        CanvasPixel *target = &m_canvas[size_t(y) * size_t(m_width) + size_t(area.x0)];
        // The pixels the reader filled in after the data broke off are not drawn: a browser shows
        // what lies under them.
        const int32_t drawn =
            image.filled == 0 ? count : int32_t(std::clamp<int64_t>(decoded_in_row(image, row) - skipped, 0, count));
        // If decoded_in_row gives 4 for a row of 10 with none skipped, 4 pixels are drawn and the
        // other 6 keep the canvas.
        for (int32_t x = 0; x < drawn; ++x) {
            const CanvasPixel colour = colours[source[x]];
            if (colour != kTransparentPixel) target[x] = colour;
        }
    }
}

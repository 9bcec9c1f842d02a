// The frames of an animated GIF for the whole-frame files: every image block is a frame (one without
// pixels too: it shows what the disposal before it left), composed in order on one canvas
// (composer.h) and handed out as pictures of their own to the threads that write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "composer.h"
#include "frame_pick.h"
#include "frame_writer.h"
#include "gif.h"

class FrameSource {
public:
    // The frames of the list that starts at first (the list of one GifFile, which must outlive the
    // source). std::bad_alloc when memory runs out. The canvas is made only when the first frame is
    // taken, so that its size can be weighed against the budget before.
    FrameSource(const GifScreen &screen, const GifBlock *first);
    // Only the frames of picked (in playing order) are asked for: the others are composed and not
    // kept. Called before the first take().
    void only(const std::vector<PickedFrame> &picked);
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    size_t frames() const { return m_frames.size(); }
    // The canvas: the screen, grown to take in the first frame. Either may be 0 (no picture to show).
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    // What the file of frame k (from 0) carries besides its pixels.
    FileChunks chunks(size_t k) const;

    // Frame k's picture (width x height canvas pixels) into picture. The frames before it are composed
    // first, and those not yet taken are kept for the threads that will ask for them. Each frame is
    // taken at most once; any thread may ask. false when memory ran out.
    bool take(size_t k, std::vector<CanvasPixel> &picture);

    // The bytes the whole frames of a width x height canvas hold when writers threads write them: the
    // composer's two canvases, and for each writer a picture and write_frame_png's memory; a picture
    // is kept for each writer but one at most (a thread that asks for a frame composes those that
    // threads which took them earlier have not asked for yet).
    static int64_t memory(int32_t width, int32_t height, int64_t writers);

private:
    const GifScreen &m_screen;
    const GifBlock *m_first;
    const GifBlock *m_profile;
    std::vector<GifFrame> m_frames;
    std::vector<bool> m_wanted;  // by frame: asked for (empty: every frame)
    int32_t m_width = 0, m_height = 0;

    std::mutex m_lock;  // guards everything below
    std::unique_ptr<GifComposer> m_composer;  // made by the first take()
    size_t m_shown = 0;     // frames composed so far
    bool m_failed = false;  // memory ran out while composing: no frame can be had any more
    std::map<size_t, std::vector<CanvasPixel>> m_kept;  // composed, not yet taken
};

// The frames of an animated GIF, composed in order and handed out to the threads that write them.
#include "frame_source.h"

#include <algorithm>
#include <new>

#include "applications.h"

namespace {

// The canvas of frames: width in the first, height in the second.
std::pair<int32_t, int32_t> canvas_of(const GifScreen &screen, const std::vector<GifFrame> &frames) {
    int32_t width = 0, height = 0;
    canvas_size(screen, frames, &width, &height);
    return {width, height};
}

}  // namespace

FrameSource::FrameSource(const GifScreen &screen, const GifBlock *first)
    : m_screen(screen),
      m_first(first),
      m_profile(rgb_profile_of(first)),
      m_frames(gif_frames(screen, first)),
      m_width(canvas_of(screen, m_frames).first),
      m_height(canvas_of(screen, m_frames).second) {}

void FrameSource::only(const std::vector<PickedFrame> &picked) {
    m_wanted.assign(m_frames.size(), false);
    for (const PickedFrame &frame : picked) m_wanted[frame.index] = true;
}

FileChunks FrameSource::chunks(size_t k) const {
    FileChunks chunks;
    chunks.aspect = m_screen.aspect;
    chunks.profile = m_profile;
    chunks.group_start = k == 0 ? m_first : m_frames[k - 1].image_block->next;
    chunks.image_block = m_frames[k].image_block;
    chunks.last = k + 1 == m_frames.size();
    return chunks;
}

bool FrameSource::take(size_t k, std::vector<CanvasPixel> &picture) {
    const size_t pixels = size_t(m_width) * size_t(m_height);
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_failed) return false;
    try {
        const auto kept = m_kept.find(k);
        if (kept != m_kept.end()) {
            picture.swap(kept->second);
            m_kept.erase(kept);
            return true;
        }
        // Threads take their frames in order, but may ask in another: the frames before k that were
        // taken and not yet asked for are kept for their threads.
        if (m_composer == nullptr) m_composer = std::make_unique<GifComposer>(m_width, m_height);
        while (m_shown <= k && m_shown < m_frames.size()) {
            m_composer->show(m_frames[m_shown]);
            if (m_shown == k || m_wanted.empty() || m_wanted[m_shown]) {
                std::vector<CanvasPixel> &into = m_shown == k ? picture : m_kept[m_shown];
                into.assign(m_composer->canvas(), m_composer->canvas() + pixels);
            }
            ++m_shown;
        }
        return m_shown > k;
    } catch (const std::bad_alloc &) {
        // The canvas may be halfway through a frame: no later frame can be composed right.
        m_failed = true;
        m_kept.clear();
        return false;
    }
}

int64_t FrameSource::memory(int32_t width, int32_t height, int64_t writers) {
    const int64_t canvas = int64_t(width) * height * int64_t(sizeof(CanvasPixel));
    return 2 * canvas + writers * (canvas + frame_png_memory(width, height)) + (writers - 1) * canvas;
}

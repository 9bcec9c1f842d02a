// The animated PNG writer: chunks and metadata, the two passes over the frames, and the frames'
// compression on the executor's threads.
#include "apng_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "composer.h"
#include "frame_jobs.h"
#include "frame_planner.h"
#include "applications.h"
#include "chunk_writer.h"
#include "compressor.h"
#include "gif_chunks.h"
#include "memory_file.h"
#include "palette_search.h"
#include "pixel_format.h"

namespace {

// Animations of at most this many pixels in all their frames are written with a palette and in RGB in
// the smallest mode, and the smaller is kept.
constexpr int64_t kTinyAnimationPixels = 4096;

// One frame on its way to the file.
struct PendingFrame {
    std::shared_ptr<FrameJob> job;
    CanvasRect rect;
    uint8_t blend = kBlendSource;
    uint8_t dispose = kDisposeNone;
    int64_t delay = 0;  // hundredths of a second
    const GifBlock *group_start = nullptr;  // the first block after the image before (comments)
    const GifBlock *image_block = nullptr;
};

// ---- memory ---------------------------------------------------------------------------------------

// In bytes. Pass one holds three canvases (the composer's two and the census's) and the census's 2 MiB
// of colour bits; pass two four canvases and the planner's frame buffers (the candidates' rows, raw and
// filtered, and the trial compressor's output: five, eight in the search) and the frames in hand,
// each of whose rows and compressed data take up to a frame's bytes: a bit a pixel at least (the pixel
// format, known after pass one, may take more), 32 bits at most. The search keeps the first frame's
// picture through pass one (a fourth canvas).
struct AnimationMemory {
    int64_t width, height;
    int64_t canvas_bytes;
    int64_t pass_one;       // what pass one holds
    int64_t frame_buffers;  // the planner's
    int64_t frame_bytes(int bits_per_pixel) const { return height * (1 + (width * bits_per_pixel + 7) / 8); }
    // Pass two's fixed part and two frames in hand, at least, in the pixel format of bits_per_pixel.
    int64_t pass_two(int bits_per_pixel) const {
        return 4 * canvas_bytes + (frame_buffers + 2) * frame_bytes(bits_per_pixel);
    }
};

AnimationMemory animation_memory(int32_t width, int32_t height, bool search) {
    const int64_t canvas_bytes = int64_t(width) * height * int64_t(sizeof(CanvasPixel));
    return {width, height, canvas_bytes, (search ? 4 : 3) * canvas_bytes + (int64_t(1) << 21), search ? 8 : 5};
}

class AnimationWriter {
public:
    AnimationWriter(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options,
                    const CompressorLevels &levels, FILE *output, ImageExecutor *executor, const ApngProgress &progress,
                    const std::vector<PickedFrame> *picked)
        : m_screen(screen), m_first(first), m_options(options), m_levels(levels), m_out(output), m_executor(executor),
          m_progress(progress), m_picked(picked), m_jobs(executor), m_compressor(levels) {}

    PngWriteResult write(int64_t budget);

private:
    // Pass two, each frame planned and compressed in format, into m_out.
    PngWriteResult encode(const PixelFormat &format, int64_t budget, int64_t frame_buffers);
    // Both formats encoded in memory, the smaller written.
    PngWriteResult write_lighter(const PixelFormat &indexed, const PixelFormat &truecolour, int64_t budget,
                             int64_t frame_buffers);
    void write_header(const PixelFormat &format);
    void write_comments(const GifBlock *from, const GifBlock *to);
    PngWriteResult put_frame(PendingFrame &frame);  // waits for its data (or makes it), then writes it

    const GifScreen &m_screen;
    const GifBlock *m_first;
    const PngWriteOptions &m_options;
    const CompressorLevels &m_levels;
    ChunkWriter m_out;
    ImageExecutor *m_executor;
    const ApngProgress &m_progress;
    const std::vector<PickedFrame> *m_picked;
    FrameJobs m_jobs;
    Compressor m_compressor;  // the profile, the comments, the palette's order
    std::vector<GifFrame> m_frames;
    std::vector<PickedFrame> m_shown;  // the frames the file shows (every frame, or those picked)
    int32_t m_width = 0, m_height = 0;
    uint32_t m_sequence = 0;
    int64_t m_written = 0;
};

void AnimationWriter::write_header(const PixelFormat &format) {
    m_out.signature();

    m_out.chunk("IHDR", header_chunk(m_width, m_height, format.bit_depth, format.colour_type()));

    std::vector<uint8_t> actl;
    put_u32(actl, uint32_t(m_shown.size()));
    put_u32(actl, m_options.plays >= 0 ? uint32_t(m_options.plays) : plays_of(m_first));
    m_out.chunk("acTL", actl);

    const GifBlock *profile = rgb_profile_of(m_first);
    if (profile != nullptr) m_out.chunk("iCCP", iccp_chunk(profile, m_compressor));

    if (format.kind == PixelKind::indexed) {
        std::vector<uint8_t> plte, trns;
        for (CanvasPixel colour : format.palette) {
            plte.push_back(uint8_t(colour));
            plte.push_back(uint8_t(colour >> 8));
            plte.push_back(uint8_t(colour >> 16));
        }
        m_out.chunk("PLTE", plte);
        if (format.has_transparent) m_out.chunk("tRNS", std::vector<uint8_t>{0});  // entry 0
        if (m_options.histogram_chunk) m_out.chunk("hIST", histogram_chunk(format.usage));
    } else if (format.kind == PixelKind::rgb && format.has_transparent) {
        std::vector<uint8_t> trns;
        put_u16(trns, format.key & 0xFF);
        put_u16(trns, (format.key >> 8) & 0xFF);
        put_u16(trns, (format.key >> 16) & 0xFF);
        m_out.chunk("tRNS", trns);
    }

    const std::vector<uint8_t> phys = aspect_chunk(m_screen.aspect);
    if (!phys.empty()) m_out.chunk("pHYs", phys);
    if (m_options.software_chunk) m_out.chunk("tEXt", software_chunk());

    // Application data the animation does not take over (the loop count, the profile) keeps its bytes.
    for (const GifBlock *block = m_first; block != nullptr; block = block->next) {
        if (block->type != kGifApplication || is_loop_block(block) || block == profile) continue;
        m_out.chunk("gIFx", {}, block->data, size_t(block->length));
    }
}

void AnimationWriter::write_comments(const GifBlock *from, const GifBlock *to) {
    for (const GifBlock *block = from; block != to; block = block->next) {
        if (block->type != kGifComment) continue;
        char type[5];
        std::vector<uint8_t> data;
        if (!comment_chunk(block, type, data, m_compressor)) throw std::bad_alloc();
        m_out.chunk(type, data);
    }
}

PngWriteResult AnimationWriter::put_frame(PendingFrame &frame) {
    m_jobs.wait(*frame.job);
    const FrameJob &job = *frame.job;
    if (job.failure == PngWriteStatus::library_error) return {job.failure, 0, kCompressorFailed};
    if (job.failure != PngWriteStatus::written) return {job.failure, 0, ""};

    write_comments(frame.group_start, frame.image_block);
    std::vector<uint8_t> fctl;
    put_u32(fctl, m_sequence++);
    put_u32(fctl, uint32_t(frame.rect.x1 - frame.rect.x0));
    put_u32(fctl, uint32_t(frame.rect.y1 - frame.rect.y0));
    put_u32(fctl, uint32_t(frame.rect.x0));
    put_u32(fctl, uint32_t(frame.rect.y0));
    // A frame that stands for several may last longer than 65535 hundredths: then in tenths.
    const bool tenths = frame.delay > 65535;
    put_u16(fctl, uint32_t(std::min<int64_t>(tenths ? (frame.delay + 5) / 10 : frame.delay, 65535)));
    put_u16(fctl, tenths ? 10 : 100);
    fctl.push_back(frame.dispose);
    fctl.push_back(frame.blend);
    m_out.chunk("fcTL", fctl);
    const bool first = m_written == 0;
    for (size_t at = 0; at < job.data.size() || at == 0; at += kDataChunkBytes) {
        const size_t count = std::min(kDataChunkBytes, job.data.size() - at);
        if (first) {
            m_out.chunk("IDAT", {}, job.data.data() + at, count);
        } else {
            std::vector<uint8_t> sequence;
            put_u32(sequence, m_sequence++);
            m_out.chunk("fdAT", sequence, job.data.data() + at, count);
        }
    }
    frame.job.reset();
    ++m_written;
    if (m_progress) m_progress(m_written, int64_t(m_shown.size()));
    return {};
}

PngWriteResult AnimationWriter::write(int64_t budget) {
    m_frames = gif_frames(m_screen, m_first);
    canvas_size(m_screen, m_frames, &m_width, &m_height);
    if (m_picked != nullptr) {
        m_shown = *m_picked;
    } else {
        for (size_t k = 0; k < m_frames.size(); ++k) m_shown.push_back({k, 1});
    }
    if (m_shown.empty() || m_width <= 0 || m_height <= 0) return {PngWriteStatus::empty_canvas, 0, ""};

    // Both passes are weighed here, from the screen's size alone, before any canvas is made: an
    // animation that pass two could not hold is refused at once, not after a pass over every frame.
    const bool search = m_levels.search;
    const AnimationMemory memory = animation_memory(m_width, m_height, search);
    const int64_t frame_buffers = memory.frame_buffers;
    if (memory.pass_one > budget || memory.pass_two(1) > budget) return {PngWriteStatus::over_budget, 0, ""};

    // Pass one: the colours of every frame settle the format.
    PixelFormat format, truecolour;
    {
        GifComposer composer(m_width, m_height);
        ColourCensus census(m_width, m_height);
        std::vector<CanvasPixel> first_picture;
        CanvasRect changed;  // since the frame shown last
        for (size_t k = 0, next = 0; next < m_shown.size(); ++k) {
            composer.show(m_frames[k]);
            changed = rect_union(changed, composer.changed());
            if (k != m_shown[next].index) continue;
            ++next;
            census.add(composer.canvas(), changed);
            changed = {};
            if (search && first_picture.empty())
                first_picture.assign(composer.canvas(), composer.canvas() + size_t(m_width) * size_t(m_height));
        }
        format = census.format();
        if (search) {
            order_palette(format, first_picture.data(), m_width, m_height, m_compressor);
            truecolour = census.truecolour_format();
        }
    }
    // A very small animation may be smaller in RGB than with a palette, whose PLTE alone can outweigh
    // its pixels: the search writes it both ways, in memory, and keeps the smaller; not where
    // the histogram switch asks for hIST, which only a palette has.
    if (search && format.kind == PixelKind::indexed && !m_options.histogram_chunk &&
        int64_t(m_width) * m_height * int64_t(m_shown.size()) <= kTinyAnimationPixels)
        return write_lighter(format, truecolour, budget, frame_buffers);
    return encode(format, budget, frame_buffers);
}

PngWriteResult AnimationWriter::write_lighter(const PixelFormat &indexed, const PixelFormat &truecolour, int64_t budget,
                                          int64_t frame_buffers) {
    FILE *output = m_out.stream();
    MemoryFile ways[2];
    const PixelFormat *formats[2] = {&indexed, &truecolour};
    for (int k = 0; k < 2; ++k) {
        if (ways[k].stream() == nullptr) return {PngWriteStatus::out_of_memory, 0, ""};
        m_out = ChunkWriter(ways[k].stream());
        m_sequence = 0;
        m_written = 0;
        const PngWriteResult result = encode(*formats[k], budget, frame_buffers);
        if (result.status != PngWriteStatus::written) return result;
        if (!ways[k].close()) return {PngWriteStatus::out_of_memory, 0, ""};
    }
    m_out = ChunkWriter(output);
    if (const int error = keep_smaller(ways[0], ways[1]).copy_to(output))
        return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

PngWriteResult AnimationWriter::encode(const PixelFormat &format, int64_t budget, int64_t frame_buffers) {
    const int64_t canvas_bytes = int64_t(m_width) * m_height * int64_t(sizeof(CanvasPixel));
    // A frame's rows may take up to this many bytes, and its compressed data as many again. Pass two
    // holds four canvases (the composer's two, the planner's two), the planner's frame buffers and the
    // frames in hand.
    const int64_t frame_bytes = animation_memory(m_width, m_height, false).frame_bytes(format.bits_per_pixel());
    const int64_t fixed = 4 * canvas_bytes + frame_buffers * frame_bytes;
    if (fixed + 2 * frame_bytes > budget) return {PngWriteStatus::over_budget, 0, ""};
    const int64_t helpers = m_executor != nullptr ? int64_t(m_executor->helpers()) : 0;
    const int64_t window = std::min<int64_t>(helpers + 2, (budget - fixed) / (2 * frame_bytes));

    write_header(format);

    // Pass two: each frame planned in order and compressed on any thread, written in order once the
    // frame after it has settled its dispose operation.
    FramePlanner planner(format, m_width, m_height, m_levels);
    GifComposer composer(m_width, m_height, [&planner](CanvasPixel colour) { return planner.word_of(colour); });
    std::deque<PendingFrame> pending;
    const GifBlock *group_start = m_first;
    CanvasRect changed;  // since the frame shown last
    for (size_t k = 0, shown = 0; shown < m_shown.size(); ++k) {
        const GifFrame &frame = m_frames[k];
        composer.show(frame);
        changed = rect_union(changed, composer.changed());
        if (k != m_shown[shown].index) continue;
        const size_t span = m_shown[shown].span;
        PendingFrame next;
        PlannedFrame planned;
        if (shown++ == 0) {
            planned = planner.first(composer.canvas());
        } else {
            planned = planner.next(composer.canvas(), changed, &pending.back().dispose);
        }
        changed = {};
        next.rect = planned.rect;
        next.blend = planned.blend;
        for (size_t j = k; j < k + span && j < m_frames.size(); ++j) next.delay += m_frames[j].delay;
        next.group_start = group_start;
        next.image_block = frame.image_block;
        group_start = frame.image_block->next;
        next.job = std::make_shared<FrameJob>();
        next.job->levels = &m_levels;
        next.job->rows.swap(planned.rows);
        m_jobs.queue(next.job);
        pending.push_back(std::move(next));
        // Every frame but the newest has its dispose operation; write what the window cannot hold.
        while (int64_t(pending.size()) > window || (pending.size() > 1 && m_jobs.is_done(*pending.front().job))) {
            const PngWriteResult written = put_frame(pending.front());
            if (written.status != PngWriteStatus::written) return written;
            pending.pop_front();
            if (m_out.error() != 0) return {PngWriteStatus::stream_failed, m_out.error(), ""};
        }
    }
    while (!pending.empty()) {
        const PngWriteResult written = put_frame(pending.front());
        if (written.status != PngWriteStatus::written) return written;
        pending.pop_front();
    }
    // The comments after the last frame shown, and those of the frames after it.
    write_comments(group_start, nullptr);
    m_out.chunk("IEND", {});
    if (const int error = m_out.finish()) return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

}  // namespace

ApngMemory apng_memory(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options,
                       int64_t helpers) {
    int32_t width = 0, height = 0;
    canvas_size(screen, gif_frames(screen, first), &width, &height);
    if (width <= 0 || height <= 0) return {};
    const AnimationMemory memory = animation_memory(width, height, compressor_levels(options, PngWriter::animation).search);
    // The most: pass two's fixed part and a frame in hand for each thread and two more (its window),
    // each a frame's rows and its data, at 32 bits a pixel.
    const int64_t widest = memory.frame_bytes(32);
    const int64_t most = 4 * memory.canvas_bytes + memory.frame_buffers * widest + (helpers + 2) * 2 * widest;
    return {std::max(memory.pass_one, memory.pass_two(1)), std::max(memory.pass_one, memory.pass_two(32)),
            std::max(memory.pass_one, most)};
}

namespace {

PngWriteResult write_one_way(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options,
                         const CompressorLevels &levels, int64_t budget, FILE *output, ImageExecutor *executor,
                         const ApngProgress &progress, const std::vector<PickedFrame> *picked) {
    try {
        AnimationWriter writer(screen, first, options, levels, output, executor, progress, picked);
        return writer.write(budget);
    } catch (const std::bad_alloc &) {
        return {PngWriteStatus::out_of_memory, 0, ""};
    }
}

}  // namespace

PngWriteResult write_apng(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options, int64_t budget,
                      FILE *output, ImageExecutor *executor, const ApngProgress &progress,
                      const std::vector<PickedFrame> *picked) {
    const CompressorLevels &levels = compressor_levels(options, PngWriter::animation);
    if (!levels.search) return write_one_way(screen, first, options, levels, budget, output, executor, progress, picked);
    // The search's file, kept in memory, against the default one, only counted: where the default is
    // smaller (as on a few animations of a handful of pixels), it is written instead.
    const CompressorLevels &plain = default_levels(PngWriter::animation);
    MemoryFile searched;
    if (searched.stream() == nullptr) return {PngWriteStatus::out_of_memory, 0, ""};
    const PngWriteResult result =
        write_one_way(screen, first, options, levels, budget, searched.stream(), executor, progress, picked);
    if (result.status != PngWriteStatus::written) return result;
    if (!searched.close()) return {PngWriteStatus::out_of_memory, 0, ""};
    MemoryFile counted(MemoryFile::Keep::count);
    const bool counted_whole =
        counted.stream() != nullptr &&
        write_one_way(screen, first, options, plain, budget, counted.stream(), executor, {}, picked).status ==
            PngWriteStatus::written &&
        counted.close();
    const MemoryFile &kept = counted_whole ? keep_smaller(searched, counted) : searched;
    if (&kept == &counted) return write_one_way(screen, first, options, plain, budget, output, executor, {}, picked);
    if (const int error = kept.copy_to(output)) return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

// The animated PNG writer: chunks and metadata, the two passes over the frames, and the frames'
// compression on the executor's threads.
#include "apng_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "apng_compose.h"
#include "apng_encode.h"
#include "gif_chunks.h"

namespace {

// ---- chunks --------------------------------------------------------------------------------------

// Image data goes into chunks of at most this many bytes.
constexpr size_t kDataChunkBytes = size_t(1) << 20;

void put_u32(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void put_u16(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// Writes chunks to a stream; the first failure is kept and later writes do nothing.
class ChunkWriter {
public:
    explicit ChunkWriter(FILE *output) : m_output(output) {}

    void raw(const void *bytes, size_t count) {
        if (m_error != 0 || count == 0) return;
        if (std::fwrite(bytes, 1, count, m_output) != count) m_error = errno != 0 ? errno : EIO;
    }

    // A chunk whose data is prefix (may be empty) followed by count bytes of data.
    void chunk(const char *type, const std::vector<uint8_t> &prefix, const uint8_t *data, size_t count) {
        std::vector<uint8_t> head;
        put_u32(head, uint32_t(prefix.size() + count));
        head.insert(head.end(), type, type + 4);
        head.insert(head.end(), prefix.begin(), prefix.end());
        uLong crc = crc32(0, head.data() + 4, uInt(head.size() - 4));
        for (size_t done = 0; done < count;) {  // crc32 takes 32-bit lengths
            const size_t piece = std::min<size_t>(count - done, size_t(1) << 30);
            crc = crc32(crc, data + done, uInt(piece));
            done += piece;
        }
        std::vector<uint8_t> tail;
        put_u32(tail, uint32_t(crc));
        raw(head.data(), head.size());
        raw(data, count);
        raw(tail.data(), tail.size());
    }
    void chunk(const char *type, const std::vector<uint8_t> &data) { chunk(type, data, nullptr, 0); }

    // 0, or the errno of the first failure (also one that shows only at the flush).
    int finish() {
        if (m_error == 0 && (std::fflush(m_output) != 0 || std::ferror(m_output) != 0)) m_error = errno != 0 ? errno : EIO;
        return m_error;
    }
    int error() const { return m_error; }

private:
    FILE *m_output;
    int m_error = 0;
};

// ---- metadata ------------------------------------------------------------------------------------

bool application_is(const GifBlock *block, const char id[12]) {
    return block->type == kGifApplication && block->length >= 11 && std::memcmp(block->data, id, 11) == 0;
}

// A loop extension: NETSCAPE2.0 or ANIMEXTS1.0 whose data is the loop sub-block (1, count).
bool is_loop_block(const GifBlock *block) {
    return (application_is(block, "NETSCAPE2.0") || application_is(block, "ANIMEXTS1.0")) && block->length >= 14 &&
           block->data[11] == 1;
}

// num_plays as browsers play the GIF: the last loop extension counts; none plays once, 0 for ever,
// N repeats N times after the first play.
uint32_t plays_of(const GifBlock *first) {
    uint32_t plays = 1;
    for (const GifBlock *block = first; block != nullptr; block = block->next) {
        if (!is_loop_block(block)) continue;
        const uint32_t count = uint32_t(block->data[12]) | uint32_t(block->data[13]) << 8;
        plays = count == 0 ? 0 : count + 1;
    }
    return plays;
}

// An ICC profile extension (ICCRGBG1 012) whose data is a whole RGB profile: its size field matches,
// it carries the profile signature and its colour space is RGB, as PNG asks of a palette or colour
// image's iCCP. Anything else keeps its bytes in a gIFx chunk.
bool is_rgb_profile(const GifBlock *block) {
    if (!application_is(block, "ICCRGBG1012") || block->length < 11 + 132) return false;
    const uint8_t *profile = block->data + 11;
    const int64_t size = int64_t(profile[0]) << 24 | int64_t(profile[1]) << 16 | int64_t(profile[2]) << 8 | profile[3];
    return size == block->length - 11 && std::memcmp(profile + 36, "acsp", 4) == 0 &&
           std::memcmp(profile + 16, "RGB ", 4) == 0;
}

// ---- frame compression on several threads --------------------------------------------------------

enum class JobState { queued, running, done };

struct FrameJob {
    std::vector<uint8_t> rows;  // filtered rows; released once compressed
    std::vector<uint8_t> data;  // the zlib stream
    JobState state = JobState::queued;
    ApngStatus failure = ApngStatus::written;  // library_failed or out_of_memory
};

// The jobs waiting for a thread, shared with the helper tasks (which may start after the file is done:
// they then find nothing queued and return), and the compressors not in use, kept for the next jobs.
struct JobQueue {
    std::mutex lock;
    std::condition_variable finished;  // a job is done
    std::deque<std::shared_ptr<FrameJob>> queued;
    unsigned helpers_out = 0;  // helper tasks handed to the executor and not yet returned
    std::vector<std::unique_ptr<Deflater>> idle[2];  // for small frames, for large ones
};

int deflater_kind(size_t bytes) { return bytes <= kSmallFrameBytes ? 0 : 1; }

// Compresses the job with deflater, made here when there is none yet.
void compress_job(FrameJob &job, std::unique_ptr<Deflater> &deflater) {
    try {
        const bool small = deflater_kind(job.rows.size()) == 0;
        if (!deflater) deflater = std::make_unique<Deflater>(small ? kSmallFrameLevel : kFrameLevel);
        if (!deflater->compress(job.rows.data(), job.rows.size(), job.data)) job.failure = ApngStatus::library_failed;
    } catch (const std::bad_alloc &) {
        job.failure = ApngStatus::out_of_memory;
    }
    std::vector<uint8_t>().swap(job.rows);
}

// Takes the first queued job and compresses it, under queue.lock (held by hold, released meanwhile).
// false when nothing is queued.
bool run_one(JobQueue &queue, std::unique_lock<std::mutex> &hold) {
    if (queue.queued.empty()) return false;
    std::shared_ptr<FrameJob> job = std::move(queue.queued.front());
    queue.queued.pop_front();
    job->state = JobState::running;
    std::vector<std::unique_ptr<Deflater>> &idle = queue.idle[deflater_kind(job->rows.size())];
    std::unique_ptr<Deflater> deflater;
    if (!idle.empty()) {
        deflater = std::move(idle.back());
        idle.pop_back();
    }
    hold.unlock();
    compress_job(*job, deflater);
    hold.lock();
    try {
        if (deflater) idle.push_back(std::move(deflater));
    } catch (const std::bad_alloc &) {  // not kept: the next job makes another
    }
    job->state = JobState::done;
    queue.finished.notify_all();
    return true;
}

void help_compress(const std::shared_ptr<JobQueue> &queue) {
    std::unique_lock<std::mutex> hold(queue->lock);
    while (run_one(*queue, hold)) {
    }
    --queue->helpers_out;
}

// One frame on its way to the file.
struct PendingFrame {
    std::shared_ptr<FrameJob> job;
    CanvasRect rect;
    uint8_t blend = kBlendSource;
    uint8_t dispose = kDisposeNone;
    uint16_t delay = 0;
    const GifBlock *group_start = nullptr;  // the first block after the image before (comments)
    const GifBlock *image_block = nullptr;
};

class AnimationWriter {
public:
    AnimationWriter(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options, FILE *output,
                    ImageExecutor *executor, const ApngProgress &progress)
        : m_screen(screen), m_first(first), m_options(options), m_out(output), m_executor(executor),
          m_progress(progress), m_queue(std::make_shared<JobQueue>()) {}

    ~AnimationWriter() {
        // Jobs not yet taken are dropped; helpers that start later find none. Running ones finish on
        // their own and their results go with the last reference.
        std::lock_guard<std::mutex> hold(m_queue->lock);
        m_queue->queued.clear();
    }

    ApngResult write(int64_t budget);

private:
    void write_header(const PixelFormat &format);
    void write_comments(const GifBlock *from, const GifBlock *to);
    void queue_job(const std::shared_ptr<FrameJob> &job);
    bool is_done(const FrameJob &job) {
        std::lock_guard<std::mutex> hold(m_queue->lock);
        return job.state == JobState::done;
    }
    ApngStatus write_frame(PendingFrame &frame);  // waits for its data (or makes it), then writes it

    const GifScreen &m_screen;
    const GifBlock *m_first;
    const PngWriteOptions &m_options;
    ChunkWriter m_out;
    ImageExecutor *m_executor;
    const ApngProgress &m_progress;
    std::shared_ptr<JobQueue> m_queue;
    std::vector<GifFrame> m_frames;
    int32_t m_width = 0, m_height = 0;
    uint32_t m_sequence = 0;
    int64_t m_written = 0;
};

void AnimationWriter::write_header(const PixelFormat &format) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    m_out.raw(kSignature, sizeof kSignature);

    std::vector<uint8_t> ihdr;
    put_u32(ihdr, uint32_t(m_width));
    put_u32(ihdr, uint32_t(m_height));
    ihdr.push_back(uint8_t(format.bit_depth));
    ihdr.push_back(uint8_t(format.colour_type()));
    ihdr.push_back(0);  // deflate
    ihdr.push_back(0);  // adaptive filtering
    ihdr.push_back(0);  // not interlaced
    m_out.chunk("IHDR", ihdr);

    std::vector<uint8_t> actl;
    put_u32(actl, uint32_t(m_frames.size()));
    put_u32(actl, plays_of(m_first));
    m_out.chunk("acTL", actl);

    const GifBlock *profile = nullptr;
    for (const GifBlock *block = m_first; block != nullptr && profile == nullptr; block = block->next)
        if (is_rgb_profile(block)) profile = block;
    if (profile != nullptr) {
        static const char kName[] = "ICC profile";
        std::vector<uint8_t> iccp(kName, kName + sizeof kName);  // name and its NUL
        iccp.push_back(0);                                       // deflate
        const uint8_t *bytes = profile->data + 11;
        const size_t size = size_t(profile->length - 11);
        std::vector<uint8_t> stream;
        Deflater deflater(kFrameLevel);
        if (!deflater.compress(bytes, size, stream)) throw std::bad_alloc();
        // libpng ignores an iCCP chunk of fewer than 92 bytes ("too short"): a profile that shrinks
        // that far is stored in its zlib stream as it is.
        if (iccp.size() + stream.size() < 92) {
            uLongf stored = compressBound(uLong(size));
            stream.resize(stored);
            if (compress2(stream.data(), &stored, bytes, uLong(size), Z_NO_COMPRESSION) != Z_OK) throw std::bad_alloc();
            stream.resize(stored);
        }
        m_out.chunk("iCCP", iccp, stream.data(), stream.size());
    }

    if (format.kind == PixelKind::indexed) {
        std::vector<uint8_t> plte, trns;
        for (CanvasPixel colour : format.palette) {
            plte.push_back(uint8_t(colour));
            plte.push_back(uint8_t(colour >> 8));
            plte.push_back(uint8_t(colour >> 16));
        }
        m_out.chunk("PLTE", plte);
        if (format.has_transparent) m_out.chunk("tRNS", std::vector<uint8_t>{0});  // entry 0
        if (m_options.histogram_chunk) {
            // hIST holds 16-bit values: counts above 65535 are scaled so that the largest becomes
            // 65535, and a used colour never falls to 0.
            const uint64_t largest = *std::max_element(format.usage.begin(), format.usage.end());
            std::vector<uint8_t> hist;
            for (uint64_t count : format.usage) {
                uint32_t value = uint32_t(count);
                if (largest > 65535 && count > 0) {
                    const double scaled = double(count) * 65535.0 / double(largest);
                    value = scaled < 1.0 ? 1 : uint32_t(scaled);
                }
                put_u16(hist, value);
            }
            m_out.chunk("hIST", hist);
        }
    } else if (format.kind == PixelKind::rgb && format.has_transparent) {
        std::vector<uint8_t> trns;
        put_u16(trns, format.key & 0xFF);
        put_u16(trns, (format.key >> 8) & 0xFF);
        put_u16(trns, (format.key >> 16) & 0xFF);
        m_out.chunk("tRNS", trns);
    }

    // A GIF aspect byte a stands for a pixel ratio of (a + 15) / 64; 0 gives no ratio and 49 is 1:1.
    if (m_screen.aspect != 0 && m_screen.aspect != 49) {
        std::vector<uint8_t> phys;
        put_u32(phys, uint32_t(m_screen.aspect + 15));
        put_u32(phys, 64);
        phys.push_back(0);  // no unit
        m_out.chunk("pHYs", phys);
    }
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
        if (!comment_chunk(block, type, data)) throw std::bad_alloc();
        m_out.chunk(type, data);
    }
}

void AnimationWriter::queue_job(const std::shared_ptr<FrameJob> &job) {
    std::unique_lock<std::mutex> hold(m_queue->lock);
    m_queue->queued.push_back(job);
    const unsigned helpers = m_executor != nullptr ? m_executor->helpers() : 0;
    if (m_queue->helpers_out >= helpers || m_queue->helpers_out >= m_queue->queued.size()) return;
    ++m_queue->helpers_out;
    hold.unlock();
    std::shared_ptr<JobQueue> queue = m_queue;
    m_executor->run([queue] { help_compress(queue); });
}

ApngStatus AnimationWriter::write_frame(PendingFrame &frame) {
    {
        // This thread never waits for a job that no thread has taken: it compresses queued ones itself.
        std::unique_lock<std::mutex> hold(m_queue->lock);
        while (frame.job->state != JobState::done) {
            if (!run_one(*m_queue, hold)) m_queue->finished.wait(hold);
        }
    }
    const FrameJob &job = *frame.job;
    if (job.failure != ApngStatus::written) return job.failure;

    write_comments(frame.group_start, frame.image_block);
    std::vector<uint8_t> fctl;
    put_u32(fctl, m_sequence++);
    put_u32(fctl, uint32_t(frame.rect.x1 - frame.rect.x0));
    put_u32(fctl, uint32_t(frame.rect.y1 - frame.rect.y0));
    put_u32(fctl, uint32_t(frame.rect.x0));
    put_u32(fctl, uint32_t(frame.rect.y0));
    put_u16(fctl, frame.delay);
    put_u16(fctl, 100);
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
    if (m_progress) m_progress(m_written, int64_t(m_frames.size()));
    return ApngStatus::written;
}

ApngResult AnimationWriter::write(int64_t budget) {
    m_frames = gif_frames(m_screen, m_first);
    canvas_size(m_screen, m_frames, &m_width, &m_height);
    if (m_frames.empty() || m_width <= 0 || m_height <= 0) return {ApngStatus::empty_canvas, 0};

    // Memory, in bytes. Pass one holds three canvases (the composer's two and the census's) and the
    // census's 2 MiB of colour bits; pass two four canvases and seven frame buffers, whose rows take
    // at least a bit a pixel (the pixel format, known after pass one, may take more). Both are weighed
    // here, from the screen's size alone, before any canvas is made: an animation that pass two could
    // not hold is refused at once, not after a pass over every frame.
    const int64_t canvas_bytes = int64_t(m_width) * m_height * int64_t(sizeof(CanvasPixel));
    const int64_t smallest_frame_bytes = int64_t(m_height) * (1 + (int64_t(m_width) + 7) / 8);
    if (3 * canvas_bytes + (int64_t(1) << 21) > budget || 4 * canvas_bytes + 7 * smallest_frame_bytes > budget)
        return {ApngStatus::over_budget, 0};

    // Pass one: the colours of every frame settle the format.
    PixelFormat format;
    {
        GifComposer composer(m_width, m_height);
        ColourCensus census(m_width, m_height);
        for (const GifFrame &frame : m_frames) {
            composer.show(frame);
            census.add(composer.canvas(), composer.changed());
        }
        format = census.format();
    }
    // A frame's rows may take up to this many bytes, and its compressed data as many again. Pass two
    // holds four canvases (the composer's two, the planner's two), the planner's five frame buffers
    // (the candidates' rows, raw and filtered, and the trial compressor's output) and the frames in hand.
    const int64_t frame_bytes = int64_t(m_height) * (1 + (int64_t(m_width) * format.bits_per_pixel() + 7) / 8);
    const int64_t fixed = 4 * canvas_bytes + 5 * frame_bytes;
    if (fixed + 2 * frame_bytes > budget) return {ApngStatus::over_budget, 0};
    const int64_t helpers = m_executor != nullptr ? int64_t(m_executor->helpers()) : 0;
    const int64_t window = std::min<int64_t>(helpers + 2, (budget - fixed) / (2 * frame_bytes));

    write_header(format);

    // Pass two: each frame planned in order and compressed on any thread, written in order once the
    // frame after it has settled its dispose operation.
    FramePlanner planner(format, m_width, m_height);
    GifComposer composer(m_width, m_height, [&planner](CanvasPixel colour) { return planner.word_of(colour); });
    std::deque<PendingFrame> pending;
    const GifBlock *group_start = m_first;
    for (size_t k = 0; k < m_frames.size(); ++k) {
        const GifFrame &frame = m_frames[k];
        composer.show(frame);
        PendingFrame next;
        PlannedFrame planned;
        if (k == 0) {
            planned = planner.first(composer.canvas());
        } else {
            planned = planner.next(composer.canvas(), composer.changed(), &pending.back().dispose);
        }
        next.rect = planned.rect;
        next.blend = planned.blend;
        next.delay = uint16_t(frame.delay);
        next.group_start = group_start;
        next.image_block = frame.image_block;
        group_start = frame.image_block->next;
        next.job = std::make_shared<FrameJob>();
        next.job->rows.swap(planned.rows);
        queue_job(next.job);
        pending.push_back(std::move(next));
        // Every frame but the newest has its dispose operation; write what the window cannot hold.
        while (int64_t(pending.size()) > window || (pending.size() > 1 && is_done(*pending.front().job))) {
            const ApngStatus status = write_frame(pending.front());
            if (status != ApngStatus::written) return {status, 0};
            pending.pop_front();
            if (m_out.error() != 0) return {ApngStatus::stream_failed, m_out.error()};
        }
    }
    while (!pending.empty()) {
        const ApngStatus status = write_frame(pending.front());
        if (status != ApngStatus::written) return {status, 0};
        pending.pop_front();
    }
    write_comments(group_start, nullptr);
    m_out.chunk("IEND", {});
    if (const int error = m_out.finish()) return {ApngStatus::stream_failed, error};
    return {ApngStatus::written, 0};
}

}  // namespace

int64_t images_with_pixels(const GifBlock *first) {
    int64_t count = 0;
    for (const GifBlock *block = first; block != nullptr; block = block->next)
        if (block->type == kGifImage && block->image != nullptr) ++count;
    return count;
}

ApngResult write_apng(const GifScreen &screen, const GifBlock *first, const PngWriteOptions &options, int64_t budget,
                      FILE *output, ImageExecutor *executor, const ApngProgress &progress) {
    try {
        AnimationWriter writer(screen, first, options, output, executor, progress);
        return writer.write(budget);
    } catch (const std::bad_alloc &) {
        return {ApngStatus::out_of_memory, 0};
    }
}

// Chunks framed without libpng, and the chunks the animated PNG and the whole frames make alike.
#include "chunk_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "gif_chunks.h"

void put_u32(std::vector<uint8_t> &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void put_u16(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void ChunkWriter::raw(const void *bytes, size_t count) {
    if (m_error != 0 || count == 0) return;
    if (std::fwrite(bytes, 1, count, m_output) != count) m_error = errno != 0 ? errno : EIO;
}

void ChunkWriter::signature() {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    raw(kSignature, sizeof kSignature);
}

void ChunkWriter::chunk(const char *type, const std::vector<uint8_t> &prefix, const uint8_t *data, size_t count) {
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

int ChunkWriter::finish() {
    if (m_error == 0 && (std::fflush(m_output) != 0 || std::ferror(m_output) != 0)) m_error = errno != 0 ? errno : EIO;
    return m_error;
}

std::vector<uint8_t> header_chunk(int32_t width, int32_t height, int32_t bit_depth, int32_t colour_type,
                                  bool interlace) {
    std::vector<uint8_t> ihdr;
    put_u32(ihdr, uint32_t(width));
    put_u32(ihdr, uint32_t(height));
    ihdr.push_back(uint8_t(bit_depth));
    ihdr.push_back(uint8_t(colour_type));
    ihdr.push_back(0);  // deflate
    ihdr.push_back(0);  // adaptive filtering
    ihdr.push_back(interlace ? 1 : 0);
    return ihdr;
}

std::vector<uint8_t> iccp_chunk(const GifBlock *profile, Compressor &compressor) {
    static const char kName[] = "ICC profile";
    std::vector<uint8_t> iccp(kName, kName + sizeof kName);  // name and its NUL
    iccp.push_back(0);                                       // deflate
    const uint8_t *bytes = profile->data + 11;
    const size_t size = size_t(profile->length - 11);
    std::vector<uint8_t> stream;
    if (!compressor.profile(bytes, size, stream)) throw std::bad_alloc();
    // libpng ignores an iCCP chunk of fewer than 92 bytes ("too short"): a profile that shrinks
    // that far is stored in its zlib stream as it is.
    if (iccp.size() + stream.size() < 92) {
        uLongf stored = compressBound(uLong(size));
        stream.resize(stored);
        if (compress2(stream.data(), &stored, bytes, uLong(size), Z_NO_COMPRESSION) != Z_OK) throw std::bad_alloc();
        stream.resize(stored);
    }
    iccp.insert(iccp.end(), stream.begin(), stream.end());
    return iccp;
}

std::vector<uint8_t> histogram_chunk(const std::vector<uint64_t> &usage) {
    const uint64_t largest = usage.empty() ? 0 : *std::max_element(usage.begin(), usage.end());
    std::vector<uint8_t> hist;
    for (uint64_t count : usage) {
        uint32_t value = uint32_t(count);
        if (largest > 65535 && count > 0) {
            const double scaled = double(count) * 65535.0 / double(largest);
            value = scaled < 1.0 ? 1 : uint32_t(scaled);
        }
        put_u16(hist, value);
    }
    return hist;
}

std::vector<uint8_t> aspect_chunk(int32_t aspect) {
    std::vector<uint8_t> phys;
    if (aspect == 0 || aspect == 49) return phys;
    put_u32(phys, uint32_t(aspect + 15));
    put_u32(phys, 64);
    phys.push_back(0);  // no unit
    return phys;
}

void write_block_chunks(ChunkWriter &out, const GifBlock *first, const GifBlock *to, const GifBlock *profile,
                        Compressor &compressor) {
    for (const GifBlock *block = first; block != to && block != nullptr; block = block->next) {
        switch (block->type) {
        case kGifGraphicControl: {
            uint8_t data[4];
            graphic_control_data(block, data);
            out.chunk("gIFg", {}, data, sizeof data);
            break;
        }
        case kGifApplication:
            if (block != profile) out.chunk("gIFx", {}, block->data, size_t(block->length));
            break;
        case kGifComment: {
            char type[5];
            std::vector<uint8_t> data;
            if (!comment_chunk(block, type, data, compressor)) throw std::bad_alloc();
            out.chunk(type, data);
            break;
        }
        default:
            break;
        }
    }
}

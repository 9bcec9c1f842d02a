// Chunks framed without libpng, and the chunks the animated PNG and the whole frames make alike.
#include "chunk_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "gif_chunks.h"

// Frames PNG chunks straight onto a stdio stream and assembles a still PNG from encoded picture
// data and GIF blocks. ChunkWriter adds length, type and CRC, and passes every byte through raw(),
// which keeps the first failure and turns later writes into no-ops. Callers can therefore write a
// whole file unchecked and look only at finish(). The builder functions return chunk data without
// framing, and write_framed_png puts their results in file order.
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
    // The length counts only the chunk's data, not its type or CRC: a prefix of 9 bytes with no
    // further data gives 9.
    put_u32(head, uint32_t(prefix.size() + count));
    head.insert(head.end(), type, type + 4);
    head.insert(head.end(), prefix.begin(), prefix.end());
    // The CRC covers type and data but not the length, so it starts 4 bytes into head.
    uLong crc = crc32(0, head.data() + 4, uInt(head.size() - 4));
    for (size_t done = 0; done < count;) {  // crc32 takes 32-bit lengths
        // Passing the running CRC back in gives the same value as a single pass. With count 0 the
        // loop is skipped, so a null data pointer is never read.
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
    // fwrite may only have filled the stdio buffer, so a full disk can first show here. The stream
    // stays open for the caller.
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
    // The first 11 bytes of the block are the GIF application identifier and authentication code.
    // The block must hold at least that many, or size would wrap to a huge value.
    const uint8_t *bytes = profile->data + 11;
    const size_t size = size_t(profile->length - 11);
    std::vector<uint8_t> stream;
    if (!compressor.profile(bytes, size, stream)) throw std::bad_alloc();
    // libpng ignores an iCCP chunk of fewer than 92 bytes ("too short"): a profile that shrinks
    // that far is stored in its zlib stream as it is.
    if (iccp.size() + stream.size() < 92) {
        // The name, its NUL and the method byte take 13 bytes, so streams under 79 bytes come
        // here. compressBound gives the worst case; compress2 then sets stored to the real length.
        uLongf stored = compressBound(uLong(size));
        stream.resize(stored);
        if (compress2(stream.data(), &stored, bytes, uLong(size), Z_NO_COMPRESSION) != Z_OK) throw std::bad_alloc();
        stream.resize(stored);
    }
    iccp.insert(iccp.end(), stream.begin(), stream.end());
    return iccp;
}

std::vector<uint8_t> aspect_chunk(int32_t aspect) {
    std::vector<uint8_t> phys;
    // The empty result tells the caller to write no chunk. For 49 the ratio is (49 + 15) / 64 = 1.
    if (aspect == 0 || aspect == 49) return phys;
    put_u32(phys, uint32_t(aspect + 15));
    put_u32(phys, 64);
    phys.push_back(0);  // no unit
    return phys;
}

void write_block_chunks(ChunkWriter &out, const GifBlock *first, const GifBlock *to, const GifBlock *profile,
                        Compressor &compressor) {
    // The null test also ends the walk when to is null or does not follow first.
    for (const GifBlock *block = first; block != to && block != nullptr; block = block->next) {
        switch (block->type) {
        case kGifGraphicControl: {
            uint8_t data[4];
            graphic_control_data(block, data);
            out.chunk("gIFg", {}, data, sizeof data);
            break;
        }
        case kGifApplication:
            // The profile is recognised by its address, since its content already goes out as
            // iCCP.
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

PngWriteResult write_framed_png(int32_t width, int32_t height, bool interlace, const PictureEncoding &encoding,
                                const FileChunks &chunks, bool software, Compressor &compressor, FILE *output) {
    ChunkWriter out(output);
    out.signature();
    out.chunk("IHDR", header_chunk(width, height, encoding.bit_depth, encoding.colour_type, interlace));
    // PNG fixes this order: iCCP must precede PLTE, while tRNS, bKGD and hIST must follow it, and
    // all of them come before IDAT.
    if (chunks.profile != nullptr) out.chunk("iCCP", iccp_chunk(chunks.profile, compressor));
    if (!encoding.plte.empty()) out.chunk("PLTE", encoding.plte);
    if (!encoding.trns.empty()) out.chunk("tRNS", encoding.trns);
    if (!encoding.bkgd.empty()) out.chunk("bKGD", encoding.bkgd);
    if (!encoding.hist.empty()) out.chunk("hIST", encoding.hist);
    if (chunks.left > 0 && chunks.top > 0) {
        std::vector<uint8_t> offs;
        put_u32(offs, uint32_t(chunks.left));
        put_u32(offs, uint32_t(chunks.top));
        offs.push_back(0);  // pixels
        out.chunk("oFFs", offs);
    }
    const std::vector<uint8_t> phys = aspect_chunk(chunks.aspect);
    if (!phys.empty()) out.chunk("pHYs", phys);
    if (software) out.chunk("tEXt", software_chunk());

    write_block_chunks(out, chunks.group_start, chunks.image_block, chunks.profile, compressor);
    const std::vector<uint8_t> &data = encoding.image_data;
    // The at == 0 test makes empty image data still produce one IDAT, of length 0. Otherwise each
    // chunk is full except perhaps the last: two full sizes plus one byte give three chunks.
    for (size_t at = 0; at < data.size() || at == 0; at += kDataChunkBytes)
        out.chunk("IDAT", {}, data.data() + at, std::min(kDataChunkBytes, data.size() - at));
    // Starting after image_block avoids repeating the group's blocks. With no image block, the
    // earlier walk already ran to the end of the list.
    if (chunks.last && chunks.image_block != nullptr)
        write_block_chunks(out, chunks.image_block->next, nullptr, chunks.profile, compressor);
    out.chunk("IEND", {});
    // Write failures from any chunk above surface here. A std::bad_alloc instead leaves the
    // function early, with a partial file in output.
    if (const int error = out.finish()) return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

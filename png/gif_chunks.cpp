// The GIF metadata chunks. The published PNG extensions define gIFg (graphic control) and gIFx
// (application data); comments become ordinary text chunks. libpng writes text chunks only from its
// information record, that is before the first or after the last IDAT, so the comment chunks are
// framed here and written with the chunk calls, like gIFg and gIFx.
#include "gif_chunks.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const png_byte kGifgName[5] = {'g', 'I', 'F', 'g', '\0'};
const png_byte kGifxName[5] = {'g', 'I', 'F', 'x', '\0'};
const png_byte kTextName[5] = {'t', 'E', 'X', 't', '\0'};
const png_byte kZtxtName[5] = {'z', 'T', 'X', 't', '\0'};

// Keyword, its NUL separator and, for zTXt, the compression method byte 0.
const png_byte kCommentHeader[9] = {'C', 'o', 'm', 'm', 'e', 'n', 't', '\0', 0};
constexpr size_t kCommentKeywordBytes = 8;

// From this many text bytes on, a comment is compressed (zTXt).
constexpr int64_t kCompressFrom = 500;

// The largest chunk data length PNG allows.
constexpr int64_t kChunkLimit = 0x7FFFFFFF;

// Text bytes of a comment without its NUL bytes (a PNG text may not hold NUL).
int64_t text_bytes_without_nul(const uint8_t *text, int64_t length) {
    int64_t kept = length;
    for (int64_t i = 0; i < length; ++i) kept -= text[i] == 0 ? 1 : 0;
    return kept;
}

// Calls emit(run, run_length) for each stretch of text between NUL bytes, in order.
template <typename Emit>
void for_each_run(const uint8_t *text, int64_t length, Emit emit) {
    int64_t start = 0;
    while (start < length) {
        const void *nul = std::memchr(text + start, 0, static_cast<size_t>(length - start));
        int64_t end = nul ? static_cast<const uint8_t *>(nul) - text : length;
        if (end > start) emit(text + start, end - start);
        start = end + 1;
    }
}

// One zlib stream of the comment text (NUL bytes dropped) at zlib's default settings, into a new
// checked_alloc buffer; *compressed is its length, or -1 when the stream did not fit. Null when memory
// ran out. Called before the writer's error trap is set.
uint8_t *deflate_text(const uint8_t *text, int64_t length, int64_t kept, int64_t *compressed) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return nullptr;
    const uLong bound = deflateBound(&stream, static_cast<uLong>(kept));
    auto *out = static_cast<uint8_t *>(checked_alloc(bound));
    if (out == nullptr) {
        deflateEnd(&stream);
        return nullptr;
    }
    stream.next_out = out;
    stream.avail_out = bound > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uInt>(bound);  // 32-bit field
    for_each_run(text, length, [&stream](const uint8_t *run, int64_t run_length) {
        while (run_length > 0) {
            const uInt piece = run_length > (1 << 30) ? (1u << 30) : static_cast<uInt>(run_length);
            stream.next_in = const_cast<Bytef *>(run);
            stream.avail_in = piece;
            while (stream.avail_in > 0 && deflate(&stream, Z_NO_FLUSH) == Z_OK) {
            }
            run += piece;
            run_length -= piece;
        }
    });
    int status = Z_OK;
    while (status == Z_OK) status = deflate(&stream, Z_FINISH);
    *compressed = status == Z_STREAM_END ? static_cast<int64_t>(stream.total_out) : -1;
    deflateEnd(&stream);
    return out;
}

}  // namespace

CompressedComments::~CompressedComments() { release(); }

void CompressedComments::release() {
    for (size_t i = 0; i < m_count; ++i) std::free(m_entries[i].data);
    std::free(m_entries);
    m_entries = nullptr;
    m_count = 0;
}

bool CompressedComments::prepare(const GifBlock *first, const GifBlock *last) {
    release();
    size_t count = 0;
    for (const GifBlock *block = first; block != nullptr; block = block == last ? nullptr : block->next)
        count += block->type == kGifComment && block->length >= kCompressFrom ? 1 : 0;
    if (count == 0) return true;
    m_entries = static_cast<Entry *>(checked_alloc(count * sizeof(Entry)));
    if (m_entries == nullptr) return false;
    for (const GifBlock *block = first; block != nullptr; block = block == last ? nullptr : block->next) {
        if (block->type != kGifComment || block->length < kCompressFrom) continue;
        const int64_t kept = text_bytes_without_nul(block->data, block->length);
        Entry &entry = m_entries[m_count];
        entry.block = block;
        entry.data = deflate_text(block->data, block->length, kept, &entry.length);
        if (entry.data == nullptr) {
            release();
            return false;
        }
        ++m_count;
    }
    return true;
}

const CompressedComments::Entry *CompressedComments::find(const GifBlock *block) const {
    for (size_t i = 0; i < m_count; ++i)
        if (m_entries[i].block == block) return &m_entries[i];
    return nullptr;
}

void write_extension_chunk(png_structp png, const GifBlock *block, const CompressedComments &comments) {
    switch (block->type) {
    case kGifGraphicControl: write_graphic_control_chunk(png, block); break;
    case kGifApplication: write_application_chunk(png, block); break;
    case kGifComment: write_comment_chunk(png, block, comments); break;
    default: break;
    }
}

// GIF graphic control data: packed fields, delay (16-bit little-endian), transparent index.
// gIFg: disposal, user input flag, delay (16-bit big-endian). For example:
//   GIF   09 0A 00 ..    packed 0000 1001: disposal 010 = 2, user input 0, transparency 1 (not kept)
//   gIFg  02 00 00 0A    disposal 2, user input 0, delay 10 hundredths
// The reader stores at least three bytes; any byte missing below that counts as 0.
void graphic_control_data(const GifBlock *block, uint8_t data[4]) {
    uint8_t gif[3] = {0, 0, 0};
    if (block->length > 0)
        std::memcpy(gif, block->data, static_cast<size_t>(block->length < 3 ? block->length : 3));
    data[0] = static_cast<uint8_t>((gif[0] >> 2) & 7);
    data[1] = static_cast<uint8_t>((gif[0] >> 1) & 1);
    data[2] = gif[2];
    data[3] = gif[1];
}

void write_graphic_control_chunk(png_structp png, const GifBlock *block) {
    png_byte chunk[4];
    graphic_control_data(block, chunk);
    png_write_chunk(png, kGifgName, chunk, sizeof chunk);
}

// The application identifier (8 bytes), authentication code (3) and the joined application data.
void write_application_chunk(png_structp png, const GifBlock *block) {
    if (block->length > kChunkLimit) png_error(png, "gIFx data exceeds the PNG chunk length limit");
    png_write_chunk_start(png, kGifxName, static_cast<png_uint_32>(block->length));
    if (block->length > 0) png_write_chunk_data(png, block->data, static_cast<size_t>(block->length));
    png_write_chunk_end(png);
}

// tEXt below 500 bytes of comment, zTXt from 500 on. PNG text may not hold NUL, so NUL bytes in the
// comment are dropped from the text that is written; the rest of it is written unchanged (the reader
// already gave it Latin-1 characters and line feeds).
void write_comment_chunk(png_structp png, const GifBlock *block, const CompressedComments &comments) {
    const uint8_t *text = block->data;
    const int64_t length = block->length;
    const CompressedComments::Entry *compressed = comments.find(block);
    if (compressed == nullptr) {
        const size_t chunk_length = kCommentKeywordBytes + static_cast<size_t>(text_bytes_without_nul(text, length));
        png_write_chunk_start(png, kTextName, static_cast<png_uint_32>(chunk_length));
        png_write_chunk_data(png, kCommentHeader, kCommentKeywordBytes);
        for_each_run(text, length, [png](const uint8_t *run, int64_t run_length) {
            png_write_chunk_data(png, run, static_cast<size_t>(run_length));
        });
        png_write_chunk_end(png);
        return;
    }
    if (compressed->length < 0 || compressed->length > kChunkLimit - static_cast<int64_t>(sizeof kCommentHeader))
        png_error(png, "zTXt data exceeds the PNG chunk length limit");
    const size_t chunk_length = sizeof kCommentHeader + static_cast<size_t>(compressed->length);
    png_write_chunk_start(png, kZtxtName, static_cast<png_uint_32>(chunk_length));
    png_write_chunk_data(png, kCommentHeader, sizeof kCommentHeader);
    png_write_chunk_data(png, compressed->data, static_cast<size_t>(compressed->length));
    png_write_chunk_end(png);
}

namespace {
const char kSoftwareKey[] = "Software";
const char kSoftwareText[] = "tessera 0.6 (beta)";
}  // namespace

bool comment_chunk(const GifBlock *block, char type[5], std::vector<uint8_t> &data, Compressor &compressor) {
    const uint8_t *text = block->data;
    const int64_t length = block->length;
    std::vector<uint8_t> plain;
    plain.reserve(static_cast<size_t>(text_bytes_without_nul(text, length)));
    for_each_run(text, length, [&plain](const uint8_t *run, int64_t run_length) {
        plain.insert(plain.end(), run, run + run_length);
    });
    if (length < kCompressFrom) {
        std::memcpy(type, kTextName, 5);
        data.assign(kCommentHeader, kCommentHeader + kCommentKeywordBytes);
        data.insert(data.end(), plain.begin(), plain.end());
        return true;
    }
    std::vector<uint8_t> stream;
    if (!compressor.comment(plain.data(), plain.size(), stream)) return false;
    if (static_cast<int64_t>(stream.size()) > kChunkLimit - static_cast<int64_t>(sizeof kCommentHeader)) return false;
    std::memcpy(type, kZtxtName, 5);
    data.assign(kCommentHeader, kCommentHeader + sizeof kCommentHeader);
    data.insert(data.end(), stream.begin(), stream.end());
    return true;
}

std::vector<uint8_t> software_chunk() {
    std::string text = kSoftwareKey;
    text += '\0';
    text += kSoftwareText;
    return std::vector<uint8_t>(text.begin(), text.end());
}

void set_software_text(png_structp png, png_infop info) {
    png_text software;
    std::memset(&software, 0, sizeof software);
    software.compression = PNG_TEXT_COMPRESSION_NONE;
    software.key = const_cast<png_charp>(kSoftwareKey);
    software.text = const_cast<png_charp>(kSoftwareText);
    software.text_length = std::strlen(software.text);
    png_set_text(png, info, &software, 1);  // copies key and text
}

#include "reference_decoder.h"

#include "gif_internal.h"

FILE *open_bytes(const uint8_t *data, size_t size) {
    static const uint8_t empty = 0;
    return fmemopen(const_cast<uint8_t *>(size > 0 ? data : &empty), size, "rb");
}

ReferenceImage reference_image(const uint8_t *data, size_t size, int64_t area, int32_t colours, bool recover) {
    FILE *stream = open_bytes(data, size);
    ReferenceImage out{1, 0, {}};
    const int size_byte = getc(stream);
    // Cut before its minimum code size: with recovery the image is completed, without any pixel.
    if (size_byte == EOF) out.result = recover ? 0 : 1;
    if (size_byte != EOF) {
        // The decoder is large; one of its own per call keeps the reference free of shared state.
        GifFile file;
        LzwDecoder &decoder = file.decoder;
        lzw_start(decoder, size_byte);
        int32_t v = 0;
        while (int64_t(out.decoded.size()) < area) {
            v = lzw_next_index(decoder, stream);
            if (v < 0 || v >= colours) break;
            out.decoded.push_back(uint8_t(v));
        }
        const bool complete = int64_t(out.decoded.size()) == area;
        // A code beyond the string table is said; without recovery it fails the image.
        const bool beyond = decoder.beyond_code >= 0;
        // An image that the end of the stream cuts before its first pixel is completed all the same.
        const bool cut_at_first = out.decoded.empty() && v == kLzwDataEnded && decoder.stream_ended;
        const bool kept = recover ? complete || !out.decoded.empty() || cut_at_first : complete && !beyond;
        // Whatever became of the image, the rest of its data is read and dropped up to its terminator.
        if (v >= 0)
            while (lzw_next_index(decoder, stream) >= 0) {
            }
        if (!decoder.data_ended) skip_sub_blocks(stream);  // a minimum code size of 12 or more reads no code
        out.result = kept ? 0 : 1;
        if (!kept) out.decoded.clear();  // a failed image keeps nothing
    }
    out.consumed = std::ftell(stream);
    std::fclose(stream);
    return out;
}

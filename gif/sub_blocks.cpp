// Data sub-blocks: a length byte (1..255) and that many bytes, ended by a zero length. Extensions and
// image data are both stored this way; the stream reader and the LZW decoder read them through here.
#include "gif_internal.h"

int32_t read_sub_block(FILE *stream, uint8_t *buffer, int32_t *cut_length) {
    if (cut_length != nullptr) *cut_length = 0;
    const int length = getc_unlocked(stream);
    if (length == EOF) return kSubBlockCut;
    if (length == 0) return kSubBlockTerminator;
    const size_t got = fread_unlocked(buffer, 1, size_t(length), stream);
    if (got == size_t(length)) return length;
    if (cut_length != nullptr) *cut_length = int32_t(got);
    return kSubBlockCut;
}

bool skip_sub_blocks(FILE *stream) {
    uint8_t scratch[255];
    int32_t n;
    while ((n = read_sub_block(stream, scratch)) > 0) {
    }
    return n == kSubBlockTerminator;
}

bool append_sub_blocks(GifFile &file, FILE *stream) {
    uint8_t payload[255];
    int32_t n;
    while ((n = read_sub_block(stream, payload)) > 0)
        if (!append_block_data(file, payload, n)) return false;
    return true;
}

// The GIF metadata chunks: graphic control, application and comment blocks become gIFg, gIFx and
// "Comment" text chunks, written at the moment the writer's walk meets the block, so each stands at
// the block's place relative to the image data. Only the PNG writer calls the chunk writers, between
// its header and its end of file, inside its error trap: a failed write longjmps to that trap. So
// that nothing is allocated there, long comments are compressed before the trap is set
// (CompressedComments), and the chunk writers keep no resources of their own.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gif.h"

#include "compressor.h"

// The zTXt data of the long comments among some blocks, made before anything is written.
class CompressedComments {
public:
    CompressedComments() = default;
    ~CompressedComments();
    CompressedComments(const CompressedComments &) = delete;
    CompressedComments &operator=(const CompressedComments &) = delete;

    // Compresses every comment block of at least the zTXt threshold from first through last (null: to
    // the end of the list). false when memory ran out (nothing is held then).
    bool prepare(const GifBlock *first, const GifBlock *last);

    struct Entry {
        const GifBlock *block;
        uint8_t *data;   // the zlib stream, owned
        int64_t length;  // its bytes, or -1 when it would not fit a chunk
    };
    // The entry of block, or null when it has none (a short comment, or another kind of block).
    const Entry *find(const GifBlock *block) const;

private:
    void release();

    Entry *m_entries = nullptr;
    size_t m_count = 0;
};

// The chunk of one extension block (gIFg for kGifGraphicControl, gIFx for kGifApplication, tEXt or
// zTXt "Comment" for kGifComment); blocks of any other type write nothing.
void write_extension_chunk(png_structp png, const GifBlock *block, const CompressedComments &comments);

void write_graphic_control_chunk(png_structp png, const GifBlock *block);  // gIFg, 4 bytes
// The 4 bytes of the gIFg chunk of a graphic control block.
void graphic_control_data(const GifBlock *block, uint8_t data[4]);
void write_application_chunk(png_structp png, const GifBlock *block);      // gIFx, the data unchanged
// tEXt "Comment", or zTXt from the compressed entry when the comment has one.
void write_comment_chunk(png_structp png, const GifBlock *block, const CompressedComments &comments);

// Adds the one "Software" text entry to info for png_write_info; the writer removes it afterwards so
// that png_write_end does not repeat it.
void set_software_text(png_structp png, png_infop info);

// The chunk type ("tEXt" or "zTXt") and data of a comment block's "Comment" chunk, as
// write_comment_chunk frames it, for writers that frame their chunks themselves; compressor
// compresses the zTXt text. false when memory ran out, the coder failed or the text does not fit a
// chunk.
bool comment_chunk(const GifBlock *block, char type[5], std::vector<uint8_t> &data, Compressor &compressor);
// The data of the "Software" tEXt chunk that set_software_text gives libpng.
std::vector<uint8_t> software_chunk();

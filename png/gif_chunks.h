// The GIF metadata chunks: graphic control, application and comment blocks become gIFg, gIFx and
// "Comment" text chunks, written at the moment the writer's walk meets the block, so each stands at
// the block's place relative to the image data. Only the PNG writer calls these, between its header
// and its end of file, inside its error trap: a failed write longjmps to that trap.
#pragma once

#include <png.h>

#include <vector>

#include "gif.h"

// A buffer that a chunk writer holds while the PNG library writes it. A library error longjmps past
// the chunk writer's own cleanup, so the writer keeps this record outside its error trap and
// releases it there.
struct ChunkScratch {
    uint8_t *data = nullptr;
};

// The chunk of one extension block (gIFg for kGifGraphicControl, gIFx for kGifApplication, tEXt or
// zTXt "Comment" for kGifComment); blocks of any other type write nothing.
void write_extension_chunk(png_structp png, const GifBlock *block, ChunkScratch &scratch);

void write_graphic_control_chunk(png_structp png, const GifBlock *block);  // gIFg, 4 bytes
void write_application_chunk(png_structp png, const GifBlock *block);      // gIFx, the data unchanged
void write_comment_chunk(png_structp png, const GifBlock *block, ChunkScratch &scratch);  // tEXt / zTXt "Comment"

// Adds the one "Software" text entry to info for png_write_info; the writer removes it afterwards so
// that png_write_end does not repeat it.
void set_software_text(png_structp png, png_infop info);

// The chunk type ("tEXt" or "zTXt") and data of a comment block's "Comment" chunk, as
// write_comment_chunk frames it, for writers that frame their chunks themselves. false when memory ran
// out or the text does not fit a chunk.
bool comment_chunk(const GifBlock *block, char type[5], std::vector<uint8_t> &data);
// The data of the "Software" tEXt chunk that set_software_text gives libpng.
std::vector<uint8_t> software_chunk();

// Frees the buffer that scratch holds, if any.
void release_chunk_scratch(ChunkScratch &scratch);

// What the reader says of a file: how its reading ended, and the first image that was not decoded
// whole. The driver turns these into the reasons users see.
#pragma once

#include <cstdint>

// How the reading of a file ended.
enum class ReadEnd : uint8_t {
    trailer,            // at the trailer: the file was read whole
    empty,              // the file holds no byte
    not_a_gif,          // the file does not begin with "GIF"
    header_cut,         // the file ends inside the header, the screen descriptor or the global colour table
    stream_cut,         // the file ends before the trailer (between blocks or inside one)
    unknown_block,      // a byte that begins no block stands where a block should begin
    unknown_extension,  // an extension the reader does not know (it cannot tell what follows it)
    plain_text,         // a plain text extension, which this reading does not pass over
    over_budget,        // the file's records (blocks, extension bytes) reached the pixel budget
    out_of_memory,
    no_room,            // the memory the file shares with others is held by them now (MemoryShare)
};

// Why an image was not decoded whole.
enum class ImageFault : uint8_t {
    none,
    bad_code,        // a code the string table does not hold yet, or a pixel index past the colour table
    beyond_table,    // a code past the entry being made: every pixel was decoded, that code as that entry
    data_ended,      // the data ran out before every pixel was decoded
    early_end_code,  // the end code came before every pixel was decoded
    bad_code_size,   // a minimum code size of 12 or more, which no code stream can have
    over_budget,     // its pixels would take the file past the pixel budget (nothing was read)
    out_of_memory,
};

// The first image of a file that was lost, or else the first that was completed (or kept with a code
// beyond the string table).
struct ImageDamage {
    ImageFault fault = ImageFault::none;
    int32_t image = 0;     // its number, 1 = the first image of the file
    int32_t code = -1;     // the code or index of a bad_code or beyond_table fault
    bool completed = false;  // the image was completed and kept; otherwise it was lost (its block, if any,
                             // keeps only its place)
};

// What read_gif gives back.
struct ReadResult {
    ReadEnd end = ReadEnd::trailer;
    int32_t images = 0;       // images decoded and kept (an empty image block counts as one)
    int32_t images_seen = 0;  // image descriptors met, kept or not
    // The list may be written: the file was read whole, or recovery keeps what was read before the
    // damage. Never after empty, not_a_gif, header_cut or out_of_memory.
    bool usable = false;
    ImageDamage damage;         // the first image lost, else the first completed (the budget's refusals aside)
    int32_t refused_image = 0;  // the first image the pixel budget refused, or 0
    int64_t refused_area = 0;   // its width x height
    int64_t pixels_held = 0;    // pixels of the images kept
    int64_t bytes_held = 0;     // bytes of the records kept (blocks, image records, extension data)
};

// The reading stopped before the end of the file for a reason other than the file ending there, so
// whatever followed was not read.
inline bool stopped_early(ReadEnd end) {
    return end == ReadEnd::unknown_block || end == ReadEnd::unknown_extension || end == ReadEnd::plain_text ||
           end == ReadEnd::over_budget;
}

// Part of the file is in no image block: images were dropped, or the reading stopped early.
inline bool read_incompletely(const ReadResult &read) {
    return read.images_seen > read.images || stopped_early(read.end);
}

// A fault of an image's own data (not of memory or the budget).
inline bool data_fault(ImageFault fault) {
    return fault == ImageFault::bad_code || fault == ImageFault::beyond_table || fault == ImageFault::data_ended ||
           fault == ImageFault::early_end_code || fault == ImageFault::bad_code_size;
}

// What a reading with recovery on met was damage, and everything else was read: an image's data broke
// off or went bad (the image completed, or lost), a code lay beyond the string table, the file ends
// before its trailer, or a byte that begins no block stands where a block should. A reading that
// stopped in step with the file (at plain text or an unknown extension), an image the budget refused
// and memory that ran out are no damage: recovery does not answer for them. (A broken image's data is
// passed over to its terminator, so what follows it is the file's own.)
inline bool read_damaged(const ReadResult &read) {
    if (read.refused_image != 0 || read.end == ReadEnd::over_budget || read.end == ReadEnd::out_of_memory ||
        read.end == ReadEnd::no_room)
        return false;
    if (read.end == ReadEnd::plain_text || read.end == ReadEnd::unknown_extension) return false;
    return data_fault(read.damage.fault) || read.end == ReadEnd::stream_cut || read.end == ReadEnd::unknown_block;
}

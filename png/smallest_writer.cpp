// The still image's PNG in the smallest mode: the encoding searched, then the chunks in the order
// the default writer gives them (libpng's: IHDR, PLTE, tRNS, bKGD, hIST, oFFs, pHYs, the text; then
// the blocks' chunks about the image data).
#include "smallest_writer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "chunk_writer.h"
#include "compressor.h"
#include "gif_chunks.h"

namespace {

// Encodes the whole picture first, then frames the chunks one by one. What encode_indexed leaves
// empty in encoding gets no chunk.
PngWriteResult write_still(const IndexedPicture &picture, const StillChunks &chunks, const PngWriteOptions &options,
                           FILE *output) {
    Compressor compressor(compressor_levels(options, PngWriter::still));
    IndexedEncoding encoding;
    // Nothing has gone to output yet, so a failed coder leaves the stream as it was.
    if (!encode_indexed(compressor, picture, encoding))
        return {PngWriteStatus::library_error, 0, kCompressorFailed};

    ChunkWriter out(output);
    out.signature();
    // Depth and colour type come from the encoding found, size and interlacing from the picture;
    // the image data was made for exactly these values.
    out.chunk("IHDR", header_chunk(picture.width, picture.height, encoding.bit_depth, encoding.colour_type,
                                   picture.interlace));
    if (!encoding.plte.empty()) out.chunk("PLTE", encoding.plte);
    if (!encoding.trns.empty()) out.chunk("tRNS", encoding.trns);
    if (!encoding.bkgd.empty()) out.chunk("bKGD", encoding.bkgd);
    if (!encoding.hist.empty()) out.chunk("hIST", encoding.hist);
    // Both offsets must be above 0: left 5, top 3 gives a chunk, left 5, top 0 gives none.
    if (chunks.left > 0 && chunks.top > 0) {
        std::vector<uint8_t> offs;
        put_u32(offs, uint32_t(chunks.left));
        put_u32(offs, uint32_t(chunks.top));
        offs.push_back(0);  // pixels
        out.chunk("oFFs", offs);
    }
    const std::vector<uint8_t> phys = aspect_chunk(chunks.aspect);
    if (!phys.empty()) out.chunk("pHYs", phys);
    if (options.software_chunk) out.chunk("tEXt", software_chunk());

    write_block_chunks(out, chunks.group_start, chunks.image_block, nullptr, compressor);
    const std::vector<uint8_t> &data = encoding.image_data;
    // Splits the data into pieces of kDataChunkBytes, the last one shorter: 2.5 times that size
    // gives three chunks. The test for at == 0 writes one empty IDAT when there is no data, since
    // PNG requires one.
    for (size_t at = 0; at < data.size() || at == 0; at += kDataChunkBytes)
        out.chunk("IDAT", {}, data.data() + at, std::min(kDataChunkBytes, data.size() - at));
    // The null test guards the step to next.
    if (chunks.last && chunks.image_block != nullptr)
        write_block_chunks(out, chunks.image_block->next, nullptr, nullptr, compressor);
    out.chunk("IEND", {});
    // Write errors are looked at only here, once every chunk has been handed over.
    if (const int error = out.finish()) return {PngWriteStatus::stream_failed, error, ""};
    return {};
}

}  // namespace

PngWriteResult write_smallest_still(IndexedPicture picture, const StillChunks &chunks, const PngWriteOptions &options,
                                    FILE *output) {
    // picture is this function's own copy; the switches must be set before write_still, which
    // encodes from it and puts its interlace into IHDR.
    picture.interlace = options.interlace != 0;
    picture.histogram = options.histogram_chunk != 0;
    try {
        return write_still(picture, chunks, options, output);
    } catch (const std::bad_alloc &) {
        // Memory can also run out between chunks, so output may then hold the start of a PNG.
        return {PngWriteStatus::out_of_memory, 0, ""};
    }
}

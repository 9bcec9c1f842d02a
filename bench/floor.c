/* The benchmark's floor: the least work a GIF-to-PNG conversion can do. Every frame becomes an 8-bit
 * palette PNG with the frame's colour table as PLTE, libpng at its defaults, no colour analysis and no
 * metadata. Outputs go beside each source under the converter's names (NAME.png, NAME.p01, ...).
 *   floor FILE...      exit status 0 when every file was read and written, else 1 */
#include <gif_lib.h>
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int write_frame(const char *name, const SavedImage *frame, const ColorMapObject *map) {
    const int width = frame->ImageDesc.Width, height = frame->ImageDesc.Height;
    FILE *out = fopen(name, "wb");
    if (out == NULL) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        return 1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        palette[i].red = map->Colors[i].Red;
        palette[i].green = map->Colors[i].Green;
        palette[i].blue = map->Colors[i].Blue;
    }
    png_set_PLTE(png, info, palette, map->ColorCount < 256 ? map->ColorCount : 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, frame->RasterBits + (size_t)y * (size_t)width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(out) != 0;
}

static int convert(const char *path) {
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path, &error);
    if (gif == NULL) return 1;
    int failed = DGifSlurp(gif) != GIF_OK;
    const size_t length = strlen(path);
    const size_t stem = length >= 4 && strcmp(path + length - 4, ".gif") == 0 ? length - 4 : length;
    char *name = malloc(stem + 16);
    memcpy(name, path, stem);
    for (int k = 0; k < gif->ImageCount; ++k) {
        const SavedImage *frame = &gif->SavedImages[k];
        const ColorMapObject *map = frame->ImageDesc.ColorMap ? frame->ImageDesc.ColorMap : gif->SColorMap;
        if (frame->RasterBits == NULL || map == NULL || frame->ImageDesc.Width == 0 || frame->ImageDesc.Height == 0)
            continue;
        if (k == 0) strcpy(name + stem, ".png");
        else snprintf(name + stem, 16, ".p%02d", k);
        failed |= write_frame(name, frame, map);
    }
    free(name);
    DGifCloseFile(gif, &error);
    return failed;
}

int main(int argc, char **argv) {
    int failed = 0;
    for (int k = 1; k < argc; ++k) failed |= convert(argv[k]);
    return failed;
}

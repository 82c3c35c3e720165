// Writes the header fuzzer's seed files into a folder: small valid files of
// each format whose header the engine reads, made with the image library.

#include <FreeImage.h>

#include <cstdio>
#include <string>

#include "tests/support/images.h"
#include "tests/support/tiff_files.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    ImageBuffer image;
    FillPattern(image, 9, 7, 5);
    // TRUE makes FreeImage copy the pixels, so bitmap and image have separate lifetimes and image
    // can still be used after the unload. The last FALSE says that the first row in memory is the
    // bottom one.
    FIBITMAP* bitmap = FreeImage_ConvertFromRawBitsEx(TRUE, image.dibBits, FIT_BITMAP, image.width, image.height,
                                                      image.stride, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                      FI_RGBA_BLUE_MASK, FALSE);
    const struct {
        FREE_IMAGE_FORMAT format;
        int flags;
        const char* name;
    } seeds[] = {
        {FIF_JPEG, JPEG_QUALITYGOOD, "baseline.jpg"},
        {FIF_JPEG, JPEG_QUALITYGOOD | JPEG_PROGRESSIVE, "progressive.jpg"},
        {FIF_TIFF, TIFF_LZW, "lzw.tif"},
        {FIF_TIFF, TIFF_NONE, "plain.tif"},
        {FIF_BMP, 0, "plain.bmp"},
        {FIF_TARGA, 0, "plain.tga"},
        {FIF_TARGA, TARGA_SAVE_RLE, "rle.tga"},
        {FIF_PPMRAW, 0, "raw.ppm"},
        {FIF_PPM, 0, "text.ppm"},
    };
    int written = 0;
    // A save that fails adds nothing, so the printed total falls below ten: nine from this table
    // and one TIFF written afterwards.
    for (const auto& seed : seeds)
        written += FreeImage_Save(seed.format, bitmap, (folder + "/" + seed.name).c_str(), seed.flags) ? 1 : 0;
    FreeImage_Unload(bitmap);
    // This one does not come from FreeImage: it adds 16-bit samples in big-endian order with three
    // rows to a strip, where bitmap has 8 bits a sample.
    WriteWholeFile(folder + "/own.tif", RgbTiff(image, 16, false, 3).Bytes());
    ++written;
    std::printf("%d seed files in %s\n", written, folder.c_str());
    return 0;
}

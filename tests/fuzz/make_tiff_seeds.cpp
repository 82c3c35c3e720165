// Writes the fuzzer's seed files into a folder: small valid TIFF files of
// both byte orders and both bit depths, with one strip and with several.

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
    FillPattern(image, 5, 4, 9);
    int written = 0;
    for (int bits : {8, 16})
        for (bool little : {true, false})
            for (uint32_t rowsPerStrip : {4u, 3u, 1u}) {
                TiffFile file = RgbTiff(image, bits, little, rowsPerStrip);
                if (rowsPerStrip == 3)
                    file.Set(273, kTiffShort, {}); // two SHORT offsets in the entry itself
                const std::string name = folder + "/seed-" + std::to_string(bits) + (little ? "-ii-" : "-mm-") +
                                         std::to_string(rowsPerStrip) + ".tif";
                WriteWholeFile(name, file.Bytes());
                ++written;
            }
    image.kind = 3;
    if (image.WriteTiff16((folder + "/seed-written.tif").c_str()))
        ++written;
    std::printf("%d seed files in %s\n", written, folder.c_str());
    return 0;
}

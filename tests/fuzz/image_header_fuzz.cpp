// libFuzzer target for the header readers that decide whether the image
// library may decode a file: the JPEG marker walk, the TIFF directory check
// and directory chain, and the BMP, PNM and TGA fixed headers. Any bytes at
// all must give an answer without a crash, a sanitizer report or an
// allocation that grows with what the file claims; an answer that the data
// is in the file must come with a size.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/jpeg_structure.h"
#include "engine/raster_headers.h"
#include "engine/regular_file.h"
#include "engine/tiff_structure.h"

namespace {

// The readers take an open file: the input goes into one in-memory file.
int InputDescriptor()
{
    static const int fd = [] {
        const int made = memfd_create("header-input", 0);
        if (made < 0)
            std::abort();
        return made;
    }();
    return fd;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = InputDescriptor();
    Check(ftruncate(fd, 0) == 0);
    Check(size == 0 || pwrite(fd, data, size, 0) == ssize_t(size));
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    RegularFile file(path.c_str());
    Check(file.IsOpen() && file.Size() == int64_t(size));

    const JpegStructure jpeg = ReadJpegStructure(file);
    Check(!jpeg.reachesItsEnd || size >= 4);
    Check(jpeg.width >= 0 && jpeg.width <= 65535 && jpeg.height >= 0 && jpeg.height <= 65535);

    const TiffStructure tiff = ReadTiffStructure(file);
    Check(!tiff.dataInFile || (tiff.width > 0 && tiff.height > 0));
    const int32_t directories = CountTiffDirectories(file, 8);
    Check(directories >= 0 && directories <= 8);

    for (RasterFormat format : {RasterFormat::Bmp, RasterFormat::Pnm, RasterFormat::Targa}) {
        const RasterHeader header = ReadRasterHeader(format, file);
        Check(!header.dataInFile || (header.width > 0 && header.height > 0));
    }
    return 0;
}

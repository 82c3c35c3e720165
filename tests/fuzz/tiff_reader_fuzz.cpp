// libFuzzer target for the TIFF reader: any bytes at all must give either a
// refusal with a text, or an image within the limits whose planes hold
// exactly width x height samples, and never more pixels than the file holds.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/tiff_reader.h"

namespace {

// The reader takes a path: the input goes into one in-memory file, opened
// again by the reader through /proc, so no disk is touched.
const std::string& InputPath()
{
    static const std::string path = [] {
        const int fd = memfd_create("tiff-input", 0);
        if (fd < 0)
            std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = InputPath();
    const int fd = std::stoi(path.substr(path.rfind('/') + 1));
    Check(ftruncate(fd, 0) == 0);
    Check(size == 0 || pwrite(fd, data, size, 0) == ssize_t(size));

    QRMtiffreader reader(path.c_str());
    Check(reader.file.isOpen == 0);
    if (!reader.loaded) {
        Check(!reader.errorText.empty() && !reader.red && !reader.green && !reader.blue);
        return 0;
    }
    Check(reader.errorText.empty());
    Check(reader.width >= 1 && uint32_t(reader.width) <= QRMtiffreader::kMaxSide);
    Check(reader.height >= 1 && uint32_t(reader.height) <= QRMtiffreader::kMaxSide);
    Check(reader.bitsPerSample == 8 || reader.bitsPerSample == 16);
    const size_t pixels = size_t(reader.width) * size_t(reader.height);
    Check(pixels * 3 * size_t(reader.bitsPerSample / 8) <= size);
    // Every sample is touched, so the sanitizers see a plane that is short.
    uint16_t lowBytes = 0;
    for (size_t k = 0; k < pixels; ++k)
        lowBytes |= uint16_t(reader.red[k] | reader.green[k] | reader.blue[k]);
    if (reader.bitsPerSample == 8)
        Check((lowBytes & 0xFF) == 0);
    return 0;
}

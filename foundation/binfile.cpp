/*
 * Wraps a C stream so that opens, closes and transfers report misuse and answer with plain
 * numbers. The ways to open all meet in Adopt, which sets file, isOpen and name together; the
 * other methods test isOpen before they touch file, and Close resets it for the next open.
 */
#include "foundation/binfile.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include "foundation/local_error.h"

// Seek and Tell convert between off_t and int64_t; a narrower off_t would cut large positions.
static_assert(sizeof(off_t) >= 8, "file offsets must be 64-bit");

namespace {

void Report(const std::string& message)
{
    LocalError(message.c_str());
}

} // namespace

QRMbinfile::~QRMbinfile()
{
    if (isOpen) {
        Report("QRMbinfile: file not closed");
        std::fclose(file);
    }
}

int QRMbinfile::Open(const char* path, const char* mode)
{
    return Adopt([&] { return path ? std::fopen(path, mode) : nullptr; }, path);
}

template <typename MakeStream>
int QRMbinfile::Adopt(const MakeStream& makeStream, const char* label)
{
    // Tested before makeStream runs, since opening with "wb" would already have emptied the file
    // of a call that is then refused.
    if (isOpen) {
        Report("QRMbinfile: tried to open opened file");
        return -1;
    }
    const std::string wanted = label ? label : "";
    FILE* stream = makeStream();
    if (!stream) {
        Report("QRMbinfile: Could not open file " + wanted);
        return 0;
    }
    file = stream;
    isOpen = 1;
    name = wanted;
    return 1;
}

int QRMbinfile::OpenRead(const char* path)
{
    return Open(path, "rb");
}

int QRMbinfile::OpenWrite(const char* path)
{
    return Open(path, "wb");
}

int QRMbinfile::OpenDescriptor(int descriptor, const char* label)
{
    return Adopt(
        [&]() -> FILE* {
            const int copy = descriptor >= 0 ? fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1;
            FILE* stream = copy >= 0 ? fdopen(copy, "rb") : nullptr;
            // fdopen takes the copy over only when it succeeds; after a failure the copy would
            // stay open.
            if (!stream && copy >= 0)
                close(copy);
            return stream;
        },
        label);
}

int QRMbinfile::Close()
{
    if (!isOpen) {
        Report("QRMbinfile: tried to close closed file");
        return 0;
    }
    // fclose gives up the stream even when its last flush fails, so file is dropped either way and
    // must not be closed again.
    const bool clean = std::fclose(file) == 0;
    file = nullptr;
    isOpen = 0;
    return clean ? 1 : 0;
}

int QRMbinfile::BlockRead(void* buffer, int n)
{
    if (!isOpen) {
        Report("QRMbinfile: tried to blockread from closed file " + name);
        return 0;
    }
    if (n <= 0)
        return 0;
    return std::fread(buffer, 1, size_t(n), file) == size_t(n) ? 1 : 0;
}

int QRMbinfile::BlockWrite(const void* buffer, int n)
{
    if (!isOpen) {
        Report("QRMbinfile: tried to blockwrite to closed file " + name);
        return 0;
    }
    if (n <= 0)
        return 0;
    return std::fwrite(buffer, 1, size_t(n), file) == size_t(n) ? 1 : 0;
}

int64_t QRMbinfile::Seek(int64_t position)
{
    if (!isOpen) {
        Report("QRMbinfile: tried to seek in closed file " + name);
        return -1;
    }
    // On a 10-byte file Seek(-1) answers 10, so a caller can learn the length this way.
    const int moved = position < 0 ? fseeko(file, 0, SEEK_END) : fseeko(file, off_t(position), SEEK_SET);
    if (moved != 0)
        return -1;
    return int64_t(ftello(file));
}

int64_t QRMbinfile::Tell() const
{
    if (!isOpen) {
        Report("QRMbinfile: tried to tell in closed file " + name);
        return -1;
    }
    return int64_t(ftello(file));
}

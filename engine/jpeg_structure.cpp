#include "engine/jpeg_structure.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>

namespace {

// Marker codes, the byte after 0xFF.
constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kFirstRestart = 0xD0;
constexpr int kLastRestart = 0xD7;
constexpr int kTemporary = 0x01;

// The file in blocks: photos run to tens of megabytes, read once, front to
// back.
class BlockReader {
public:
    static constexpr size_t kBlockSize = 256 * 1024;

    explicit BlockReader(const char* path)
        : fd(open(path, O_RDONLY | O_CLOEXEC)), block(new (std::nothrow) uint8_t[kBlockSize])
    {
    }
    ~BlockReader()
    {
        if (fd >= 0)
            close(fd);
    }
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    bool Usable() const { return fd >= 0 && block; }

    // The next byte, or -1 at the end of the file or on a read error.
    int Next()
    {
        if (next == end && !Refill())
            return -1;
        return block[next++];
    }

    // Steps over `count` bytes; false when the file ends first.
    bool Skip(size_t count)
    {
        while (count > 0) {
            if (next == end && !Refill())
                return false;
            const size_t step = count < end - next ? count : end - next;
            next += step;
            count -= step;
        }
        return true;
    }

    // Steps past the next 0xFF byte; false when the file ends first.
    bool SkipPastFF()
    {
        for (;;) {
            if (next == end && !Refill())
                return false;
            const void* found = std::memchr(block.get() + next, 0xFF, end - next);
            if (found) {
                next = size_t(static_cast<const uint8_t*>(found) - block.get()) + 1;
                return true;
            }
            next = end;
        }
    }

private:
    bool Refill()
    {
        ssize_t got;
        do
            got = read(fd, block.get(), kBlockSize);
        while (got < 0 && errno == EINTR);
        next = 0;
        end = got > 0 ? size_t(got) : 0;
        return end > 0;
    }

    int fd;
    std::unique_ptr<uint8_t[]> block;
    size_t next = 0, end = 0;
};

// The code of the next marker, or -1 when the file ends first. Scanning
// passes over entropy-coded data, where 0xFF 0x00 is a stuffed data byte and
// 0xFF 0xD0-0xD7 are restart markers, and over 0xFF fill bytes. Stray bytes
// between segments are passed over too, as the decoder does.
int NextMarker(BlockReader& reader)
{
    for (;;) {
        if (!reader.SkipPastFF())
            return -1;
        int code = reader.Next();
        while (code == 0xFF)
            code = reader.Next();
        if (code < 0)
            return -1;
        if (code != 0x00 && (code < kFirstRestart || code > kLastRestart))
            return code;
    }
}

} // namespace

bool JpegReachesItsEnd(const char* path)
{
    BlockReader reader(path);
    if (!reader.Usable() || reader.Next() != 0xFF || reader.Next() != kStartOfImage)
        return false;
    for (;;) {
        const int code = NextMarker(reader);
        if (code < 0)
            return false;
        if (code == kEndOfImage)
            return true;
        if (code == kStartOfImage || code == kTemporary)
            continue; // markers without a length
        // Every other marker heads a segment whose length counts itself.
        const int high = reader.Next();
        const int low = reader.Next();
        if (high < 0 || low < 0)
            return false;
        const int length = (high << 8) | low;
        if (length < 2 || !reader.Skip(size_t(length - 2)))
            return false;
    }
}

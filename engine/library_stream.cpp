/*
 * Turns the library's stdio-style callbacks into reads and writes at explicit positions on one
 * descriptor, with a read block and a write block sharing a single position. The static callbacks
 * recover the stream from the handle, and all output ends in WriteThrough. The two blocks are
 * never filled at once: a read first flushes the collected bytes, and a write first drops the read
 * block. Reads and writes share one error, which stops later writes but not later reads.
 */
#include "engine/library_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// If memory is short the block stays null, and ReadBytes then reads straight into the caller's
// buffer.
LibraryStream::LibraryStream(int descriptor)
    : io{Read, Write, Seek, Tell}, descriptor(descriptor), block(new (std::nothrow) uint8_t[kBlockSize]),
      writeBack(descriptor)
{
}

LibraryStream::~LibraryStream()
{
    // The result is lost here, so a writer that must know of a failure calls Flush itself first.
    // The descriptor must still be open.
    Flush();
}

bool LibraryStream::Flush()
{
    if (pendingLength > 0) {
        WriteThrough(writeBlock.get(), pendingLength, pendingStart);
        // Emptied even when the write failed: the bytes are given up, and the kept error makes
        // every later Flush answer false.
        pendingLength = 0;
    }
    return error == 0;
}

size_t LibraryStream::ReadBytes(uint8_t* out, size_t n)
{
    Flush(); // the bytes read may be among those collected
    size_t done = 0;
    while (done < n) {
        // From the block in memory when it holds the position.
        if (position >= blockStart && position < blockStart + int64_t(blockLength)) {
            // With a block of 65536 bytes from 0, a read of 10 at 65530 takes 6 here, refills at
            // 65536 and takes the other 4.
            const size_t at = size_t(position - blockStart);
            const size_t take = n - done < blockLength - at ? n - done : blockLength - at;
            std::memcpy(out + done, block.get() + at, take);
            done += take;
            position += int64_t(take);
            continue;
        }
        // Large reads go straight to the caller; small ones refill the block.
        const bool direct = !block || n - done >= kBlockSize;
        uint8_t* target = direct ? out + done : block.get();
        const size_t want = direct ? n - done : kBlockSize;
        ssize_t got;
        do
            got = pread(descriptor, target, want, off_t(position));
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            if (!error)
                error = errno;
            break;
        }
        // End of file is no error; the caller sees it as a short count.
        if (got == 0)
            break;
        if (direct) {
            done += size_t(got);
            position += got;
        } else {
            // Nothing is copied yet: the next turn of the loop finds the position inside the
            // block.
            blockStart = position;
            blockLength = size_t(got);
        }
    }
    return done;
}

unsigned DLL_CALLCONV LibraryStream::Read(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    LibraryStream& s = *static_cast<LibraryStream*>(handle);
    if (size == 0 || count == 0)
        return 0;
    const size_t bytes = size_t(size) * count;
    // Whole items only, as fread counts: 10 bytes read for items of 4 give 2, though the position
    // has moved by 10.
    return unsigned(s.ReadBytes(static_cast<uint8_t*>(buffer), bytes) / size);
}

unsigned DLL_CALLCONV LibraryStream::Write(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    LibraryStream& s = *static_cast<LibraryStream*>(handle);
    if (size == 0 || count == 0)
        return 0;
    s.WriteBytes(static_cast<const uint8_t*>(buffer), size_t(size) * count);
    // A failure shows in Error, and in Flush once the bytes would have gone out.
    return s.error ? 0 : count;
}

void LibraryStream::WriteBytes(const uint8_t* bytes, size_t n)
{
    blockLength = 0; // what was read may be overwritten
    if (pendingLength > 0 && position != pendingStart + int64_t(pendingLength))
        Flush(); // not where the collected bytes end
    if (!writeBlock)
        writeBlock.reset(new (std::nothrow) uint8_t[kWriteBlockSize]);
    if (!writeBlock || (pendingLength == 0 && n >= kWriteBlockSize)) {
        // Without a block, or a write as large as one: straight to the file.
        WriteThrough(bytes, n, position);
        position += int64_t(n);
        return;
    }
    if (pendingLength == 0)
        pendingStart = position;
    while (n > 0) {
        // With 200 KiB collected, a write of 300 KiB adds 56, flushes the full 256 and leaves 244
        // collected.
        const size_t take = std::min(n, kWriteBlockSize - pendingLength);
        std::memcpy(writeBlock.get() + pendingLength, bytes, take);
        pendingLength += take;
        position += int64_t(take);
        bytes += take;
        n -= take;
        if (pendingLength == kWriteBlockSize) {
            Flush();
            pendingStart = position;
        }
    }
}

void LibraryStream::WriteThrough(const uint8_t* bytes, size_t n, int64_t at)
{
    if (error)
        return; // the file is already incomplete
    size_t done = 0;
    while (done < n) {
        const ssize_t written = pwrite(descriptor, bytes + done, n - done, off_t(at + int64_t(done)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno and would repeat forever, so it counts as an I/O
            // error.
            error = written < 0 ? errno : EIO;
            return;
        }
        done += size_t(written);
    }
    writeBack.WrittenUpTo(at + int64_t(n));
}

int DLL_CALLCONV LibraryStream::Seek(fi_handle handle, long offset, int origin)
{
    LibraryStream& s = *static_cast<LibraryStream*>(handle);
    int64_t base;
    switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s.position; break;
    case SEEK_END: {
        s.Flush(); // the file's end may lie among the collected bytes
        struct stat info {};
        if (fstat(s.descriptor, &info) != 0)
            return -1;
        base = int64_t(info.st_size);
        break;
    }
    default: return -1;
    }
    if (base + offset < 0)
        return -1;
    // Only the position changes, and it may lie past the end. Both blocks stay; the next read or
    // write checks them against it.
    s.position = base + offset;
    return 0;
}

long DLL_CALLCONV LibraryStream::Tell(fi_handle handle)
{
    const int64_t position = static_cast<LibraryStream*>(handle)->position;
    // Where long has 32 bits, a position beyond 2 GiB cannot be told.
    return position > LONG_MAX ? -1 : long(position);
}

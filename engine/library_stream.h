#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <memory>

#include "foundation/early_write_back.h"

// The image library reads and writes files only through this stream, on a
// descriptor that the program holds: what it decodes is the file that the
// header readers checked, and what it writes goes into the temporary that
// the program created, never to a name looked up again. Reads and writes
// go by position (pread, pwrite), so the descriptor's own offset is never
// used. Reading keeps one block in memory. Writing collects what the library
// hands over (a few kilobytes at a time) into a block, which goes to the
// file when it is full, before a read, a write elsewhere or a look at the
// file's end, and on Flush: a few large writes cost less, to make and to
// flush to disk, than thousands of small ones. What is written goes on to
// the disk while the writing goes on (EarlyWriteBack). The first failed call
// keeps its error number.
class LibraryStream {
public:
    explicit LibraryStream(int descriptor);
    ~LibraryStream();
    LibraryStream(const LibraryStream&) = delete;
    LibraryStream& operator=(const LibraryStream&) = delete;

    FreeImageIO* Io() { return &io; }
    fi_handle Handle() { return this; }

    // Back to the start of the file, for the next reader.
    void Rewind() { position = 0; }

    // Writes what is still collected; false when this or an earlier write
    // failed. A writer calls it before it looks at Error.
    bool Flush();

    // The error number of the first read or write that failed, else 0.
    int Error() const { return error; }

private:
    static unsigned DLL_CALLCONV Read(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static unsigned DLL_CALLCONV Write(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static int DLL_CALLCONV Seek(fi_handle handle, long offset, int origin);
    static long DLL_CALLCONV Tell(fi_handle handle);

    size_t ReadBytes(uint8_t* out, size_t n);
    void WriteBytes(const uint8_t* bytes, size_t n);
    void WriteThrough(const uint8_t* bytes, size_t n, int64_t at);

    static constexpr size_t kBlockSize = 64 * 1024;
    static constexpr size_t kWriteBlockSize = 256 * 1024;

    FreeImageIO io;
    int descriptor;
    int64_t position = 0;
    int error = 0;
    std::unique_ptr<uint8_t[]> block;
    int64_t blockStart = 0;
    size_t blockLength = 0;
    std::unique_ptr<uint8_t[]> writeBlock; // had at the first write
    int64_t pendingStart = 0;              // where the collected bytes go
    size_t pendingLength = 0;
    EarlyWriteBack writeBack;
};

#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <memory>

// The image library reads and writes files only through this stream, on a
// descriptor that the program holds: what it decodes is the file that the
// header readers checked, and what it writes goes into the temporary that
// the program created, never to a name looked up again. Reads and writes
// go by position (pread, pwrite), so the descriptor's own offset is never
// used. Reading keeps one block in memory; writing goes straight to the
// file, and the first failed call keeps its error number.
class LibraryStream {
public:
    explicit LibraryStream(int descriptor);
    LibraryStream(const LibraryStream&) = delete;
    LibraryStream& operator=(const LibraryStream&) = delete;

    FreeImageIO* Io() { return &io; }
    fi_handle Handle() { return this; }

    // Back to the start of the file, for the next reader.
    void Rewind() { position = 0; }

    // The error number of the first read or write that failed, else 0.
    int Error() const { return error; }

private:
    static unsigned DLL_CALLCONV Read(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static unsigned DLL_CALLCONV Write(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static int DLL_CALLCONV Seek(fi_handle handle, long offset, int origin);
    static long DLL_CALLCONV Tell(fi_handle handle);

    size_t ReadBytes(uint8_t* out, size_t n);

    static constexpr size_t kBlockSize = 64 * 1024;

    FreeImageIO io;
    int descriptor;
    int64_t position = 0;
    int error = 0;
    std::unique_ptr<uint8_t[]> block;
    int64_t blockStart = 0;
    size_t blockLength = 0;
};

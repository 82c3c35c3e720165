#pragma once

#include <cstddef>
#include <cstdint>

// An image file opened for reading, only when it is a regular file: a FIFO,
// a device or a folder under an image's name is refused at once (the open
// itself does not wait for a writer). Read by position, so that the header
// readers, the own TIFF reader and the image library can share the one
// descriptor without disturbing each other, and all of them read the file
// that was checked.
class RegularFile {
public:
    explicit RegularFile(const char* path);
    ~RegularFile();

    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return descriptor >= 0; }
    int Descriptor() const { return descriptor; }
    int64_t Size() const { return size; }

    // True only when all n bytes at offset were read.
    bool ReadAt(uint64_t offset, void* buffer, size_t n) const;

    // How many bytes at offset were read, up to n (0 at or past the end).
    size_t ReadUpTo(uint64_t offset, void* buffer, size_t n) const;

    // Whether `bytes` bytes from `offset` on lie inside the file, worked out
    // without overflow whatever the two numbers are.
    bool Holds(uint64_t offset, uint64_t bytes) const
    {
        return offset <= uint64_t(size) && bytes <= uint64_t(size) - offset;
    }

private:
    int descriptor = -1;
    int64_t size = 0;
};

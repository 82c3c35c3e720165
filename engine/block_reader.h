#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class RegularFile;

// A file read once, front to back, in blocks (photos run to tens of
// megabytes), for the header readers that walk a file's structure.
class BlockReader {
public:
    static constexpr size_t kBlockSize = 256 * 1024;

    // Starts at `offset` in the file.
    explicit BlockReader(const RegularFile& file, uint64_t offset = 0);
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    bool Usable() const;

    // The next byte, or -1 at the end of the file or on a read error.
    int Next()
    {
        if (next == end && !Refill())
            return -1;
        return block[next++];
    }

    // The file offset of the byte that Next reads.
    uint64_t Position() const { return blockEnd - end + next; }

    // Steps over `count` bytes; false when the file ends first.
    bool Skip(uint64_t count);

    // Steps past the next byte of this value; false when the file ends first.
    bool SkipPast(uint8_t value);

private:
    bool Refill();

    const RegularFile& file;
    std::unique_ptr<uint8_t[]> block;
    uint64_t blockEnd; // the file offset just after the block
    size_t next = 0, end = 0;
};

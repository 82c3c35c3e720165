/*
 * Serves bytes from one buffered block and refills it only once next reaches end, so a long skip
 * merely moves blockEnd.
 */
#include "engine/block_reader.h"

#include <cstring>
#include <new>

#include "engine/regular_file.h"

BlockReader::BlockReader(const RegularFile& file, uint64_t offset)
    : file(file), block(new (std::nothrow) uint8_t[kBlockSize]), blockEnd(offset)
{
}

bool BlockReader::Usable() const
{
    return file.IsOpen() && block;
}

bool BlockReader::Skip(uint64_t count)
{
    const size_t inBlock = end - next;
    if (count <= inBlock) {
        next += size_t(count);
        return true;
    }
    // Past the block the bytes are not read at all.
    count -= inBlock;
    next = end;
    if (!file.IsOpen() || !file.Holds(blockEnd, count))
        return false;
    // As next equals end here, the following read refills from the new blockEnd: with 100 bytes
    // left, skipping 300 advances it by 200.
    blockEnd += count;
    return true;
}

bool BlockReader::SkipPast(uint8_t value)
{
    for (;;) {
        if (next == end && !Refill())
            return false;
        const void* found = std::memchr(block.get() + next, value, end - next);
        if (found) {
            next = size_t(static_cast<const uint8_t*>(found) - block.get()) + 1;
            return true;
        }
        next = end;
    }
}

bool BlockReader::Refill()
{
    if (!block)
        return false;
    end = file.ReadUpTo(blockEnd, block.get(), kBlockSize);
    blockEnd += end;
    // A read of 0 bytes leaves next and end both 0, so the block still counts as used up.
    next = 0;
    return end > 0;
}

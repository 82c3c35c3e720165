#include "engine/image_buffer.h"

// The program's own 16-bit TIFF writer is not in yet: kind 3 writes nothing.
bool ImageBuffer::WriteTiff16(const char*) const
{
    return false;
}

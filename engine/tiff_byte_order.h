#pragma once

#include <cstdint>

// The numbers of a TIFF file, in the byte order its header names: "II"
// little-endian, "MM" big-endian. Shared by the reader of the program's own
// subset and the structure check in front of the image library.

inline uint16_t TiffShort(const uint8_t* bytes, bool little)
{
    return little ? uint16_t(bytes[0] | bytes[1] << 8) : uint16_t(bytes[0] << 8 | bytes[1]);
}

inline uint32_t TiffLong(const uint8_t* bytes, bool little)
{
    return little ? uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24
                  : uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small deterministic sample planes for the filter tests.

// Every sample drawn from 0..maxSample by a fixed pseudo-random sequence.
inline std::vector<uint16_t> RandomPlane(int32_t width, int32_t height, uint32_t seed, uint32_t maxSample = 65535)
{
    std::vector<uint16_t> plane(size_t(width) * size_t(height));
    uint32_t s = seed * 2654435761u + 12345u;
    for (uint16_t& v : plane) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        v = uint16_t(s % (maxSample + 1));
    }
    return plane;
}

// Where two planes first differ, as "x,y: a != b", or "" when they are equal.
inline std::string FirstDifference(const uint16_t* a, const uint16_t* b, int32_t width, int32_t height)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t k = size_t(y) * size_t(width) + size_t(x);
            if (a[k] != b[k])
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a[k]) +
                       " != " + std::to_string(b[k]);
        }
    return "";
}

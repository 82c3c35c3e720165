#pragma once

// The real photograph the benches measure on, from Debian's mate-backgrounds
// package (5640 x 3172, taken with a camera), and how it is laid out to
// another size: mirrored at its edges, so that every pixel is the photo's
// own and no seam shows.

#include <cstdint>

inline constexpr const char* kRealPhoto = "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";

// Index into [0, n) of position i on a row or column of length n mirrored at
// both its edges.
inline int32_t MirroredIndex(int64_t i, int32_t n)
{
    const int64_t period = 2 * int64_t(n);
    const int64_t m = i % period;
    return int32_t(m < n ? m : period - 1 - m);
}

#pragma once

#include <cstdint>

// The local maximum and minimum of a plane over a disk: the offsets (dx, dy)
// with |dy| <= diskRadius and |dx| <= halfWidth[|dy|], which are the offsets
// with dx^2 + dy^2 <= diskRadius^2.
//
// Samples are compared as signed 16-bit values. Near the edges only the
// pixels of the disk inside the image count. The maximum starts at 0 (no
// result is below 0) and the minimum at 32767. Source and destination are
// distinct row-major arrays of width x height samples.

// The table of half widths shared by both filters.
struct DiskShape {
    // A radius above 99 is taken as 99, the largest the table holds; a
    // negative one as 0.
    explicit DiskShape(int32_t radius);

    int32_t diskRadius = 0;
    int32_t halfWidth[100] = {}; // entry i: half width of the rows at dy = +-i, for i = 0..diskRadius

    static constexpr int32_t kMaxRadius = 99;
};

class DiskMaxFilter : public DiskShape {
public:
    explicit DiskMaxFilter(int32_t radius) : DiskShape(radius) {}
    virtual ~DiskMaxFilter() = default;

    // The destination receives the local maximum. False, with the destination
    // undefined, when the fields hold a radius outside 0..99 or a half width
    // outside 0..radius, or scratch memory is missing.
    bool Apply(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const;
};

class DiskMinFilter : public DiskShape {
public:
    explicit DiskMinFilter(int32_t radius) : DiskShape(radius) {}
    virtual ~DiskMinFilter() = default;

    // The destination receives the local minimum; failures as for the maximum.
    bool Apply(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height) const;
};

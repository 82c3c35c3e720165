#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"

class Surface;

// The program's bitmap resources (resources/button_bitmaps.cpp):
// each picture is `height` rows of `width` characters, top row first, and
// every character is the key of one palette colour.
struct BitmapPaletteEntry {
    char key;
    ColorRef colour;
};

struct BitmapResource {
    uint32_t id;
    int32_t width;
    int32_t height;
    const char* const* rows;
};

// The table in ascending id order, and the palette its pictures use. The
// program hands both over at start-up; the platform keeps only the pointers,
// and until then no bitmap exists.
void InstallBitmapTable(const BitmapResource* table, size_t count, const BitmapPaletteEntry* palette,
                        size_t paletteCount);
const BitmapResource* ProgramBitmapTable(size_t* count);
const BitmapPaletteEntry* ProgramBitmapPalette(size_t* count);

// One colour replacement of CreateMappedBitmap.
struct ColourMapEntry {
    ColorRef from;
    ColorRef to;
};

// Bitmap resource `id` as a surface, with the colours mapped: a pixel whose
// picture colour is the `from` of an entry takes that entry's `to` (the first
// entry that matches; a mapped colour is not mapped again). Null when the
// program has no such bitmap or its picture is malformed (a row of another
// length, a character outside the palette).
std::unique_ptr<Surface> CreateMappedBitmap(uint32_t id, const ColourMapEntry* map, int mapCount);

// The program's icons, in the bitmaps' palette, where a blank (' ') is
// see-through. Installed like the bitmaps.
void InstallIconTable(const BitmapResource* icons, size_t count);
// Icon `id` as 0xAARRGGBB pixels row by row (alpha 0 where see-through);
// false when there is no such icon or its picture is malformed.
bool IconPixels(uint32_t id, int32_t& width, int32_t& height, std::vector<uint32_t>& argb);

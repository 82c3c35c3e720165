/*
 * Turns pictures written as rows of characters into surfaces and icon pixels. The install
 * functions store pointers to the program's tables in globals shared by the functions here, so
 * they must run before the first picture is asked for, and the tables must outlive their use. A
 * request finds its picture by id, then walks its characters and looks their colours up in the one
 * palette; a bad row or key ends the walk and the request fails.
 */
#include "platform/bitmap_resources.h"

#include <cstring>
#include <optional>

#include "platform/surface.h"

namespace {

const BitmapResource* g_table = nullptr;
size_t g_count = 0;
const BitmapPaletteEntry* g_palette = nullptr;
size_t g_paletteCount = 0;
const BitmapResource* g_icons = nullptr;
size_t g_iconCount = 0;

// No value for an unknown key, which callers treat as a malformed picture; with duplicate keys the
// first entry wins.
std::optional<ColorRef> PaletteColour(char key)
{
    size_t count = 0;
    const BitmapPaletteEntry* palette = ProgramBitmapPalette(&count);
    for (size_t i = 0; i < count; ++i)
        if (palette[i].key == key)
            return palette[i].colour;
    return std::nullopt;
}

// Picture `id` of a table; null when there is none or it has no rows.
const BitmapResource* FindPicture(const BitmapResource* table, size_t count, uint32_t id)
{
    // The first entry with the id decides: an unusable one gives null without a look at later
    // duplicates.
    for (size_t i = 0; i < count; ++i)
        if (table[i].id == id)
            return table[i].width > 0 && table[i].height > 0 && table[i].rows ? &table[i] : nullptr;
    return nullptr;
}

// Hands `pixel(x, y, key)` every character of a picture, row by row, top row
// first; false when a row has another length or `pixel` refuses a key.
template <class Pixel>
bool ForEachKey(const BitmapResource& picture, Pixel&& pixel)
{
    for (int32_t y = 0; y < picture.height; ++y) {
        const char* row = picture.rows[y];
        // The length test comes before any row[x], so the loop below stays inside the string.
        if (!row || std::strlen(row) != size_t(picture.width))
            return false;
        for (int32_t x = 0; x < picture.width; ++x)
            if (!pixel(x, y, row[x]))
                return false;
    }
    return true;
}

} // namespace

void InstallBitmapTable(const BitmapResource* table, size_t count, const BitmapPaletteEntry* palette,
                        size_t paletteCount)
{
    g_table = table;
    // A null table gets count 0, so the search loops never index it.
    g_count = table ? count : 0;
    g_palette = palette;
    g_paletteCount = palette ? paletteCount : 0;
}

const BitmapResource* ProgramBitmapTable(size_t* count)
{
    *count = g_count;
    return g_table;
}

const BitmapPaletteEntry* ProgramBitmapPalette(size_t* count)
{
    *count = g_paletteCount;
    return g_palette;
}

std::unique_ptr<Surface> CreateMappedBitmap(uint32_t id, const ColourMapEntry* map, int mapCount)
{
    const BitmapResource* resource = FindPicture(g_table, g_count, id);
    if (!resource)
        return nullptr;
    auto bitmap = std::make_unique<Surface>(resource->width, resource->height);
    const bool wellFormed = ForEachKey(*resource, [&](int32_t x, int32_t y, char key) {
        const std::optional<ColorRef> colour = PaletteColour(key);
        if (!colour)
            return false;
        ColorRef shown = *colour;
        for (int i = 0; map && i < mapCount; ++i) {
            if (map[i].from == *colour) {
                shown = map[i].to;
                break;
            }
        }
        bitmap->SetPixel(x, y, shown);
        return true;
    });
    // Pixels painted before the bad character go with the surface, which is destroyed here.
    if (!wellFormed)
        return nullptr;
    return bitmap;
}

void InstallIconTable(const BitmapResource* icons, size_t count)
{
    g_icons = icons;
    g_iconCount = icons ? count : 0;
}

bool IconPixels(uint32_t id, int32_t& width, int32_t& height, std::vector<uint32_t>& argb)
{
    const BitmapResource* icon = FindPicture(g_icons, g_iconCount, id);
    if (!icon)
        return false;
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(icon->width) * size_t(icon->height));
    const bool wellFormed = ForEachKey(*icon, [&](int32_t, int32_t, char key) {
        if (key == ' ') {
            pixels.push_back(0);
            return true;
        }
        const std::optional<ColorRef> c = PaletteColour(key);
        if (!c)
            return false;
        // ColorRef holds red in its low byte, ARGB in bits 16 to 23: 0x000000FF becomes
        // 0xFFFF0000.
        pixels.push_back(0xFF000000u | (uint32_t(RedOf(*c)) << 16) | (uint32_t(GreenOf(*c)) << 8) |
                         uint32_t(BlueOf(*c)));
        return true;
    });
    if (!wellFormed)
        return false;
    // The outputs change only once the whole picture has proved well formed.
    width = icon->width;
    height = icon->height;
    argb = std::move(pixels);
    return true;
}

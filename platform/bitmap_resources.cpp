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

std::optional<ColorRef> PaletteColour(char key)
{
    size_t count = 0;
    const BitmapPaletteEntry* palette = ProgramBitmapPalette(&count);
    for (size_t i = 0; i < count; ++i)
        if (palette[i].key == key)
            return palette[i].colour;
    return std::nullopt;
}

const BitmapResource* FindBitmap(uint32_t id)
{
    size_t count = 0;
    const BitmapResource* table = ProgramBitmapTable(&count);
    for (size_t i = 0; i < count; ++i)
        if (table[i].id == id)
            return &table[i];
    return nullptr;
}

} // namespace

void InstallBitmapTable(const BitmapResource* table, size_t count, const BitmapPaletteEntry* palette,
                        size_t paletteCount)
{
    g_table = table;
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
    const BitmapResource* resource = FindBitmap(id);
    if (!resource || resource->width <= 0 || resource->height <= 0 || !resource->rows)
        return nullptr;
    auto bitmap = std::make_unique<Surface>(resource->width, resource->height);
    for (int32_t y = 0; y < resource->height; ++y) {
        const char* row = resource->rows[y];
        if (!row || std::strlen(row) != size_t(resource->width))
            return nullptr;
        for (int32_t x = 0; x < resource->width; ++x) {
            const std::optional<ColorRef> colour = PaletteColour(row[x]);
            if (!colour)
                return nullptr;
            ColorRef shown = *colour;
            for (int i = 0; map && i < mapCount; ++i) {
                if (map[i].from == *colour) {
                    shown = map[i].to;
                    break;
                }
            }
            bitmap->SetPixel(x, y, shown);
        }
    }
    return bitmap;
}

void InstallIconTable(const BitmapResource* icons, size_t count)
{
    g_icons = icons;
    g_iconCount = icons ? count : 0;
}

bool IconPixels(uint32_t id, int32_t& width, int32_t& height, std::vector<uint32_t>& argb)
{
    const BitmapResource* icon = nullptr;
    for (size_t i = 0; i < g_iconCount; ++i)
        if (g_icons[i].id == id)
            icon = &g_icons[i];
    if (!icon || icon->width <= 0 || icon->height <= 0 || !icon->rows)
        return false;
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(icon->width) * size_t(icon->height));
    for (int32_t y = 0; y < icon->height; ++y) {
        const char* row = icon->rows[y];
        if (!row || std::strlen(row) != size_t(icon->width))
            return false;
        for (int32_t x = 0; x < icon->width; ++x) {
            if (row[x] == ' ') {
                pixels.push_back(0);
                continue;
            }
            const std::optional<ColorRef> c = PaletteColour(row[x]);
            if (!c)
                return false;
            pixels.push_back(0xFF000000u | (uint32_t(RedOf(*c)) << 16) | (uint32_t(GreenOf(*c)) << 8) |
                             uint32_t(BlueOf(*c)));
        }
    }
    width = icon->width;
    height = icon->height;
    argb = std::move(pixels);
    return true;
}

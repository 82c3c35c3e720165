#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image_buffer.h"

// Pictures with red cross markers, for the crosses export: black images
// with some pixels set.

struct MarkerPixel {
    int32_t x, y;
    uint16_t red, green = 0, blue = 0;
};

inline constexpr uint16_t kMarkerRed = 65535;

// A black w x h image with the given pixels set.
inline void PaintMarkers(ImageBuffer& image, int32_t w, int32_t h, const std::vector<MarkerPixel>& pixels)
{
    ASSERT_TRUE(image.Create(w, h));
    for (const MarkerPixel& p : pixels) {
        const size_t k = size_t(p.y) * size_t(w) + size_t(p.x);
        image.red[k] = p.red;
        image.green[k] = p.green;
        image.blue[k] = p.blue;
    }
    image.RefreshDib();
}

// Every pixel of the rectangle in one red.
inline std::vector<MarkerPixel> RedBlock(int32_t x0, int32_t y0, int32_t w, int32_t h, uint16_t red = kMarkerRed)
{
    std::vector<MarkerPixel> pixels;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            pixels.push_back({x, y, red});
    return pixels;
}

// A plus sign with one-pixel arms around (x, y); `centre` and `arm` colour
// the middle and the right arm (their x and y are not used).
inline std::vector<MarkerPixel> RedPlus(int32_t x, int32_t y, MarkerPixel centre = {0, 0, kMarkerRed},
                                        MarkerPixel arm = {0, 0, kMarkerRed})
{
    return {{x, y, centre.red, centre.green, centre.blue},
            {x - 1, y, kMarkerRed},
            {x + 1, y, arm.red, arm.green, arm.blue},
            {x, y - 1, kMarkerRed},
            {x, y + 1, kMarkerRed}};
}

inline std::vector<MarkerPixel> Join(std::vector<MarkerPixel> a, const std::vector<MarkerPixel>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Small images and the exact text of their crosses file: no interior, a
// plus, a square, solid areas, markers on the border, the red threshold in
// 8 and 16 bits, green or blue of 1, column order.
struct CrossesCase {
    const char* what;
    int32_t w, h;
    std::vector<MarkerPixel> pixels;
    std::string text;
};

inline std::vector<CrossesCase> CrossesCases()
{
    return {
        {"two columns have no interior", 2, 5, RedBlock(0, 0, 2, 5), ""},
        {"two rows have no interior", 5, 2, RedBlock(0, 0, 5, 2), ""},
        {"one pixel", 1, 1, RedBlock(0, 0, 1, 1), ""},
        {"a plus gives its centre", 5, 5, RedPlus(2, 2), "2\t2\r\n"},
        {"a 3 x 3 square gives its centre", 5, 5, RedBlock(1, 1, 3, 3), "2\t2\r\n"},
        {"a solid image, column by column", 5, 4, RedBlock(0, 0, 5, 4),
         "1\t1\r\n1\t2\r\n2\t1\r\n2\t2\r\n3\t1\r\n3\t2\r\n"},
        {"a solid area inside black", 7, 6, RedBlock(1, 1, 5, 4), "2\t2\r\n2\t3\r\n3\t2\r\n3\t3\r\n4\t2\r\n4\t3\r\n"},
        {"column order before row order", 8, 8, Join(RedPlus(5, 2), RedPlus(2, 5)), "2\t5\r\n5\t2\r\n"},
        {"a plus on the top row", 5, 5, {{1, 0, kMarkerRed}, {2, 0, kMarkerRed}, {3, 0, kMarkerRed}, {2, 1, kMarkerRed}}, ""},
        {"a plus on the left column", 5, 5, {{0, 1, kMarkerRed}, {0, 2, kMarkerRed}, {0, 3, kMarkerRed}, {1, 2, kMarkerRed}}, ""},
        {"a plus on the last row", 5, 5, {{1, 4, kMarkerRed}, {2, 4, kMarkerRed}, {3, 4, kMarkerRed}, {2, 3, kMarkerRed}}, ""},
        {"8-bit red 4 counts", 5, 5, RedBlock(1, 1, 3, 3, 4 * 256), "2\t2\r\n"},
        {"8-bit red 3 does not", 5, 5, RedBlock(1, 1, 3, 3, 3 * 256), ""},
        {"red 1001 counts", 5, 5, RedBlock(1, 1, 3, 3, 1001), "2\t2\r\n"},
        {"red 1000 does not", 5, 5, RedBlock(1, 1, 3, 3, 1000), ""},
        {"green 1 in the centre", 5, 5, RedPlus(2, 2, {0, 0, kMarkerRed, 1}), ""},
        {"green 1 on an arm", 5, 5, RedPlus(2, 2, {0, 0, kMarkerRed}, {0, 0, kMarkerRed, 1}), ""},
        {"blue 1 on an arm", 5, 5, RedPlus(2, 2, {0, 0, kMarkerRed}, {0, 0, kMarkerRed, 0, 1}), ""},
        {"numbers of several digits", 120, 13, RedPlus(110, 11), "110\t11\r\n"},
    };
}

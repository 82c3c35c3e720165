#include "app/crosses_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/image_buffer.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

struct Pixel {
    int32_t x, y;
    uint16_t red, green = 0, blue = 0;
};

constexpr uint16_t kRed = 65535;

// A black w x h image with the given pixels set.
void MakeImage(ImageBuffer& image, int32_t w, int32_t h, const std::vector<Pixel>& pixels)
{
    ASSERT_TRUE(image.Create(w, h));
    for (const Pixel& p : pixels) {
        const size_t k = size_t(p.y) * size_t(w) + size_t(p.x);
        image.red[k] = p.red;
        image.green[k] = p.green;
        image.blue[k] = p.blue;
    }
    image.RefreshDib();
}

// Every pixel of the rectangle in one colour.
std::vector<Pixel> Block(int32_t x0, int32_t y0, int32_t w, int32_t h, uint16_t red = kRed)
{
    std::vector<Pixel> pixels;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            pixels.push_back({x, y, red});
    return pixels;
}

// A plus sign with one-pixel arms around (x, y); `centre` and `arm` colour
// the middle and the right arm.
std::vector<Pixel> Plus(int32_t x, int32_t y, Pixel centre = {0, 0, kRed}, Pixel arm = {0, 0, kRed})
{
    return {{x, y, centre.red, centre.green, centre.blue},
            {x - 1, y, kRed},
            {x + 1, y, arm.red, arm.green, arm.blue},
            {x, y - 1, kRed},
            {x, y + 1, kRed}};
}

std::vector<Pixel> Join(std::vector<Pixel> a, const std::vector<Pixel>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CrossesTextTest, ImagesToFileBytes)
{
    const struct {
        const char* what;
        int32_t w, h;
        std::vector<Pixel> pixels;
        std::string text;
    } cases[] = {
        {"two columns have no interior", 2, 5, Block(0, 0, 2, 5), ""},
        {"two rows have no interior", 5, 2, Block(0, 0, 5, 2), ""},
        {"one pixel", 1, 1, Block(0, 0, 1, 1), ""},
        {"a plus gives its centre", 5, 5, Plus(2, 2), "2\t2\r\n"},
        {"a 3 x 3 square gives its centre", 5, 5, Block(1, 1, 3, 3), "2\t2\r\n"},
        {"a solid image, column by column", 5, 4, Block(0, 0, 5, 4),
         "1\t1\r\n1\t2\r\n2\t1\r\n2\t2\r\n3\t1\r\n3\t2\r\n"},
        {"a solid area inside black", 7, 6, Block(1, 1, 5, 4), "2\t2\r\n2\t3\r\n3\t2\r\n3\t3\r\n4\t2\r\n4\t3\r\n"},
        {"column order before row order", 8, 8, Join(Plus(5, 2), Plus(2, 5)), "2\t5\r\n5\t2\r\n"},
        {"a plus on the top row", 5, 5, {{1, 0, kRed}, {2, 0, kRed}, {3, 0, kRed}, {2, 1, kRed}}, ""},
        {"a plus on the left column", 5, 5, {{0, 1, kRed}, {0, 2, kRed}, {0, 3, kRed}, {1, 2, kRed}}, ""},
        {"a plus on the last row", 5, 5, {{1, 4, kRed}, {2, 4, kRed}, {3, 4, kRed}, {2, 3, kRed}}, ""},
        {"8-bit red 4 counts", 5, 5, Block(1, 1, 3, 3, 4 * 256), "2\t2\r\n"},
        {"8-bit red 3 does not", 5, 5, Block(1, 1, 3, 3, 3 * 256), ""},
        {"red 1001 counts", 5, 5, Block(1, 1, 3, 3, 1001), "2\t2\r\n"},
        {"red 1000 does not", 5, 5, Block(1, 1, 3, 3, 1000), ""},
        {"green 1 in the centre", 5, 5, Plus(2, 2, {0, 0, kRed, 1}), ""},
        {"green 1 on an arm", 5, 5, Plus(2, 2, {0, 0, kRed}, {0, 0, kRed, 1}), ""},
        {"blue 1 on an arm", 5, 5, Plus(2, 2, {0, 0, kRed}, {0, 0, kRed, 0, 1}), ""},
        {"numbers of several digits", 120, 13, Plus(110, 11), "110\t11\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageBuffer image;
        MakeImage(image, c.w, c.h, c.pixels);
        EXPECT_EQ(CrossesText(image), c.text);
    }
    EXPECT_EQ(CrossesText(ImageBuffer{}), "");
}

TEST(WriteCrossesFileTest, WritesTheTextIntoTheFolder)
{
    TempDir dir;
    const std::string path = dir.Path(kCrossesFileName);
    ImageBuffer image;
    MakeImage(image, 5, 5, Plus(2, 2));

    WriteWholeFile(path, "old content that is longer than the new\r\n");
    ASSERT_TRUE(WriteCrossesFile(dir.path(), image));
    EXPECT_EQ(ReadWholeFile(path), "2\t2\r\n");
    ASSERT_TRUE(WriteCrossesFile(dir.path(), image)); // a held key writes again
    EXPECT_EQ(ReadWholeFile(path), "2\t2\r\n");

    ASSERT_TRUE(WriteCrossesFile(dir.path(), ImageBuffer{}));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(WriteCrossesFileTest, FailsWhereThereIsNoPlaceForIt)
{
    TempDir dir;
    ImageBuffer image;
    MakeImage(image, 5, 5, Plus(2, 2));
    EXPECT_FALSE(WriteCrossesFile("", image));
    EXPECT_FALSE(WriteCrossesFile(dir.Path("missing"), image));
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path(kCrossesFileName)));
    EXPECT_FALSE(WriteCrossesFile(dir.path(), image));
}

} // namespace

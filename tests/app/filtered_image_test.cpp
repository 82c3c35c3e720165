// An alternative's image and the list's row text, without a window.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/filter_list_view.h"
#include "app/filtered_image.h"
#include "tests/support/images.h"

namespace {

// The scale is not among the arguments and keeps the default of FilterParams.
FilterParams Params(float radius, float intensity, float control, float edge, int32_t iterations)
{
    FilterParams p;
    p.radius = radius;
    p.intensity = intensity;
    p.control = control;
    p.edge = edge;
    p.iterations = iterations;
    return p;
}

// Everything a saved or shown image is made of, byte for byte: the display
// bitmap's filler bytes included.
void ExpectSameImage(const ImageBuffer& got, const ImageBuffer& expected)
{
    // The sizes must agree before the comparisons below, which run over both buffers with the size
    // of one. A failed ASSERT leaves only this function, and the calling test goes on.
    ASSERT_EQ(got.valid, 1);
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    ASSERT_EQ(got.stride, expected.stride);
    EXPECT_EQ(got.kind, expected.kind);
    EXPECT_EQ(got.metadata.exif, expected.metadata.exif);
    EXPECT_EQ(got.metadata.iccProfile, expected.metadata.iccProfile);
    EXPECT_EQ(got.metadata.xmp, expected.metadata.xmp);
    EXPECT_EQ(std::memcmp(&got.dibHeader, &expected.dibHeader, sizeof got.dibHeader), 0);
    EXPECT_TRUE(SamePlanes(got, expected));
    EXPECT_EQ(std::memcmp(got.dibBits, expected.dibBits, size_t(got.stride) * size_t(got.height)), 0);
}

TEST(FilteredImageTest, TheSharpenedOriginalIsTheSameAsACopySharpened)
{
    const struct {
        int32_t w, h, kind;
        bool metadata;
        FilterParams params;
    } cases[] = {
        {1, 1, 1, false, FilterParams{}},
        {3, 2, 2, false, FilterParams{}}, // filler bytes at the end of each display row
        {37, 23, 3, true, Params(7.3f, 1.5f, 0.3f, 0.0f, 3)},
        {150, 90, 1, true, Params(2.4f, 2.4f, 1.0f, 1.0f, 1)},
        {61, 130, 2, false, Params(20.0f, 100.0f, 0.0f, 0.5f, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " radius " << c.params.radius);
        ImageBuffer original;
        FillPattern(original, c.w, c.h, uint32_t(c.w));
        original.kind = c.kind;
        // The explicit length keeps the two zero bytes inside the Exif text; a plain literal would
        // end after four characters.
        if (c.metadata)
            original.metadata = ImageMetadata{"profile", std::string("Exif\0\0MM", 8), "<x:xmpmeta/>"};

        ImageBuffer expected;
        // The reference takes two steps, a full copy and then the sharpening from the original.
        // SharpenFrom has to reach the same bytes, metadata and kind in one call.
        expected.CopyRegion(original, 0, 0, original.width, original.height);
        ASSERT_TRUE(expected.Sharpen(original, c.params));

        FilteredImage entry;
        ASSERT_TRUE(entry.SharpenFrom(original, c.params));
        ExpectSameImage(entry.image, expected);
        EXPECT_EQ(AlternativeLabel(entry.params), AlternativeLabel(c.params));
        // The label shows radius, intensity, control, edge and iterations but not the scale, so
        // the scale is compared separately.
        EXPECT_EQ(entry.params.scale, c.params.scale);
    }
}

TEST(FilteredImageTest, WithoutAnOriginalNothingIsMade)
{
    ImageBuffer empty;
    FilteredImage entry;
    EXPECT_FALSE(entry.SharpenFrom(empty, FilterParams{}));
    EXPECT_EQ(entry.image.valid, 0);
}

TEST(AlternativeLabelTest, RadiusWithTwoDecimalsThenWholePercentagesAndIterations)
{
    // The percentage must not be rounded to float before it is printed. 0.355f lies just below
    // 0.355 and gives 35, 0.805f just above 0.805 and gives 81. As float products they would be
    // exactly 35.5 and 80.5 and go to the even neighbours, 36 and 80.
    const struct {
        FilterParams params;
        const char* label;
    } cases[] = {
        {FilterParams{}, "2.00,200,80,80,1"},
        {Params(0.5f, 0.1f, 0.0f, 1.0f, 10), "0.50,10,0,100,10"},
        {Params(20.0f, 100.0f, 1.0f, 0.0f, 1), "20.00,10000,100,0,1"},
        // The stored float decides: 2.005f lies above 2.005, 0.015f * 100 below
        // 1.5; 0.125f * 100 is 12.5 exactly and goes to the even neighbour.
        {Params(2.005f, 0.125f, 0.025f, 0.015f, 2), "2.01,12,3,1,2"},
        {Params(2.345f, 0.355f, 0.805f, 0.005f, 3), "2.35,35,81,0,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AlternativeLabel(c.params), c.label);
    }
}

} // namespace

/*
 * Checks the text made from an image's markers and the file that carries it. The text is compared
 * case by case, then written into a temporary folder and read back from there. The last test gives
 * the writer places where no file can be made and expects false.
 */
#include "app/crosses_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/image_buffer.h"
#include "tests/support/cross_markers.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(CrossesTextTest, ImagesToFileBytes)
{
    for (const CrossesCase& c : CrossesCases()) {
        SCOPED_TRACE(c.what);
        ImageBuffer image;
        PaintMarkers(image, c.w, c.h, c.pixels);
        EXPECT_EQ(CrossesText(image), c.text);
    }
    EXPECT_EQ(CrossesText(ImageBuffer{}), "");
}

TEST(WriteCrossesFileTest, WritesTheTextIntoTheFolder)
{
    TempDir dir;
    const std::string path = dir.Path(kCrossesFileName);
    ImageBuffer image;
    PaintMarkers(image, 5, 5, RedPlus(2, 2));

    // The old content is longer than the five bytes that replace it, so a write that did not cut
    // the file would leave a tail.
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
    PaintMarkers(image, 5, 5, RedPlus(2, 2));
    EXPECT_FALSE(WriteCrossesFile("", image));
    EXPECT_FALSE(WriteCrossesFile(dir.Path("missing"), image));
    // A folder already bearing the file's name blocks the write although its parent exists.
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path(kCrossesFileName)));
    EXPECT_FALSE(WriteCrossesFile(dir.path(), image));
}

} // namespace

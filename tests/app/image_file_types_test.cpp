// The checks of a chosen save name: its extension and the type it fits.

#include "app/image_file_types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SaveNameTest, TheExtensionIsTheTextAfterTheLastDotOfTheFileName)
{
    // Only the file name is searched, so the dot in "/tmp/a.b/photo" does not count. A name ending
    // in a dot has an extension, an empty one, which differs from having none.
    const struct {
        const char* path;
        bool has;
        const char* extension;
    } cases[] = {
        {"/tmp/photo.jpg", true, "jpg"},
        {"/tmp/two.dots.TIF", true, "TIF"},
        {"/tmp/a.b/photo", false, ""},
        {"/tmp/a.b/", false, ""},
        {"photo", false, ""},
        {"photo.", true, ""},
        {"/tmp/.JPG", true, "JPG"},
        {"relative/dir.d/x.jpeg", true, "jpeg"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The old text shows that the function clears the result even when it returns false.
        std::string extension = "stale";
        EXPECT_EQ(FileNameExtension(c.path, extension), c.has);
        EXPECT_EQ(extension, c.extension);
    }
}

TEST(SaveNameTest, ANameFitsItsTypeByExtensionInAnyCase)
{
    // Type 1 takes only "jpg", types 2 and 3 only "tif", in any case. The whole extension must
    // match, so "jpeg", "tiff", "jpgx" and "jp" are refused, and types 0 and 4 fit no name.
    const struct {
        const char* path;
        int32_t type;
        bool fits;
    } cases[] = {
        {"/tmp/photo.jpeg", 1, false},
        {"/tmp/photo.tiff", 2, false},
        {"/tmp/photo.tiff", 3, false},
        {"/tmp/photo.JPG", 2, false},
        {"/tmp/photo.JPG", 3, false},
        {"/tmp/photo", 1, false},
        {"/tmp/a.jpg/photo", 1, false},
        {"/tmp/photo.", 1, false},
        {"/tmp/photo.TIF", 1, false},
        {"/tmp/photo.Tif", 2, true},
        {"/tmp/photo.Tif", 3, true},
        {"/tmp/two.dots.jpg", 1, true},
        {"/tmp/photo.jPg", 1, true},
        {"/tmp/photo.tif", 0, false},
        {"/tmp/photo.tif", 4, false},
        {"/tmp/photo.jpgx", 1, false},
        {"/tmp/photo.jp", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " as type " + std::to_string(c.type));
        EXPECT_EQ(ExtensionFitsSaveType(c.path, c.type), c.fits);
    }
}

} // namespace

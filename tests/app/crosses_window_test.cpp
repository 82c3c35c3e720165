// F9 in the main window writes the crosses file of the original into the
// start directory; no other key does, and nothing is written while another
// window has the keyboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/crosses_export.h"
#include "app/image_view.h"
#include "platform/virtual_keys.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/cross_markers.h"
#include "tests/support/files.h"
#include "tests/support/images.h"

namespace {

class CrossesWindowTest : public MainWindowTest {
protected:
    std::string CrossesPath() const { return dir.Path(kCrossesFileName); }
    bool Written() const { return std::filesystem::exists(CrossesPath()); }

    void PressF9(bool held = false)
    {
        TestInput::KeyDown(*frame, kVkF9, TestInput::kNoKeys, held);
        ProcessEvents();
    }
};

TEST_F(CrossesWindowTest, F9WritesTheMarkersOfTheOriginalExactly)
{
    for (const CrossesCase& c : CrossesCases()) {
        SCOPED_TRACE(c.what);
        PaintMarkers(frame->original, c.w, c.h, c.pixels);
        PressF9();
        ASSERT_TRUE(Written());
        EXPECT_EQ(ReadWholeFile(CrossesPath()), c.text);
        TestInput::KeyUp(*frame, kVkF9);
    }
    EXPECT_EQ(ui.waitsBegun, 0) << "the export shows no wait cursor";
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(CrossesWindowTest, WithoutAnOriginalTheFileIsCreatedEmpty)
{
    WriteWholeFile(CrossesPath(), "2\t2\r\n");
    PressF9();
    ASSERT_TRUE(Written());
    EXPECT_EQ(std::filesystem::file_size(CrossesPath()), 0u);
}

TEST_F(CrossesWindowTest, AHeldF9WritesAgainAtEveryRepeat)
{
    PaintMarkers(frame->original, 5, 5, RedPlus(2, 2));
    PressF9();
    for (int repeat = 0; repeat < 3; ++repeat) {
        SCOPED_TRACE(repeat);
        ASSERT_TRUE(std::filesystem::remove(CrossesPath()));
        PressF9(true);
        EXPECT_EQ(ReadWholeFile(CrossesPath()), "2\t2\r\n");
    }
    TestInput::KeyUp(*frame, kVkF9);
}

TEST_F(CrossesWindowTest, TheOriginalCountsWhateverTheViewShowsAndWhereverTheCurrentDirectoryIs)
{
    PaintMarkers(frame->original, 8, 8, RedPlus(5, 2));
    auto* alternative = new FilteredImage;
    PaintMarkers(alternative->image, 8, 8, RedPlus(2, 5));
    frame->alternatives.Add(alternative);
    frame->selection = 0;
    TempDir elsewhere;
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0); // a file dialog may move it
    PressF9();
    EXPECT_EQ(ReadWholeFile(CrossesPath()), "5\t2\r\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.Path(kCrossesFileName)));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST_F(CrossesWindowTest, OtherKeysAndKeysThatGoElsewhereWriteNothing)
{
    PaintMarkers(frame->original, 5, 5, RedPlus(2, 2));
    for (uint32_t key : {kVkF1 + 7, kVkF1 + 9, uint32_t('X'), kVkReturn, kVkSpace}) {
        SCOPED_TRACE(key);
        TestInput::KeyDown(*frame, key);
        TestInput::KeyUp(*frame, key);
        ProcessEvents();
        EXPECT_FALSE(Written());
    }
    // Shift and Ctrl held with F9 make no difference: the key alone counts.
    TestInput::KeyDown(*frame, kVkF9, TestInput::kShift | TestInput::kControl);
    ProcessEvents();
    EXPECT_TRUE(Written());
    ASSERT_TRUE(std::filesystem::remove(CrossesPath()));

    // A child that has taken the keyboard gets the key, not the main window.
    TestInput::KeyDown(*frame->imageView, kVkF9);
    ProcessEvents();
    EXPECT_FALSE(Written());
}

} // namespace

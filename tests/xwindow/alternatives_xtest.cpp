// The real program on a real X server: two alternatives with different
// radii added with real clicks, each saved, the first one's row clicked; the
// saved files are the engine's sharpenings with those radii, and the radius
// the row put back is the one written into the settings at the end.

#include "tests/xsession/xsession.h"

#include <X11/keysym.h>

#include <filesystem>

#include "tests/xwindow/dialog_entry.h"
#include "tests/support/files.h"
#include "tests/xwindow/main_window_geometry.h"
#include "tests/xwindow/photo_pixels.h"

using namespace xs;

namespace {

// Row r of the list of versions (0 "Original", then the alternatives).
Point ListRow(const Rect& client, int row)
{
    return client.At(kPanelX + 2 + 40, kPanelY + 141 + 18 * row + 9);
}

class RealAlternativesTest : public XSessionTest {
protected:
    // Opens the dialog with the toolbar button and enters the path.
    bool UseDialog(const Rect& client, int button, const char* title, const std::string& path)
    {
        X().MoveTo(client.At(300, 10)); // off the buttons, so the next one sees the pointer come
        X().Click(ToolButton(client, button));
        const auto dialog = X().WaitForWindow(title);
        return dialog && EnterIntoDialog(X(), *dialog, path);
    }
};

TEST_F(RealAlternativesTest, TwoAlternativesAreAddedSavedAndTheFirstOnesRadiusComesBack)
{
    const TempDir work;
    const std::string photoPath = work.Path("deep.tif");
    RgbImage shown;
    ASSERT_TRUE(photo::MakeDeepTiff(photoPath, 320, 240, shown));

    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    const Rect client = window->geometry;
    ASSERT_TRUE(UseDialog(client, 1, "Select file to open", photoPath)) << run.Stderr();
    // The list shows "Original" on the selection's shadow once the photo is in.
    ASSERT_TRUE(X().WaitForPixel(ListRow(client, 0), {128, 128, 128})) << run.Stderr();

    // The first alternative, at the default radius 2, saved as a 16-bit TIFF.
    X().MoveTo(client.At(300, 10));
    X().Click(AddButton(client));
    ASSERT_TRUE(X().WaitForPixel(ListRow(client, 1), {128, 128, 128})) << "the new row is selected";
    const std::string first = work.Path("first.TIF");
    ASSERT_TRUE(UseDialog(client, 2, "Save file as", first)) << run.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(first); })) << run.Stderr();

    // One Increase of the radius (2.4), then the second alternative.
    X().Click(IncreaseButton(client, 0));
    X().MoveTo(client.At(300, 10));
    X().Click(AddButton(client));
    ASSERT_TRUE(X().WaitForPixel(ListRow(client, 2), {128, 128, 128})) << "the second new row is selected";
    const std::string second = work.Path("second.TIF");
    ASSERT_TRUE(UseDialog(client, 2, "Save file as", second)) << run.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(second); })) << run.Stderr();
    SaveScreen("two-alternatives");

    // The first alternative's row shows it and puts its radius back.
    X().Click(ListRow(client, 1));
    ASSERT_TRUE(X().WaitForPixel(ListRow(client, 1), {128, 128, 128})) << "the clicked row is selected";
    SaveScreen("first-row-clicked");

    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();

    EXPECT_EQ(photo::KindOf(first), 3);
    EXPECT_TRUE(photo::IsSharpenedWithRadius(first, photoPath, 2.0f)) << "the first alternative, radius 2";
    EXPECT_TRUE(photo::IsSharpenedWithRadius(second, photoPath, float(2.0 * 1.2))) << "the second, radius 2.4";
    EXPECT_FALSE(photo::IsSharpenedWithRadius(second, photoPath, 2.0f));
    const std::string settings = ReadWholeFile(work.Path("TessvaleSettings.txt"));
    EXPECT_NE(settings.find("Radius=2.000\n"), std::string::npos) << settings;
}

} // namespace

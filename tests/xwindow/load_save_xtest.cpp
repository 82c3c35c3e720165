// The real program on a real X server, used as a person uses it: Load opens
// Qt's file dialog, the typed path of a 16-bit TIFF loads it into the view,
// a press and a drag show the preview of the crop under the square, Save
// writes it back as a 16-bit TIFF under a typed name, and a save into a
// place that cannot be written says so. JPEGs and an 8-bit TIFF, each read
// its own way, come on the screen as their pixels.

#include "tests/xsession/xsession.h"

#include <X11/keysym.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/xwindow/dialog_entry.h"
#include "tests/xwindow/main_window_geometry.h"
#include "tests/xwindow/photo_pixels.h"

using namespace xs;

namespace {

constexpr int kPhotoWidth = 1000;
constexpr int kPhotoHeight = 700;

// The view at zoom 1, not scrolled, with the 150-pixel square at (rx, ry):
// the image, its pixels on the black outline inverted, on the red outline
// just outside it red kept and green and blue inverted.
RgbImage ExpectedView(const RgbImage& p, int rx, int ry, int width, int height)
{
    RgbImage view(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb c = p.At(x, y);
            const bool inInner = x >= rx && x < rx + 150 && y >= ry && y < ry + 150;
            const bool onInner = inInner && (x == rx || x == rx + 149 || y == ry || y == ry + 149);
            const bool inOuter = x >= rx - 1 && x < rx + 151 && y >= ry - 1 && y < ry + 151;
            if (onInner)
                c = Rgb{uint8_t(~c.r), uint8_t(~c.g), uint8_t(~c.b)};
            else if (inOuter && !inInner)
                c = Rgb{c.r, uint8_t(~c.g), uint8_t(~c.b)};
            view.Set(x, y, c);
        }
    return view;
}

class RealLoadSaveTest : public XSessionTest {
protected:
    // Waits for a dialog with this title, then types into it (dialog_entry.h);
    // false when it does not come or does not go.
    bool TypeIntoDialog(const char* title, const std::string& text)
    {
        const auto dialog = X().WaitForWindow(title);
        if (!dialog)
            return false;
        SaveScreen(std::string("dialog-") + title);
        return EnterIntoDialog(X(), *dialog, text);
    }

    // Waits until the pane shows the preview of the square at (x, y).
    testing::AssertionResult PaneShowsPreviewAt(const Rect& client, const std::string& path, int x, int y)
    {
        RgbImage expectedCrop, expectedSharpened;
        if (!photo::PreviewAt(path, x, y, expectedCrop, expectedSharpened))
            return testing::AssertionFailure() << "the engine could not make the preview";
        const Point top = PreviewCropOrigin(client);
        const Point below = PreviewSharpenedOrigin(client);
        testing::AssertionResult a = X().WaitForCapture(Rect{top.x, top.y, 150, 150},
                                                        [&](const RgbImage& now) { return now == expectedCrop; });
        if (!a)
            return a << " (the crop at " << x << ", " << y << ")";
        testing::AssertionResult b = X().WaitForCapture(
            Rect{below.x, below.y, 150, 150}, [&](const RgbImage& now) { return now == expectedSharpened; });
        if (!b)
            return b << " (its sharpening at " << x << ", " << y << ")";
        return testing::AssertionSuccess();
    }
};

TEST_F(RealLoadSaveTest, LoadPreviewAndSaveWithRealInput)
{
    const TempDir work;
    const std::string photoPath = work.Path("deep.tif");
    RgbImage shown;
    ASSERT_TRUE(photo::MakeDeepTiff(photoPath, kPhotoWidth, kPhotoHeight, shown));

    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    const Rect client = window->geometry;

    // Load: the dialog, the typed path, Enter.
    X().Click(ToolButton(client, 1));
    ASSERT_TRUE(TypeIntoDialog("Select file to open", photoPath)) << run.Stderr();
    const Point view = ImageViewOrigin(client);
    const Rect viewArea{view.x, view.y, kViewShownWidth, kViewShownHeight};
    const RgbImage atLoad = ExpectedView(shown, 0, 0, kViewShownWidth, kViewShownHeight);
    EXPECT_TRUE(X().WaitForCapture(viewArea, [&](const RgbImage& now) { return now == atLoad; }))
        << "the photo's pixels at zoom 1, the square at its corner";
    SaveScreen("loaded");
    EXPECT_TRUE(PaneShowsPreviewAt(client, photoPath, 0, 0));

    // A press centres the square on the pointer's image point; a drag moves it.
    X().MoveTo(client.At(1 + 400, 30 + 300));
    X().ButtonDown(client.At(1 + 400, 30 + 300));
    EXPECT_TRUE(PaneShowsPreviewAt(client, photoPath, 325, 225)) << "after the press";
    for (const Point& p : XClient::Line(client.At(1 + 400, 30 + 300), client.At(1 + 600, 30 + 420), 8))
        X().MoveTo(p);
    EXPECT_TRUE(PaneShowsPreviewAt(client, photoPath, 525, 345)) << "after the drag";
    X().ButtonUp(client.At(1 + 600, 30 + 420));
    const RgbImage afterDrag = ExpectedView(shown, 525, 345, kViewShownWidth, kViewShownHeight);
    EXPECT_TRUE(X().WaitForCapture(viewArea, [&](const RgbImage& now) { return now == afterDrag; }))
        << "the square at its new place and nothing left at the old ones";
    SaveScreen("dragged");

    // Save under a new name, the type preset to the photo's own 16 bits.
    const std::string copyPath = work.Path("copy.TIF");
    X().Click(ToolButton(client, 2));
    ASSERT_TRUE(TypeIntoDialog("Save file as", copyPath)) << run.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(copyPath); })) << run.Stderr();
    EXPECT_EQ(photo::KindOf(copyPath), 3) << "a 16-bit TIFF";
    EXPECT_TRUE(photo::SameSamples(copyPath, photoPath)) << "every sample as the photo's";

    // A place that nothing can be written into: a folder that does not
    // exist. (Not somewhere in /proc: the dialog's completion lists the
    // folder typed, and on a loaded machine listing /proc keeps the program
    // busy for longer than the test waits. The pointer goes off the button
    // and back: the bar learns that it is over the button again from a move.)
    const std::string nowhere = work.Path("no-such-folder/nowhere.TIF");
    X().MoveTo(client.At(300, 10));
    X().Click(ToolButton(client, 2));
    ASSERT_TRUE(TypeIntoDialog("Save file as", nowhere)) << run.Stderr();
    const auto box = X().WaitForWindow("Error");
    ASSERT_TRUE(box) << "the failed save is reported";
    SaveScreen("save-failed");
    ASSERT_TRUE(X().Focus(box->id));
    X().PressKey(XK_Return);
    EXPECT_TRUE(X().WaitForWindowGone(box->id));
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();
}

// A JPEG keeps the rows the image library decoded as the picture the view
// draws, an 8-bit TIFF read by the program's own reader gets them from its
// samples: either way the view and the pane show the file's pixels. The
// widths leave 1, 2 and 3 filler bytes at the end of each row.
TEST_F(RealLoadSaveTest, EachKindOfFileComesOnTheScreenAsItsPixels)
{
    const TempDir work;
    const struct {
        const char* name;
        photo::LibraryFile type;
        int width;
    } files[] = {
        {"baseline.jpg", photo::LibraryFile::BaselineJpeg, kPhotoWidth + 1},
        {"progressive.JPG", photo::LibraryFile::ProgressiveJpeg, kPhotoWidth + 2},
        {"eight.tif", photo::LibraryFile::EightBitTiff, kPhotoWidth + 3},
    };
    std::vector<RgbImage> shown(std::size(files));
    for (size_t i = 0; i < std::size(files); ++i)
        ASSERT_TRUE(photo::MakeLibraryFile(work.Path(files[i].name), files[i].width, kPhotoHeight, files[i].type,
                                           shown[i]))
            << files[i].name;

    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    const Rect client = window->geometry;
    const Point view = ImageViewOrigin(client);
    const Rect viewArea{view.x, view.y, kViewShownWidth, kViewShownHeight};

    for (size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].name);
        const std::string path = work.Path(files[i].name);
        // Off the button and back: the bar learns from a move that the
        // pointer is over the button again after the dialog.
        X().MoveTo(client.At(300, 10));
        X().Click(ToolButton(client, 1));
        ASSERT_TRUE(TypeIntoDialog("Select file to open", path)) << run.Stderr();
        const RgbImage expected = ExpectedView(shown[i], 0, 0, kViewShownWidth, kViewShownHeight);
        EXPECT_TRUE(X().WaitForCapture(viewArea, [&](const RgbImage& now) { return now == expected; }))
            << "the file's pixels at zoom 1, the square at its corner";
        SaveScreen(std::string("loaded-") + files[i].name);
        EXPECT_TRUE(PaneShowsPreviewAt(client, path, 0, 0));
    }

    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();
}

} // namespace

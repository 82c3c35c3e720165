// The real program on a real X server: started without arguments it opens
// its main window, the Increase buttons answer real clicks, and the window
// manager's close request ends it with its settings written.

#include "tests/xsession/xsession.h"

#include <X11/keysym.h>


#include "tests/support/files.h"
#include "tests/xwindow/main_window_geometry.h"

using namespace xs;

namespace {

class RealMainWindowTest : public XSessionTest {};

TEST_F(RealMainWindowTest, ClicksInPlaceStepTheRadiusAndClosingWritesTheSettings)
{
    const TempDir work;
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    EXPECT_EQ(window->geometry.width, kClientWidth);
    EXPECT_EQ(window->geometry.height, kClientHeight);
    // The panel's face, left of the labels.
    EXPECT_TRUE(X().WaitForPixel(window->geometry.At(kPanelX + 3, kPanelY + 15), {192, 192, 192}));

    const Rect value = ValueArea(window->geometry, 0);
    const RgbImage before = X().Capture(value);
    const Point increase = IncreaseButton(window->geometry, 0);
    X().Click(increase);
    EXPECT_TRUE(X().WaitForCapture(value, [&](const RgbImage& now) { return !(now == before); }))
        << "the panel shows the new radius";
    const RgbImage afterOne = X().Capture(value);
    X().Click(increase); // the pointer has not moved
    EXPECT_TRUE(X().WaitForCapture(value, [&](const RgbImage& now) { return !(now == afterOne); }))
        << "a second click in place counts too";
    SaveScreen("after-two-steps");

    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();
    const std::string settings = ReadWholeFile(work.Path("TessvaleSettings.txt"));
    EXPECT_NE(settings.find("Radius=2.880\n"), std::string::npos) << settings;
    EXPECT_EQ(settings, "Radius=2.880\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=1\n");
}

TEST_F(RealMainWindowTest, TheSettingsComeBackOnTheNextStart)
{
    const TempDir work;
    WriteWholeFile(work.Path("TessvaleSettings.txt"), "Radius=5.5\nIterations=4\n");
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    X().Click(IncreaseButton(window->geometry, 4)); // iterations 4 -> 5
    const Rect value = ValueArea(window->geometry, 4);
    const RgbImage before = X().Capture(value);
    X().Click(IncreaseButton(window->geometry, 4)); // 5 -> 6
    EXPECT_TRUE(X().WaitForCapture(value, [&](const RgbImage& now) { return !(now == before); }));
    ASSERT_TRUE(X().Close(window->id));
    EXPECT_TRUE(run.Finish().ExitedWith(0)) << run.Stderr();
    EXPECT_EQ(ReadWholeFile(work.Path("TessvaleSettings.txt")),
              "Radius=5.500\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=6\n");
}

} // namespace

namespace {

// A toolbar button's dialog is closed with the pointer elsewhere: no tip of
// the button comes up afterwards, and the button is not drawn as if the
// pointer were on it (the platform asks where the pointer went meanwhile).
TEST_F(RealMainWindowTest, AfterItsDialogClosesAButtonShowsNoTipForAPointerThatLeft)
{
    const TempDir work;
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    const Rect client = window->geometry;
    const Point load = ToolButton(client, 1);
    const Rect button{load.x - 15, load.y - 13, 30, 26};
    X().MoveTo(client.At(400, 300));
    ASSERT_TRUE(X().WaitForPixel(client.At(kPanelX + 3, kPanelY + 15), {192, 192, 192}));
    const RgbImage normal = X().Capture(button);

    X().Click(load);
    const auto dialog = X().WaitForWindow("Select file to open");
    ASSERT_TRUE(dialog) << run.Stderr();
    X().MoveTo(dialog->geometry.Centre());
    ASSERT_TRUE(X().Focus(dialog->id));
    X().PressKey(XK_Escape);
    ASSERT_TRUE(X().WaitForWindowGone(dialog->id));

    // The tip would come a second after the bar took the pointer for its own.
    const bool tip = WaitUntil(
        [&] {
            for (const TopWindow& w : X().TopLevelWindows())
                if (w.overrideRedirect && w.geometry.height < 40)
                    return true;
            return false;
        },
        std::chrono::milliseconds(2000));
    EXPECT_FALSE(tip) << "a tip came up for a pointer that is over the dialog's old place";
    EXPECT_TRUE(X().Capture(button) == normal) << "the button is drawn as if the pointer were on it";
    SaveScreen("after-dialog");
    ASSERT_TRUE(X().Close(window->id));
    EXPECT_TRUE(run.Finish().ExitedWith(0)) << run.Stderr();
}

} // namespace

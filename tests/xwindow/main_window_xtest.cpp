// The real program on a real X server: started without arguments it opens
// its main window, the Increase buttons answer real clicks, and the window
// manager's close request ends it with its settings written.

#include "tests/xsession/xsession.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/xwindow/main_window_geometry.h"

using namespace xs;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    const std::string settings = ReadFile(work.Path("TessvaleSettings.txt"));
    EXPECT_NE(settings.find("Radius=2.880\n"), std::string::npos) << settings;
    EXPECT_EQ(settings, "Radius=2.880\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=1\n");
}

TEST_F(RealMainWindowTest, TheSettingsComeBackOnTheNextStart)
{
    const TempDir work;
    {
        std::ofstream out(work.Path("TessvaleSettings.txt"));
        out << "Radius=5.5\nIterations=4\n";
    }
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
    EXPECT_EQ(ReadFile(work.Path("TessvaleSettings.txt")),
              "Radius=5.500\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=6\n");
}

} // namespace

// The main window: its frame and children in their places, the parameter
// panel, stepping by clicks, zoom, enabled states, and the settings file read
// at start and written at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/command_ids.h"
#include "app/filter_list_view.h"
#include "app/image_view.h"
#include "app/main_layout.h"
#include "app/parameter_steps.h"
#include "app/preview_pane.h"
#include "app/settings_file.h"
#include "platform/device_context.h"
#include "platform/system_colours.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/files.h"

namespace {

// Where a child window stands in the frame's client area.
PaneBox PlaceOf(Window& child)
{
    // GetWindowRect answers in screen coordinates, so the parent's client origin is taken off to
    // get numbers comparable with the boxes of MainLayout.
    const Rect r = child.GetWindowRect();
    const Point origin = child.GetParent()->ClientToScreen(Point{0, 0});
    return PaneBox{r.left - origin.x, r.top - origin.y, r.Width(), r.Height()};
}

// Guards a comparison of pictures against having no text in them: two blank areas would be equal
// and prove nothing.
bool HasInk(const std::vector<ColorRef>& pixels)
{
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    return std::any_of(pixels.begin(), pixels.end(), [&](ColorRef c) { return c != face; });
}

TEST_F(MainWindowTest, TheWindowHasItsTitleSizeAndChildrenInTheirPlaces)
{
    EXPECT_EQ(frame->GetWindowText(), "Tessvale 1.1 - by Kelvor");
    EXPECT_EQ(frame->GetClientRect(), (Rect{0, 0, 922, 623}));
    int w = 0, h = 0;
    // The expected boxes come from the frame's own inner size, so this checks that the frame
    // applies the layout; panelX is pinned as a number too, 921 - 153 = 768.
    frame->GetInnerSize(w, h);
    const MainLayout layout = ComputeMainLayout(w, h);
    EXPECT_EQ(frame->panelX, 768);
    const struct {
        const char* name;
        Window* child;
        PaneBox expected;
    } children[] = {
        {"toolbar", frame->toolBar, layout.toolBar},        {"parameters", frame->paramBar, layout.paramBar},
        {"image view", frame->imageView, layout.imageView}, {"edit bar", frame->editBar, layout.editBar},
        {"preview", frame->previewPane, layout.previewPane}, {"list", frame->filterList, layout.filterList},
    };
    for (const auto& c : children) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.child, nullptr);
        EXPECT_EQ(PlaceOf(*c.child), c.expected);
        EXPECT_TRUE(c.child->IsWindowVisible());
    }
}

TEST_F(MainWindowTest, ResizingLaysTheChildrenOutAgainForEverySize)
{
    const struct {
        int width, height;
    } sizes[] = {{930, 650}, {600, 400}, {400, 300}, {200, 100}, {1400, 1000}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        frame->SetWindowPos(ZOrder::Top, 20, 20, s.width, s.height, kSwpNoZOrder);
        ProcessEvents();
        int w = 0, h = 0;
        frame->GetInnerSize(w, h);
        const MainLayout layout = ComputeMainLayout(w, h);
        EXPECT_EQ(frame->panelX, layout.panelX);
        EXPECT_EQ(PlaceOf(*frame->imageView), layout.imageView);
        EXPECT_EQ(PlaceOf(*frame->paramBar), layout.paramBar);
        // The frame takes 8 x 27 around its client area (930 x 650 gives 922 x 623), so 600 x 400
        // gives an inner 591 x 353 and a list height of 353 - 474 = -121, which must be placed as
        // 0.
        const PaneBox list = layout.filterList;
        const PaneBox placed = PlaceOf(*frame->filterList);
        EXPECT_EQ(placed.x, list.x);
        EXPECT_EQ(placed.width, std::max(list.width, 0));
        EXPECT_EQ(placed.height, std::max(list.height, 0)) << "a list without room is empty, not negative";
    }
}

TEST_F(MainWindowTest, OnlyLoadPasteBatchAndTheParameterButtonsWorkWithoutAnImage)
{
    // Buttons are counted from 1 and this table from 0, hence i - 1 below. The table serves again
    // at the end, where switching the commands off must bring back exactly this state.
    const int toolEnabled[] = {1, 0, 1, 0, 0, 0, 1};
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame->toolBar->GetButton(i)->enabled, toolEnabled[i - 1]);
    }
    EXPECT_EQ(frame->toolBar->GetButton(8), nullptr);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(frame->paramBar->GetButton(i)->enabled, 1);
    EXPECT_EQ(frame->editBar->GetButton(1)->enabled, 0);
    EXPECT_EQ(frame->editBar->GetButton(2)->enabled, 0);
    EXPECT_EQ(frame->editBar->GetButton(1)->alwaysRaised, 1);

    frame->EnableImageCommands(true);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(frame->toolBar->GetButton(i)->enabled, 1);
    EXPECT_EQ(frame->editBar->GetButton(2)->enabled, 1);
    frame->EnableImageCommands(false);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(frame->toolBar->GetButton(i)->enabled, toolEnabled[i - 1]);
}

TEST_F(MainWindowTest, EachClickOnAStepButtonStepsItsParameterAndThePanelShowsIt)
{
    const struct {
        int row;
        bool increase;
        int clicks;
        const char* shown;
    } cases[] = {
        {0, true, 2, "2.88 px"}, {0, false, 1, "2.40 px"}, {1, true, 1, "240%"},
        {2, false, 1, "60%"},    {3, true, 3, "100%"},     {4, true, 2, "3x"},
        {4, false, 5, "1x"},
    };
    int w = 0, h = 0;
    frame->GetInnerSize(w, h);
    const MainLayout layout = ComputeMainLayout(w, h);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ParameterLabel(c.row)) + " " + c.shown);
        // Each row owns two neighbouring buttons, decrease then increase: row 0 has 1 and 2, row 4
        // has 9 and 10.
        const int index = 2 * c.row + (c.increase ? 2 : 1);
        // The counter runs on through all cases, so its growth is compared. Clicks that change
        // nothing count too: the last case reaches 1x after two clicks and still expects five
        // waits.
        const int waitsBefore = ui.waitsBegun;
        for (int i = 0; i < c.clicks; ++i)
            ClickButton(frame->paramBar, index);
        EXPECT_EQ(ParameterValueText(frame->params, c.row), c.shown);
        EXPECT_EQ(ui.waitsBegun - waitsBefore, c.clicks) << "each step sharpens under the wait cursor";
        const Rect box = ValueRect(layout, c.row, frame->valueLeft);
        // Compared with a lone rendering, so pixels left over from the previous value inside the
        // box fail the test just as a wrong text does.
        EXPECT_EQ(Area(frame->ClientSurface(), box), ValueAlone(c.shown, box, ValueAnchor(layout, c.row)));
    }
}

TEST_F(MainWindowTest, ZoomStepsStopAtTheirLimitsAndOtherIdsDoNothing)
{
    frame->OnCommand(command::kZoomIn);
    EXPECT_EQ(frame->zoom, 1.0);
    // Each step out multiplies by 2/3; six of them give 64/729, about 0.0878, and the seventh is
    // refused. On the way back rounding leaves the zoom a hair under 1.0, and the seventh step in
    // is refused as well. The exact comparison ties the test to the order of the floating-point
    // operations.
    for (int i = 0; i < 7; ++i)
        frame->OnCommand(command::kZoomOut);
    EXPECT_EQ(frame->zoom, 0.08779149519890259);
    for (int i = 0; i < 7; ++i)
        frame->OnCommand(command::kZoomIn);
    EXPECT_EQ(frame->zoom, 0.9999999999999996);

    const FilterParams before = frame->params;
    for (uint32_t id : {105u, 1106u, 1200u, 1206u, 0u, 9001u})
        frame->OnCommand(id);
    EXPECT_EQ(frame->params.radius, before.radius);
    EXPECT_EQ(frame->params.iterations, before.iterations);
    EXPECT_EQ(frame->zoom, 0.9999999999999996);
}

// The panel's widest values (settings allow a radius of 20 and an intensity
// of 100) are shown whole: nothing of them is cut off on the left.
TEST_F(MainWindowTest, TheWidestValuesAreNotClipped)
{
    // This goes round the step buttons, so the window has to be told to paint; UpdateWindow does
    // so at once, before the pixels are read.
    frame->params = LargestSettings();
    frame->Invalidate(false);
    frame->UpdateWindow();
    int w = 0, h = 0;
    frame->GetInnerSize(w, h);
    const MainLayout layout = ComputeMainLayout(w, h);
    for (int row = 0; row < command::kParameterRows; ++row) {
        const std::string text = ParameterValueText(frame->params, row);
        SCOPED_TRACE(text);
        const Point anchor = ValueAnchor(layout, row);
        // The whole width of the text and a little more, short of the label.
        Surface scratch(1, 1);
        DeviceContext measure(&scratch);
        measure.SelectFont(*FontById(1));
        const int32_t width = measure.GetTextExtent(text).cx;
        // Measured from the text and not taken from ValueRect: inside its own box a clipped value
        // would still match, and the missing part would go unnoticed.
        const Rect wide{anchor.x - width - 3, anchor.y, anchor.x, anchor.y + 15};
        const std::vector<ColorRef> alone = ValueAlone(text, wide, anchor);
        ASSERT_TRUE(HasInk(alone));
        EXPECT_EQ(Area(frame->ClientSurface(), wide), alone);
    }
}

// SetUp calls BeforeFrame after changing into the temporary directory and before making the frame,
// so the file is there when the settings are read. The lower-case key must be accepted like the
// others, and Control=2 lies above its limit of 1.
class SettingsAtStartTest : public MainWindowTest {
protected:
    void BeforeFrame() override
    {
        WriteWholeFile(dir.Path(kSettingsFileName), "Radius=15\nintensity=50\nEdge=0.25\nControl=2\nIterations=3\n");
    }
};

TEST_F(SettingsAtStartTest, TheSettingsAreReadAtStartAndWrittenIntoTheStartDirectoryAtTheEnd)
{
    EXPECT_EQ(frame->params.radius, 15.0f);
    EXPECT_EQ(frame->params.intensity, 50.0f);
    EXPECT_EQ(frame->params.edge, 0.25f);
    EXPECT_EQ(frame->params.control, 1.0f) << "clamped";
    EXPECT_EQ(frame->params.iterations, 3);
    EXPECT_EQ(ParameterValueText(frame->params, 0), "15.00 px") << "shown unchanged";
    // The file may set 15, but a step may not end above 10, so this increase brings the value
    // down.
    ClickButton(frame->paramBar, 2); // Increase radius: the step's own cap
    EXPECT_EQ(frame->params.radius, 10.0f);

    // The start directory counts, wherever the current directory has gone.
    TempDir elsewhere;
    // Must come before Close, because the settings are written while the frame is destroyed. Close
    // also nulls the frame pointer, so the second Close in TearDown returns at once.
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    Close();
    EXPECT_EQ(ReadWholeFile(dir.Path(kSettingsFileName)),
              "Radius=10.000\nIntensity=50.000\nEdge=0.250\nControl=1.000\nIterations=3\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.Path(kSettingsFileName)));
}

TEST_F(MainWindowTest, WithoutASettingsFileTheDefaultsAreUsedAndWritten)
{
    EXPECT_EQ(frame->params.radius, 2.0f);
    EXPECT_EQ(frame->params.intensity, 2.0f);
    Close();
    // The file is written by Close, so it can be read only now; it also shows the three defaults
    // not checked above.
    EXPECT_EQ(ReadWholeFile(dir.Path(kSettingsFileName)),
              "Radius=2.000\nIntensity=2.000\nEdge=0.800\nControl=0.800\nIterations=1\n");
}

} // namespace

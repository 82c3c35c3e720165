// Alternatives in the main window: Add and Delete from the edit bar, the
// list of versions with its rows, clicks and scrolling, and an Add that runs
// out of memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/filter_list_view.h"
#include "app/image_view.h"
#include "app/main_layout.h"
#include "app/parameter_steps.h"
#include "engine/scratch_buffer.h"
#include "platform/device_context.h"
#include "platform/system_colours.h"
#include "platform/window_metrics.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/images.h"

namespace {

// Drives the main window with simulated clicks and compares its state and its pixels with
// expectations built here. A test usually puts an original in the frame, presses the bars'
// buttons, lets the pending paints run and then looks at the surfaces. Message boxes have to be
// announced to ui before the click that opens them. Two countings run side by side: the list's row
// 0 is Original and row k + 1 is alternative k, while the selection is -1 for Original and k for
// alternative k.
constexpr int kRowHeight = 18;

// The edit bar's buttons.
constexpr int kAddButton = 1;
constexpr int kDeleteButton = 2;

// The parameter bar's Increase buttons of radius and intensity.
constexpr int kIncreaseRadius = 2;
constexpr int kIncreaseIntensity = 4;

constexpr const char* kQuestion = "Do you want to delete the current filtered image?";
// The step table is matched against this pointer, not its characters, so a step that expects the
// refusal must name this constant.
constexpr const char* kRefusal = "You can't delete the original image";
constexpr const char* kNoMemory = "Not enough memory to add the filtered image";
constexpr unsigned kQuestionStyle = MessageStyle::YesNo | MessageStyle::IconQuestion;

// The whole list as it must look: the rows from `firstRow` on, each its
// text at (3, 2) in the list's font on the button face, or on the shadow
// colour for the selected one, and the button face below the last row.
std::vector<ColorRef> ListAsExpected(int width, int height, int firstRow, const std::vector<std::string>& rows,
                                     int selection)
{
    const ColorRef face = GetSystemColour(SystemColour::ButtonFace);
    // Starts in the button face, which is what stays below the last row.
    Surface s(width, height, face);
    DeviceContext dc(&s);
    dc.SelectFont(*FontById(1));
    // k counts the content's rows, so the loop runs once more than there are alternatives. A
    // selection of -1 matches k = 0, Original; a selection of 1 matches k = 2.
    for (int k = 0; k <= int(rows.size()); ++k) {
        // With firstRow 1, Original gets top -18 and falls off the surface, and the first
        // alternative lands at 0.
        const int top = (k - firstRow) * kRowHeight;
        const Rect row{0, top, width, top + kRowHeight};
        dc.SetBkColor(k - 1 == selection ? GetSystemColour(SystemColour::ButtonShadow) : face);
        // Opaque text fills the row's rectangle with the background colour, so the row needs no
        // fill of its own.
        dc.ExtTextOut(3, top + 2, kTextOpaque | kTextClipped, &row, k == 0 ? "Original" : rows[size_t(k - 1)]);
    }
    return Area(s, Rect{0, 0, width, height});
}

// Adds to the main window fixture the steps these tests share. The clicks go through the list's
// own input path, and the coordinates count from what is in sight, not from the top of the
// content.
class AlternativesTest : public MainWindowTest {
protected:
    // A small original in the frame, as a load leaves it.
    void PutOriginal(int32_t w = 40, int32_t h = 30)
    {
        // The pixels must be in place before the frame is told of a new original.
        FillPattern(frame->original, w, h, 5);
        frame->OnNewOriginal();
        // The pointer may still stand where an earlier test's window had a
        // button; a bar learns of it only from a move.
        TestInput::Move(*frame, Point{2, 2});
        ProcessEvents();
    }

    // Makes the list `height` pixels high, by the frame's height.
    void SetListHeight(int height)
    {
        // Relies on the list growing pixel for pixel with the frame: a list of 400 that should be
        // 60 makes the frame 340 lower. The last line checks that it did; a failure there leaves
        // only this helper, not the test.
        const Rect outer = frame->GetWindowRect();
        const int now = frame->filterList->GetWindowRect().Height();
        frame->SetWindowPos(ZOrder::Top, outer.left, outer.top, outer.Width(), outer.Height() + height - now,
                            kSwpNoZOrder);
        ProcessEvents();
        ASSERT_EQ(frame->filterList->GetWindowRect().Height(), height);
    }

    // A click in the list's row at `paneRow` counted from the pane's top
    // (in the part of it that is in sight).
    void ClickListRow(int paneRow, TestInput::Button button = TestInput::Button::Left,
                      uint32_t keys = TestInput::kNoKeys)
    {
        // Aims at the row's middle but stays inside the client area. In one 60 pixels high, pane
        // row 3 has its middle at 63, so the click goes to 59, still within that row's visible
        // part.
        const int y = std::min(paneRow * kRowHeight + kRowHeight / 2, frame->filterList->GetClientRect().bottom - 1);
        TestInput::Click(*frame->filterList, button, Point{40, y}, keys);
    }

    // A click on the list's own scroll bar, on its arrow at the bottom or top.
    void ClickScrollArrow(bool down)
    {
        // The bar lies to the right of the client area, so x goes past client.right by half the
        // bar's width. Four pixels from either end is on the arrow.
        const Rect client = frame->filterList->GetClientRect();
        const Point at{client.right + kScrollBarWidth / 2, down ? client.bottom - 4 : 4};
        TestInput::Click(*frame->filterList, TestInput::Button::Left, at);
    }

    // The labels in list order, without Original, which has no parameters of its own.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (int32_t i = 0; i < frame->alternatives.count; ++i)
            labels.push_back(AlternativeLabel(frame->alternatives.Get(i)->params));
        return labels;
    }

    // A null rectangle asks only whether an update is pending and leaves it pending.
    bool Invalid(const Window& window) const { return window.GetUpdateRect(nullptr); }

    // The list and the panel on the screen surfaces.
    void ExpectDrawn()
    {
        // Takes firstRow, the selection and the parameters from the frame, so it proves that the
        // drawing agrees with the state, not that the state is right; the tests check that
        // separately. Call it after ProcessEvents, when the posted paints have run.
        const Rect client = frame->filterList->GetClientRect();
        EXPECT_EQ(Area(frame->filterList->ClientSurface(), client),
                  ListAsExpected(client.right, client.bottom, frame->filterList->firstRow, Labels(),
                                 frame->selection))
            << "the list's rows";
        int w = 0, h = 0;
        frame->GetInnerSize(w, h);
        const MainLayout layout = ComputeMainLayout(w, h);
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(ParameterLabel(row));
            const Rect box = ValueRect(layout, row, frame->valueLeft);
            EXPECT_EQ(Area(frame->ClientSurface(), box),
                      ValueAlone(ParameterValueText(frame->params, row), box, ValueAnchor(layout, row)));
        }
    }
};

// Parameters as the list labels them.
const std::string A = "2.00,200,80,80,1"; // the defaults
const std::string B = "2.40,200,80,80,1"; // radius stepped up
const std::string C = "2.40,240,80,80,1"; // and intensity

// One long walk: a step starts from what the one before it left, so inserting or moving a step
// changes the expectations after it.
TEST_F(AlternativesTest, AddClickAndDeleteThroughTheWindow)
{
    PutOriginal();
    // Three rows and a part: a list that has to scroll with three alternatives.
    SetListHeight(3 * kRowHeight + 6);

    enum class Do { Add, IncreaseRadius, IncreaseIntensity, Click, RightClick, ShiftClick, Delete, Down, Up };
    const struct {
        const char* what;
        Do action;
        // Clicks add the scroll position. With firstRow 1, pane row 2 is content row 3, the third
        // alternative; pane row 3 is content row 4, past the last, and changes nothing.
        int at;           // Click: the pane's row; Delete: the answer to the question
        const char* text; // the message the step shows, if any
        // The state after the step. A deletion selects the alternative that moves into the gap, or
        // the one before it when the last goes: deleting the middle of {B, C, A} keeps 1, now A;
        // deleting that gives 0, and deleting B gives -1.
        int selection;
        std::vector<std::string> rows;
        // The frame's parameters follow a click on an alternative but not one on Original, and a
        // deletion leaves them alone. So after A is deleted they still read A, and the next Add
        // puts A at the end.
        std::string params;
        // Shrinks with the list: scrolled to content row 2 of {B, A}, a deletion leaves rows 0 and
        // 1 and firstRow becomes 1.
        int firstRow;
    } steps[] = {
        {"add with the defaults", Do::Add, 0, nullptr, 0, {A}, A, 0},
        {"step the radius", Do::IncreaseRadius, 0, nullptr, 0, {A}, B, 0},
        {"add again", Do::Add, 0, nullptr, 1, {A, B}, B, 0},
        {"step the intensity", Do::IncreaseIntensity, 0, nullptr, 1, {A, B}, C, 0},
        {"add a third", Do::Add, 0, nullptr, 2, {A, B, C}, C, 0},
        {"click Original", Do::Click, 0, nullptr, -1, {A, B, C}, C, 0},
        {"click the first alternative", Do::Click, 1, nullptr, 0, {A, B, C}, A, 0},
        {"click the selected row", Do::Click, 1, nullptr, 0, {A, B, C}, A, 0},
        {"scroll down a row", Do::Down, 0, nullptr, 0, {A, B, C}, A, 1},
        {"click below the last row", Do::Click, 3, nullptr, 0, {A, B, C}, A, 1},
        {"right-click the third, scrolled", Do::RightClick, 2, nullptr, 2, {A, B, C}, C, 1},
        {"shift-click the second, scrolled", Do::ShiftClick, 1, nullptr, 1, {A, B, C}, B, 1},
        {"scroll back up", Do::Up, 0, nullptr, 1, {A, B, C}, B, 0},
        {"delete answered No", Do::Delete, MessageAnswer::No, kQuestion, 1, {A, B, C}, B, 0},
        {"click the first again", Do::Click, 1, nullptr, 0, {A, B, C}, A, 0},
        {"delete the first of three", Do::Delete, MessageAnswer::Yes, kQuestion, 0, {B, C}, A, 0},
        {"add with the first's values", Do::Add, 0, nullptr, 2, {B, C, A}, A, 0},
        {"click the middle", Do::Click, 2, nullptr, 1, {B, C, A}, C, 0},
        {"delete the middle", Do::Delete, MessageAnswer::Yes, kQuestion, 1, {B, A}, C, 0},
        {"scroll down", Do::Down, 0, nullptr, 1, {B, A}, C, 1},
        {"scroll to the end", Do::Down, 0, nullptr, 1, {B, A}, C, 2},
        {"delete the last, scrolled to it", Do::Delete, MessageAnswer::Yes, kQuestion, 0, {B}, C, 1},
        {"delete the only one", Do::Delete, MessageAnswer::Yes, kQuestion, -1, {}, C, 0},
        {"delete with Original shown", Do::Delete, 0, kRefusal, -1, {}, C, 0},
        {"click where no row is", Do::Click, 1, nullptr, -1, {}, C, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Announced before the action, since the box opens and is answered within the click.
        if (s.text)
            ui.ExpectMessage(s.text == kRefusal ? "Error" : "Confirmation", s.text,
                             s.text == kRefusal ? MessageStyle::IconWarning : kQuestionStyle,
                             s.text == kRefusal ? MessageAnswer::Ok : s.at);
        const int waitsBefore = ui.waitsBegun;
        ImageBuffer previewBefore;
        // A copy of its own, taken before the action, to compare with afterwards.
        previewBefore.CopyRegion(frame->previewSharpened, 0, 0, 150, 150);
        switch (s.action) {
        case Do::Add: ClickButton(frame->editBar, kAddButton); break;
        case Do::IncreaseRadius: ClickButton(frame->paramBar, kIncreaseRadius); break;
        case Do::IncreaseIntensity: ClickButton(frame->paramBar, kIncreaseIntensity); break;
        case Do::Click: ClickListRow(s.at); break;
        case Do::RightClick: ClickListRow(s.at, TestInput::Button::Right); break;
        case Do::ShiftClick: ClickListRow(s.at, TestInput::Button::Left, TestInput::kShift); break;
        case Do::Delete: ClickButton(frame->editBar, kDeleteButton); break;
        case Do::Down: ClickScrollArrow(true); break;
        case Do::Up: ClickScrollArrow(false); break;
        }

        EXPECT_EQ(frame->selection, s.selection);
        EXPECT_EQ(Labels(), s.rows);
        EXPECT_EQ(AlternativeLabel(frame->params), s.params);
        EXPECT_EQ(frame->params.scale, 1.0f);
        EXPECT_EQ(frame->filterList->firstRow, s.firstRow);
        // Compares addresses: the frame must show the stored image itself, not an equal copy.
        EXPECT_EQ(&frame->ShownImage(),
                  s.selection < 0 ? &frame->original : &frame->alternatives.Get(s.selection)->image);
        if (s.action == Do::Click || s.action == Do::RightClick || s.action == Do::ShiftClick) {
            EXPECT_EQ(ui.waitsBegun, waitsBefore) << "a click does not sharpen";
            EXPECT_TRUE(SamePlanes(frame->previewSharpened, previewBefore)) << "the preview keeps its sharpening";
        }
        if (s.action == Do::Add) {
            EXPECT_EQ(ui.waitsBegun, waitsBefore + 1) << "the sharpening runs under the wait cursor";
        }
        // Paints are posted, so the pixels are compared only after the events have run.
        ProcessEvents();
        ExpectDrawn();
    }
    EXPECT_TRUE(ui.boxesDuringWait.empty());
}

// Whatever changes the shown version tells the image view; a click that
// changes nothing repaints nothing. The handlers are called directly here:
// input would paint before the test could look.
TEST_F(AlternativesTest, TheImageViewIsRepaintedWhenTheShownVersionChangesAndOnlyThen)
{
    // Two Adds with the same parameters give two rows and select the second, so pane row 2 is the
    // selected one when the cases begin.
    PutOriginal();
    ClickButton(frame->editBar, kAddButton);
    ClickButton(frame->editBar, kAddButton);
    ProcessEvents();
    // A y coordinate three pixels into the row, right as long as the list is not scrolled.
    const auto row = [](int paneRow) { return paneRow * kRowHeight + 3; };
    // Meant for the deletion further down; the cases run in order, and that is the one that asks.
    ui.ExpectMessage("Confirmation", kQuestion, kQuestionStyle, MessageAnswer::Yes);
    const struct {
        const char* what;
        std::function<void()> action;
        bool repainted;
    } cases[] = {
        {"click the selected row", [&] { frame->filterList->OnMouseDown(1, 5, row(2)); }, false},
        {"click below the last row", [&] { frame->filterList->OnMouseDown(11, 5, row(3)); }, false},
        {"click Original", [&] { frame->filterList->OnMouseDown(2, 5, row(0)); }, true},
        {"click Original again", [&] { frame->filterList->OnMouseDown(13, 5, row(0)); }, false},
        {"click an alternative", [&] { frame->filterList->OnMouseDown(5, 5, row(1)); }, true},
        {"delete it", [&] { frame->OnCommand(command::kDelete); }, true},
        {"add", [&] { frame->OnCommand(command::kAdd); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An update left from the case before would make the checks below meaningless.
        ASSERT_FALSE(Invalid(*frame->imageView));
        c.action();
        // Must be read before ProcessEvents, which paints and so clears the update rectangles.
        EXPECT_EQ(Invalid(*frame->imageView), c.repainted);
        EXPECT_EQ(Invalid(*frame->filterList), c.repainted);
        if (!c.repainted) {
            EXPECT_FALSE(Invalid(*frame)) << "the panel stays as it is";
        }
        ProcessEvents();
    }
}

// Repeats the sharpening outside the window, from a fresh copy of the original, and expects the
// same planes. An Add that started from the version shown before it would differ from the second
// entry on.
TEST_F(AlternativesTest, EachAlternativeIsTheOriginalSharpenedWithItsParameters)
{
    PutOriginal(61, 47);
    // Set so that the last check can tell whether the kind is carried into the alternative.
    frame->original.kind = 2;
    const float radii[] = {2.0f, 4.5f, 1.3f};
    for (const float radius : radii) {
        frame->params.radius = radius;
        // Gives 3, 5 and 2 iterations for the three radii, so the entries differ in two
        // parameters.
        frame->params.iterations = int32_t(radius) + 1;
        ClickButton(frame->editBar, kAddButton);
    }
    ASSERT_EQ(frame->alternatives.count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FilteredImage* entry = frame->alternatives.Get(i);
        ImageBuffer expected;
        expected.CopyRegion(frame->original, 0, 0, frame->original.width, frame->original.height);
        ASSERT_TRUE(expected.Sharpen(frame->original, entry->params));
        // The expected image is built from the entry's own parameters, so this line ties them to
        // what was asked for.
        EXPECT_EQ(entry->params.radius, radii[i]);
        EXPECT_TRUE(SamePlanes(entry->image, expected));
        EXPECT_EQ(entry->image.kind, 2);
    }
}

TEST_F(AlternativesTest, AfterThirtyAddsTheLastRowCanBeScrolledToAndClicked)
{
    PutOriginal(24, 20);
    for (int i = 0; i < 30; ++i) {
        // Runs from 1.00 to 8.25. Quarters are exact in a float, so the radius can be compared
        // with EXPECT_EQ and tells which row was clicked.
        frame->params.radius = 1.0f + 0.25f * float(i);
        ClickButton(frame->editBar, kAddButton);
    }
    ASSERT_EQ(frame->alternatives.count, 30);
    ClickListRow(0); // a scrolled-back list would not show Original here
    ASSERT_EQ(frame->selection, -1);
    ProcessEvents();

    // Down by the bar's arrow until it moves no more.
    int32_t before = -1;
    // Ends when a click leaves firstRow as it was. The -1 lets the first round start, and the
    // limit of 100 keeps a list that never settles from hanging the test.
    for (int clicks = 0; clicks < 100 && frame->filterList->firstRow != before; ++clicks) {
        before = frame->filterList->firstRow;
        ClickScrollArrow(true);
        ProcessEvents();
    }
    const int32_t firstRow = frame->filterList->firstRow;
    const Rect client = frame->filterList->GetClientRect();
    const int lastPaneRow = 30 - firstRow; // the content's row 30 is the 30th alternative
    // Below 0 the list would have scrolled past its last row. With firstRow 25, for example, the
    // pane row is 5 and its lower edge, 108, must fit the client area.
    ASSERT_GE(lastPaneRow, 0);
    ASSERT_LE((lastPaneRow + 1) * kRowHeight, client.bottom) << "the last row is in sight, whole";
    ExpectDrawn();

    ClickListRow(lastPaneRow);
    EXPECT_EQ(frame->selection, 29);
    EXPECT_EQ(frame->params.radius, 1.0f + 0.25f * 29.0f);
    EXPECT_EQ(&frame->ShownImage(), &frame->alternatives.Get(29)->image);
    ProcessEvents();
    ExpectDrawn();
}

TEST_F(AlternativesTest, ANewOriginalShowsTheListFromItsTopAgain)
{
    PutOriginal();
    // Equal parameters are no obstacle: twelve alike alternatives are twelve rows.
    for (int i = 0; i < 12; ++i)
        ClickButton(frame->editBar, kAddButton);
    for (int i = 0; i < 5; ++i)
        ClickScrollArrow(true);
    ProcessEvents();
    // Five arrow clicks scroll five rows. Without this check the test could pass on a list that
    // had never moved from the top.
    ASSERT_EQ(frame->filterList->firstRow, 5);
    PutOriginal(30, 20);
    EXPECT_EQ(frame->alternatives.count, 0);
    EXPECT_EQ(frame->filterList->firstRow, 0);
    ExpectDrawn();
}

// Puts no original in the frame. ListAsExpected would draw the Original row, so the pixels are
// compared with the plain button face instead.
TEST_F(AlternativesTest, WithoutAnImageTheListIsBlankAndClicksChangeNothing)
{
    const FilterParams before = frame->params;
    for (int row = 0; row < 3; ++row)
        ClickListRow(row);
    EXPECT_EQ(frame->selection, -1);
    EXPECT_EQ(AlternativeLabel(frame->params), AlternativeLabel(before));
    ProcessEvents();
    const Rect client = frame->filterList->GetClientRect();
    for (const ColorRef c : Area(frame->filterList->ClientSurface(), client))
        ASSERT_EQ(c, GetSystemColour(SystemColour::ButtonFace));
}

TEST_F(AlternativesTest, AnAddThatRunsOutOfMemoryShowsTheMessageAndChangesNothing)
{
    PutOriginal();
    ClickButton(frame->editBar, kAddButton);
    // Shows Original and then changes the radius, so a failed Add that moved the selection, the
    // shown image or the parameters would be noticed.
    ClickListRow(0);
    frame->params.radius = 3.0f;
    // The list must be painted before its pixels are kept for comparison.
    ProcessEvents();
    const Rect client = frame->filterList->GetClientRect();
    const std::vector<ColorRef> listBefore = Area(frame->filterList->ClientSurface(), client);

    // Every request of the Add in turn: the image's blocks, then the
    // sharpening's work memory.
    struct Seam {
        const char* name;
        // A request lowers the count by one, and the one that takes it below 0 fails: with 2
        // stored, two requests pass and the third fails. Storing -1 switches the failures off.
        std::atomic<int64_t>& countdown;
    } seams[] = {{"image", imageFailureCountdown}, {"work memory", scratchFailureCountdown}};
    int64_t requests[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        // How many requests of this kind an Add of this image makes.
        constexpr int64_t kPlenty = 1000000;
        // Sharpens into an object of its own, so counting the requests leaves the frame's list
        // untouched.
        FilteredImage probe;
        seams[k].countdown.store(kPlenty);
        ASSERT_TRUE(probe.SharpenFrom(frame->original, frame->params));
        requests[k] = kPlenty - seams[k].countdown.load();
        // Switched off at once, so that no later request is counted.
        seams[k].countdown.store(-1);
        for (int64_t request = 0; request < requests[k]; ++request) {
            SCOPED_TRACE(testing::Message() << seams[k].name << " request " << request);
            ui.ExpectMessage("Error", kNoMemory, MessageStyle::IconWarning);
            seams[k].countdown.store(request);
            ClickButton(frame->editBar, kAddButton);
            // Still 0 or more would mean that the Add never got as far as the chosen request, and
            // the checks below would prove nothing.
            EXPECT_LT(seams[k].countdown.load(), 0) << "the request failed";
            // Reset before the checks, whose own buffers must not fail.
            seams[k].countdown.store(-1);
            EXPECT_EQ(frame->alternatives.count, 1);
            EXPECT_EQ(frame->selection, -1);
            EXPECT_EQ(&frame->ShownImage(), &frame->original);
            EXPECT_EQ(frame->params.radius, 3.0f);
            EXPECT_EQ(Area(frame->filterList->ClientSurface(), client), listBefore);
            // The wait cursor must be given back on the failing path too.
            EXPECT_EQ(ui.WaitDepth(), 0);
        }
    }
    // An exact count: a change in how an image allocates its memory has to change this number as
    // well.
    EXPECT_EQ(requests[0], 4) << "three planes and the display bitmap";
    EXPECT_GE(requests[1], 3) << "the filter's work planes at least";
    EXPECT_TRUE(ui.boxesDuringWait.empty()) << "the message comes after the wait cursor";

    // After the failures an ordinary Add still works, so none of them left anything behind that
    // blocks it.
    ClickButton(frame->editBar, kAddButton);
    EXPECT_EQ(frame->alternatives.count, 2);
    EXPECT_EQ(frame->selection, 1);
}

} // namespace

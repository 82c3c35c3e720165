#include "toolkit/qrm_buttonbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/popup_window.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/virtual_keys.h"
#include "platform/window_device_contexts.h"
#include "platform/window_metrics.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/drawing_resources.h"
#include "toolkit/qrm_buttoncontent.h"
#include "toolkit/qrm_frame.h"
#include "toolkit/qrm_tooltip.h"

namespace {

const ColorRef kFace = Rgb(192, 192, 192);
const ColorRef kHighlight = Rgb(255, 255, 255);
const ColorRef kShadow = Rgb(128, 128, 128);
const ColorRef kDarkShadow = Rgb(64, 64, 64);

// A frame that writes down every command together with what held the mouse
// and whether its bar was still tracking at that moment.
class CommandFrame : public QRMframe {
public:
    explicit CommandFrame(bool* gone) : gone(gone) {}
    // The frame is deleted by its own DestroyWindow, so the flag it sets has to live outside it;
    // the fixture owns that flag and reads it after the frame is gone.
    ~CommandFrame() override { *gone = true; }

    struct Command {
        uint32_t id;
        Window* capture;
        bool tracking;
    };
    std::vector<Command> commands;
    QRMbuttonbar* bar = nullptr;
    std::function<void(uint32_t)> during; // runs inside OnCommand

    void OnCommand(uint32_t id) override
    {
        // Recorded before during runs, because that callback may change capture and tracking, and
        // the entry has to show what the bar left at the call.
        commands.push_back({id, Window::GetCapture(), bar && bar->trackDC != nullptr});
        if (during)
            during(id);
    }

    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const Command& c : commands)
            ids.push_back(c.id);
        return ids;
    }

private:
    bool* gone;
};

// Draws a block of one colour and notes where it was asked to.
class Block : public QRMbuttoncontent {
public:
    int GetWidth() override { return 6; }
    int GetHeight() override { return 4; }
    void Draw(DeviceContext* dc, int x, int y) override
    {
        at = Point{x, y};
        dc->FillSolidRect(x, y, 6, 4, Rgb(0, 200, 100));
    }
    Point at{-1, -1};
};

// The toolbar of the program in small: buttons 30 x 26 at y 0, in a bar
// 300 x 27 at (10, 10) of a shown frame.
class ButtonBarTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        MakeFrame();
    }
    void TearDown() override
    {
        DropFrame();
        ResetSystemColours();
        ToolkitTest::TearDown();
    }

    void MakeFrame()
    {
        gone = false;
        frame = new CommandFrame(&gone);
        WindowClass windowClass;
        windowClass.style = kCsDblClks;
        windowClass.background = BrushById(201)->colour;
        const Rect outer{20, 20, 20 + 400 + 2 * kSizingBorder, 20 + 300 + 2 * kSizingBorder + kCaptionHeight};
        ASSERT_TRUE(frame->Create(windowClass, "Frame", kWsOverlappedWindow | kWsClipChildren, outer));
        frame->ShowWindow(kSwShow);
        ASSERT_TRUE(WaitUntilShown(*frame));
        bar = MakeBar();
        frame->bar = bar;
    }
    void DropFrame()
    {
        delete bar;
        bar = nullptr;
        if (!gone)
            frame->DestroyWindow();
        EXPECT_TRUE(gone);
    }

    QRMbuttonbar* MakeBar(int height = 27)
    {
        auto* made = new QRMbuttonbar;
        EXPECT_TRUE(CreateButtonBar(frame, made, 1401));
        made->Place(10, 10, 300, height);
        ProcessEvents();
        return made;
    }

    // Three buttons like the toolbar's, with tips.
    void AddThree()
    {
        // Indexes count from 1 in the order of adding. Button edges are inclusive, so the three
        // cover columns 0 to 30, 31 to 61 and 62 to 92 without overlap.
        ASSERT_EQ(bar->AddButton(0, 0, 30, 26, 101), 1);
        ASSERT_EQ(bar->AddButton(31, 0, 30, 26, 102), 2);
        ASSERT_EQ(bar->AddButton(62, 0, 30, 26, 103), 3);
        bar->SetTip(1, "Load image");
        bar->SetTip(2, "Save image");
        bar->SetTip(3, "Paste image from clipboard");
        bar->Invalidate();
        bar->UpdateWindow();
    }

    // The pointer and its left button, in the bar's client coordinates.
    void Move(int x, int y) { TestInput::Move(*bar, Point{x, y}); }
    void Press(int x, int y, uint32_t keys = TestInput::kNoKeys)
    {
        TestInput::Press(*bar, TestInput::Button::Left, Point{x, y}, keys);
    }
    void Release(int x, int y) { TestInput::Release(*bar, TestInput::Button::Left, Point{x, y}); }
    // A move over the frame, away from the bar.
    void MoveAway() { TestInput::Move(*frame, Point{350, 200}); }

    ColorRef At(int x, int y) const { return bar->ClientSurface().Pixel(x, y); }
    bool Tracking() const { return bar->trackDC != nullptr; }

    void HoldShift(bool down)
    {
        if (down)
            TestInput::KeyDown(*frame, kVkShift, TestInput::kShift);
        else
            TestInput::KeyUp(*frame, kVkShift);
    }

    bool gone = false;
    CommandFrame* frame = nullptr;
    QRMbuttonbar* bar = nullptr;
};

TEST_F(ButtonBarTest, CreationMakesAShownChildOfTheFrameWithTheFaceBackground)
{
    EXPECT_EQ(bar->owner, frame);
    EXPECT_EQ(bar->GetParent(), frame);
    EXPECT_EQ(bar->GetDlgCtrlID(), 1401u);
    EXPECT_EQ(bar->GetWindowText(), "Mivra");
    EXPECT_TRUE(bar->GetStyle() & kWsVisible);
    EXPECT_EQ(bar->GetClientRect(), (Rect{0, 0, 300, 27}));
    EXPECT_EQ(At(150, 13), kFace);
    EXPECT_FALSE(CreateButtonBar(frame, nullptr, 1401));
}

// Slots count from 1, so the last button is 60 and the last separator 299. A 61st button returns
// 0, which is no valid index. The 300th separator is dropped silently: slot 1 holds 0, so slot 299
// holds 298.
TEST_F(ButtonBarTest, SixtyButtonsAndTwoHundredNinetyNineSeparatorsAtMost)
{
    for (int i = 1; i <= 60; ++i)
        ASSERT_EQ(bar->AddButton(i, 0, 4, 4, 1000 + i), i);
    EXPECT_EQ(bar->AddButton(0, 0, 4, 4, 999), 0);
    EXPECT_EQ(bar->count, 60);
    EXPECT_EQ(bar->GetButton(60)->commandId, 1060u);
    for (int i = 0; i < 300; ++i)
        bar->AddSeparator(i);
    EXPECT_EQ(bar->separatorCount, 299);
    EXPECT_EQ(bar->separators[299], 298);
}

TEST_F(ButtonBarTest, NewButtonHasTheDefaultsAndIndexesOutsideTheRangeAreIgnored)
{
    ASSERT_EQ(bar->AddButton(5, 6, 30, 26, 77), 1);
    const QRMbutton* b = bar->GetButton(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->y, 6);
    EXPECT_EQ(b->width, 30);
    EXPECT_EQ(b->height, 26);
    EXPECT_EQ(b->commandId, 77u);
    EXPECT_STREQ(b->label, "");
    EXPECT_STREQ(b->tip, "");
    EXPECT_STREQ(b->tip2, "");
    EXPECT_EQ(b->markerX, -1);
    EXPECT_EQ(b->markerY, -1);
    EXPECT_EQ(b->bitmapWidth, 0);
    EXPECT_EQ(b->enabled, 1);
    EXPECT_EQ(b->alwaysRaised + b->autoRepeat + b->fireOnPress + b->glyph + b->checkMark, 0);
    EXPECT_EQ(b->content, nullptr);

    // With one button, 1 is the only valid index; 0, 2 and -1 are just below, just above and
    // negative. Pixel (6, 6) would belong to the button at (5, 6), so its untouched colour shows
    // that DrawButton did nothing.
    for (int index : {0, 2, -1}) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        bar->SetTip(index, "x");
        bar->SetImage(index, 101);
        bar->SetImage(index, 10001);
        bar->SetAlwaysRaised(index);
        bar->SetEnabled(index, 0);
        bar->SetEnabledFlag(index, 0);
        bar->RedrawButton(index);
        Surface s(40, 40, Rgb(1, 2, 3));
        DeviceContext dc(&s);
        bar->DrawButton(&dc, index, 0);
        EXPECT_EQ(s.Pixel(6, 6), Rgb(1, 2, 3));
        EXPECT_EQ(bar->GetButton(index), nullptr);
    }
    EXPECT_STREQ(b->tip, "");
    EXPECT_EQ(b->enabled, 1);
    EXPECT_EQ(b->alwaysRaised, 0);
}

// The tip keeps 99 characters and the terminator: 150 are cut to 99, and null empties the tip
// instead of keeping the old text.
TEST_F(ButtonBarTest, TipsAreCutTo99Characters)
{
    bar->AddButton(0, 0, 30, 26, 1);
    const std::string longTip(150, 't');
    bar->SetTip(1, longTip.c_str());
    EXPECT_EQ(std::string(bar->GetButton(1)->tip), std::string(99, 't'));
    bar->SetTip(1, nullptr);
    EXPECT_STREQ(bar->GetButton(1)->tip, "");
}

TEST_F(ButtonBarTest, ImageIdsChooseBetweenPictogramAndBitmapResource)
{
    bar->AddButton(0, 0, 30, 26, 1);
    struct Case {
        int id;
        int glyph;
        bool bitmap;
        int bw, bh;
    } cases[] = {
        {10001, 10001, false, 0, 0}, {19999, 19999, false, 0, 0}, {101, 19999, true, 27, 21},
        {102, 19999, true, 12, 17},  {10000, 19999, false, 0, 0}, {20000, 19999, false, 0, 0},
        {106, 19999, true, 39, 21},  {-5, 19999, false, 0, 0},
    };
    // Ids 10001 to 19999 select a pictogram, both ends included; others are looked up as bitmaps.
    // The order of the rows matters, as one button takes them in turn: glyph stays 19999 after the
    // second row because a bitmap id does not touch it, and 10000 after 102 shows that a failed
    // lookup drops the earlier bitmap and its size.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.id);
        bar->SetImage(1, c.id);
        EXPECT_EQ(bar->GetButton(1)->glyph, c.glyph);
        EXPECT_EQ(bar->bitmaps[1] != nullptr, c.bitmap);
        if (c.id <= 10000 || c.id >= 20000) {
            EXPECT_EQ(bar->GetButton(1)->bitmapWidth, c.bw);
            EXPECT_EQ(bar->GetButton(1)->bitmapHeight, c.bh);
        }
    }
}

// Colours are replaced while the bitmap loads, so all four are set before SetImage. Each role gets
// a colour of its own: black becomes the dark shadow, grey the shadow, white the highlight and the
// ground the face.
TEST_F(ButtonBarTest, BitmapGreysTakeTheSystemColoursOfTheMomentOfLoading)
{
    SetSystemColour(SystemColour::ButtonFace, Rgb(200, 190, 180));
    SetSystemColour(SystemColour::ButtonHighlight, Rgb(250, 250, 240));
    SetSystemColour(SystemColour::ButtonShadow, Rgb(110, 100, 90));
    SetSystemColour(SystemColour::DarkShadow3D, Rgb(40, 30, 20));
    bar->AddButton(0, 0, 30, 26, 1);
    bar->SetImage(1, 108); // the floppy disk: black body, grey shutter, white label
    const Surface* bitmap = bar->bitmaps[1];
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Pixel(0, 0), Rgb(200, 190, 180)) << "ground";
    EXPECT_EQ(bitmap->Pixel(5, 10), Rgb(40, 30, 20)) << "black body";
    EXPECT_EQ(bitmap->Pixel(10, 4), Rgb(110, 100, 90)) << "grey shutter";
    EXPECT_EQ(bitmap->Pixel(9, 11), Rgb(250, 250, 240)) << "white label";
}

// The edges of one button (0, 0, 30, 26) drawn on a plain surface, by state.
TEST_F(ButtonBarTest, EdgesFollowTheStateAndTheRaisedFlag)
{
    // Both buttons share one place; only the raised flag of the second tells them apart. State -1
    // is normal, 0 raised, 1 sunken. Normal paints the outer ring in the face colour, which wipes
    // away an edge drawn before, whereas 7 leaves the ring untouched.
    bar->AddButton(0, 0, 30, 26, 1);
    bar->AddButton(0, 0, 30, 26, 2);
    bar->SetAlwaysRaised(2);
    const ColorRef none = Rgb(1, 2, 3);
    struct Edges {
        ColorRef outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    struct Case {
        int index, state;
        Edges edges;
    } cases[] = {
        {1, -1, {kFace, kFace, kFace, kFace}},
        {1, 0, {kHighlight, kShadow, kFace, kFace}},
        {1, 1, {kShadow, kHighlight, kFace, kFace}},
        {1, 7, {none, none, kFace, kFace}},
        {2, -1, {kHighlight, kDarkShadow, kHighlight, kShadow}},
        {2, 0, {kHighlight, kDarkShadow, kHighlight, kShadow}},
        {2, 1, {kShadow, kHighlight, kShadow, kHighlight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.index << " state " << c.state);
        // A new surface in a colour the bar does not use shows which pixels DrawButton left alone.
        // A 30 x 26 button reaches columns 0 to 30 and rows 0 to 26, one more than its size each
        // way.
        Surface s(40, 40, none);
        DeviceContext dc(&s);
        bar->DrawButton(&dc, c.index, c.state);
        // The outer ring: left column and top row, then bottom row and right column.
        EXPECT_EQ(s.Pixel(0, 0), c.edges.outerTopLeft);
        EXPECT_EQ(s.Pixel(0, 13), c.edges.outerTopLeft);
        EXPECT_EQ(s.Pixel(29, 0), c.edges.outerTopLeft);
        // Both runs start at the bottom left and end at the top right without painting their last
        // point. So (0, 26) takes the second run's colour and (30, 0) stays bare.
        EXPECT_EQ(s.Pixel(0, 26), c.edges.outerBottomRight) << "where the runs meet, the second wins";
        EXPECT_EQ(s.Pixel(15, 26), c.edges.outerBottomRight);
        EXPECT_EQ(s.Pixel(30, 26), c.edges.outerBottomRight);
        EXPECT_EQ(s.Pixel(30, 1), c.edges.outerBottomRight);
        EXPECT_EQ(s.Pixel(30, 0), none) << "the last point of each run stays unpainted";
        // The inner ring, over the face fill.
        EXPECT_EQ(s.Pixel(1, 13), c.edges.innerTopLeft);
        EXPECT_EQ(s.Pixel(15, 1), c.edges.innerTopLeft);
        EXPECT_EQ(s.Pixel(15, 25), c.edges.innerBottomRight);
        EXPECT_EQ(s.Pixel(29, 13), c.edges.innerBottomRight);
        EXPECT_EQ(s.Pixel(29, 1), kFace);
        EXPECT_EQ(s.Pixel(15, 13), kFace);
        EXPECT_EQ(s.Pixel(31, 13), none);
        EXPECT_EQ(s.Pixel(15, 27), none);
    }
}

TEST_F(ButtonBarTest, FaceShowsBitmapContentLabelPictogramTickAndTheDisabledPattern)
{
    Block block;
    bar->AddButton(0, 0, 30, 26, 1); // 1: bitmap 103, pressed: moved by one
    bar->SetImage(1, 103);
    bar->AddButton(0, 0, 30, 26, 2); // 2: content wins over the bitmap
    bar->SetImage(2, 103);
    bar->GetButton(2)->content = &block;
    bar->AddButton(0, 0, 30, 26, 3); // 3: pictogram 10001 with lines and sparkle
    bar->SetImage(3, 10001);
    bar->AddButton(0, 0, 30, 26, 4); // 4: pictogram 12001, one to the right, no lines
    bar->SetImage(4, 12001);
    bar->AddButton(0, 0, 30, 26, 5); // 5: a tick
    bar->GetButton(5)->checkMark = 1;
    bar->AddButton(0, 0, 30, 26, 6); // 6: disabled with bitmap 103
    bar->SetImage(6, 103);
    bar->SetEnabledFlag(6, 0);
    bar->AddButton(0, 0, 30, 26, 7); // 7: a label
    std::snprintf(bar->GetButton(7)->label, 60, "%s", "Go");
    bar->AddButton(0, 0, 30, 26, 8); // 8: a marker sparkle on the bitmap
    bar->SetImage(8, 103);
    bar->GetButton(8)->markerX = 20;
    bar->GetButton(8)->markerY = 4;

    const ColorRef none = Rgb(1, 2, 3);
    // Each call draws on a surface of its own, so nothing from an earlier state can remain. The
    // surface is held by pointer because it outlives the lambda, while the context drawing on it
    // does not.
    auto draw = [&](int index, int state) {
        auto s = std::make_unique<Surface>(40, 40, none);
        DeviceContext dc(s.get());
        bar->DrawButton(&dc, index, state);
        return s;
    };
    // Bitmap 103 (12 x 17) goes to (15 - 6, 13 - 8) = (9, 5); the top of its
    // base (3, 3) is black, with ground above and left of it.
    EXPECT_EQ(draw(1, 0)->Pixel(12, 8), kDarkShadow);
    EXPECT_EQ(draw(1, 1)->Pixel(13, 9), kDarkShadow);
    EXPECT_EQ(draw(1, 1)->Pixel(12, 8), kFace) << "moved away";

    // The 6 x 4 block is centred like a bitmap and moved by the press: 15 - 3 + 1 = 13 and 13 - 2
    // + 1 = 12, so (13, 12) is its first pixel.
    EXPECT_EQ(draw(2, 1)->Pixel(13, 12), Rgb(0, 200, 100));
    EXPECT_EQ(block.at.x, 15 - 3 + 1);
    EXPECT_EQ(block.at.y, 13 - 2 + 1);
    EXPECT_EQ(draw(2, 0)->Pixel(12, 8), kFace) << "no bitmap under content";

    const auto pictogram = draw(3, 0);
    EXPECT_EQ(pictogram->Pixel(6, 8), Rgb(92, 92, 255)) << "glyph 1 at (6, 5)";
    EXPECT_EQ(pictogram->Pixel(10, 20), kShadow) << "grey line along the bottom";
    EXPECT_EQ(pictogram->Pixel(21, 12), kShadow) << "grey line along the right";
    EXPECT_EQ(pictogram->Pixel(7, 6), Rgb(255, 210, 0)) << "sparkle at (7, 6)";
    const auto shifted = draw(4, 0);
    EXPECT_EQ(shifted->Pixel(7, 8), Rgb(92, 92, 255)) << "glyph 1 at (7, 5)";
    EXPECT_EQ(shifted->Pixel(6, 8), kFace);
    EXPECT_EQ(shifted->Pixel(10, 20), kFace) << "no lines above 12000";

    EXPECT_EQ(draw(5, -1)->Pixel(13, 3), Rgb(0, 255, 0)) << "tick at (3, 3)";

    // Disabled: every pixel with 2 <= i, j and i + j even takes the face colour.
    SetSystemColour(SystemColour::ButtonFace, Rgb(180, 170, 160));
    // The colour was changed after the bar was made, which tells two painters apart: the fill
    // keeps the earlier face colour, the pattern asks for the present one. For (17, 13) the sum is
    // 30, so the pattern covers the bitmap; for (16, 13) it is 29 and the bitmap remains.
    const auto disabled = draw(6, -1);
    EXPECT_EQ(disabled->Pixel(17, 13), Rgb(180, 170, 160)) << "even: over the bitmap";
    EXPECT_EQ(disabled->Pixel(16, 13), kDarkShadow) << "odd: the bitmap shows";
    EXPECT_EQ(disabled->Pixel(29, 25), Rgb(180, 170, 160)) << "the pattern's last pixel (w - 1, h - 1)";
    EXPECT_EQ(disabled->Pixel(3, 2), kFace) << "odd: the fill keeps the face colour of construction";
    EXPECT_EQ(disabled->Pixel(30, 24), kFace) << "the right edge is outside the pattern";
    EXPECT_EQ(disabled->Pixel(28, 26), kFace) << "the bottom edge is outside the pattern";
    EXPECT_EQ(disabled->Pixel(1, 1), kFace) << "the pattern starts at 2";
    ResetSystemColours();

    const auto label = draw(7, 0);
    // The start values make the search work and also fail the centring check when nothing is
    // inked: (40 - 1) / 2 is 19, four away from the middle at 15. The columns at both sides are
    // skipped to leave out the edges.
    int inked = 0, left = 40, right = -1;
    for (int y = 0; y < 26; ++y)
        for (int x = 2; x < 29; ++x)
            if (label->Pixel(x, y) == Rgb(0, 0, 0)) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(inked, 5);
    EXPECT_LE(std::abs((left + right) / 2 - 15), 2) << "centred on the face";

    EXPECT_EQ(draw(8, 0)->Pixel(20, 4), Rgb(255, 210, 0)) << "marker sparkle at the corner + (20, 4)";
}

// The bar repaints as a whole with no button hot, so flat buttons show no edge. The separator
// takes two columns, highlight at 200 and shadow at 201, from row 3 up to but not including 27 - 3
// = 24.
TEST_F(ButtonBarTest, PaintDrawsEveryButtonNormalAndTheEtchedSeparators)
{
    AddThree();
    bar->SetAlwaysRaised(3);
    bar->AddSeparator(200);
    bar->Invalidate();
    bar->UpdateWindow();
    EXPECT_EQ(At(0, 0), kFace);
    EXPECT_EQ(At(62, 0), kHighlight) << "an always-raised button is raised when normal";
    EXPECT_EQ(At(200, 2), kFace);
    EXPECT_EQ(At(200, 3), kHighlight);
    EXPECT_EQ(At(200, 23), kHighlight);
    EXPECT_EQ(At(200, 24), kFace) << "end point unpainted at H - 3";
    EXPECT_EQ(At(201, 3), kShadow);
    EXPECT_EQ(At(201, 23), kShadow);
    EXPECT_EQ(At(202, 10), kFace);
}

TEST_F(ButtonBarTest, EnablingRedrawsOnlyWhenTheValueChanges)
{
    AddThree();
    const ColorRef mark = Rgb(9, 9, 9);
    // A small mark on the face of button 2 acts as the detector: a redraw fills the face and wipes
    // it out.
    auto paintMark = [&] {
        ClientDC dc(*bar);
        dc.FillSolidRect(40, 10, 4, 4, mark);
    };
    paintMark();
    bar->SetEnabled(2, 1);
    EXPECT_EQ(At(41, 11), mark) << "same value: no redraw";
    bar->SetEnabledFlag(2, 0);
    EXPECT_EQ(At(41, 11), mark) << "the flag alone never redraws";
    bar->SetEnabled(2, 1);
    EXPECT_NE(At(41, 11), mark);
    EXPECT_EQ(bar->GetButton(2)->enabled, 1);
}

// Moves over the bar: which button becomes hot. Edges are inside, a later
// button wins, a disabled one never does.
TEST_F(ButtonBarTest, HitTestTable)
{
    AddThree();
    bar->SetEnabledFlag(3, 0);
    bar->AddButton(50, 5, 20, 10, 104);  // 4: over 2 and 3
    bar->AddButton(100, 0, 30, 26, 105); // 5
    bar->AddButton(110, 0, 30, 26, 106); // 6: disabled, over 5
    bar->SetEnabledFlag(6, 0);
    struct Case {
        int x, y, hot;
    } cases[] = {
        {0, 0, 1},   {30, 26, 1}, {30, 0, 1},  {31, 0, 2},   {15, 26, 1},  {55, 8, 4},
        {61, 3, 2},  {65, 10, 4}, {70, 15, 4}, {75, 10, 0},  {115, 10, 5}, {130, 26, 5},
        {135, 10, 0}, {200, 10, 0}, {5, 5, 1},
    };
    // No button is held, so hot and underPointer agree. (55, 8) lies in 2 and 4 and goes to 4 as
    // the later one; (61, 3) is above the top of 4 at y 5 and goes to 2; (115, 10) lies in 5 and
    // 6, but 6 is disabled and lets 5 through; (75, 10) meets only the disabled 3 and gives 0.
    // Tracking holds even there, since it depends on the bar, not on a button.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Move(c.x, c.y);
        EXPECT_TRUE(Tracking());
        EXPECT_EQ(bar->hot, c.hot);
        EXPECT_EQ(bar->underPointer, c.hot);
    }
}

TEST_F(ButtonBarTest, TrackingScriptWithRealEvents)
{
    AddThree();
    bar->SetImage(2, 102);
    EXPECT_EQ(At(0, 0), kFace);

    // Into the bar over button 1: tracking with the capture, button 1 raised.
    Move(15, 13);
    ASSERT_TRUE(Tracking());
    EXPECT_EQ(Window::GetCapture(), bar);
    EXPECT_EQ(bar->hot, 1);
    EXPECT_EQ(At(0, 0), kHighlight);
    EXPECT_EQ(At(29, 0), kHighlight);
    EXPECT_EQ(At(0, 25), kHighlight);
    EXPECT_EQ(At(0, 26), kShadow);
    EXPECT_EQ(At(30, 26), kShadow);
    EXPECT_EQ(At(30, 1), kShadow);
    EXPECT_EQ(At(30, 0), kFace) << "the top-right corner stays unpainted";
    EXPECT_EQ(At(1, 1), kFace);

    // On to button 2: 1 normal again, 2 raised.
    Move(40, 13);
    EXPECT_EQ(bar->hot, 2);
    EXPECT_EQ(At(0, 0), kFace);
    EXPECT_EQ(At(31, 0), kHighlight);
    EXPECT_EQ(At(61, 26), kShadow);
    // Bitmap 102 (12 x 17) at (31 + 9, 5); its tip (3, 8) is black.
    EXPECT_EQ(At(43, 13), kDarkShadow);

    // Held: sunken, the bitmap one pixel right and down.
    Press(40, 13);
    EXPECT_EQ(bar->pressed, 1);
    EXPECT_EQ(At(31, 0), kShadow);
    EXPECT_EQ(At(61, 26), kHighlight);
    EXPECT_EQ(At(44, 14), kDarkShadow);
    EXPECT_EQ(At(43, 13), kFace);

    // Off the held button (over button 1): drawn normal, button 1 not hot.
    Move(10, 13);
    EXPECT_EQ(bar->hot, 2);
    EXPECT_EQ(bar->underPointer, 1);
    EXPECT_EQ(At(31, 0), kFace);
    EXPECT_EQ(At(43, 13), kDarkShadow);
    EXPECT_EQ(At(0, 0), kFace);
    // Back on: sunken again.
    Move(45, 10);
    EXPECT_EQ(bar->underPointer, 2);
    EXPECT_EQ(At(31, 0), kShadow);
    EXPECT_TRUE(frame->commands.empty());

    // The click: tracking over and the capture free before OnCommand.
    Release(45, 10);
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0].id, 102u);
    EXPECT_EQ(frame->commands[0].capture, nullptr);
    EXPECT_FALSE(frame->commands[0].tracking);
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(Window::GetCapture(), nullptr);
    EXPECT_EQ(bar->hot, 0);
    EXPECT_EQ(bar->pressed, 0);
    EXPECT_EQ(At(31, 0), kFace);

    // The next move (one pixel on: a move to where the pointer is would be
    // none) starts tracking again; leaving the bar ends it.
    Move(46, 10);
    EXPECT_TRUE(Tracking());
    EXPECT_EQ(At(31, 0), kHighlight);
    MoveAway();
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(Window::GetCapture(), nullptr);
    EXPECT_EQ(bar->hot, 0);
    EXPECT_EQ(At(31, 0), kFace);
    EXPECT_EQ(frame->commands.size(), 1u);
}

TEST_F(ButtonBarTest, ReleaseElsewhereSendsNothingAndTrackingGoesOn)
{
    AddThree();
    Move(40, 13);
    Press(40, 13);
    Move(10, 13); // over button 1
    Release(10, 13);
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(Tracking());
    EXPECT_EQ(Window::GetCapture(), bar);
    EXPECT_EQ(bar->pressed, 0);
    EXPECT_EQ(At(31, 0), kFace) << "the held button back to normal";
    Move(11, 13);
    EXPECT_EQ(bar->hot, 1) << "the next move makes the button under the pointer hot";

    // Held, then released outside the bar altogether.
    Press(11, 13);
    MoveAway();
    EXPECT_TRUE(Tracking()) << "a held button keeps the tracking outside the bar";
    EXPECT_EQ(bar->underPointer, 0);
    EXPECT_EQ(At(0, 0), kFace);
    TestInput::Release(*frame, TestInput::Button::Left, Point{350, 200});
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(Tracking());
    TestInput::Move(*frame, Point{360, 210}); // on over the frame, nothing held
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(Window::GetCapture(), nullptr);
}

// Releasing the capture makes the desktop send a move where the pointer is,
// so a button under a still pointer is hot again: every press of a click in
// place and of a double-click (whose second press arrives as a double-click)
// presses, and each click sends its command.
TEST_F(ButtonBarTest, ClicksInPlaceEachSendTheirCommand)
{
    AddThree();
    Move(15, 13);
    const Point at{15, 13};
    const struct {
        const char* name;
        bool doubleClick;
        bool eventsBetween; // the event loop runs between the clicks
    } cases[] = {
        {"two clicks, nothing in between", false, false},
        {"two clicks, the loop runs between", false, true},
        {"a double-click", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->commands.clear();
        if (c.doubleClick) {
            TestInput::DoubleClick(*bar, TestInput::Button::Left, at);
        } else {
            for (int click = 0; click < 2; ++click) {
                TestInput::Click(*bar, TestInput::Button::Left, at);
                if (c.eventsBetween)
                    ProcessEvents();
            }
        }
        EXPECT_EQ(frame->Ids(), (std::vector<uint32_t>{101, 101}));
        ProcessEvents();
        EXPECT_EQ(bar->hot, 1) << "the button under the still pointer is hot again";
    }
}

TEST_F(ButtonBarTest, DisabledOwnerOrACoveringWindowShowsNoHotButton)
{
    // Another window beneath the frame, under the bar's (17, 13): the frame
    // is made anew, so that it lies above.
    const Point over = bar->ClientToScreen(Point{17, 13});
    Window beneath;
    ASSERT_TRUE(beneath.Create(WindowClass{}, "beneath", kWsPopup | kWsVisible,
                               Rect{over.x - 40, over.y - 40, over.x + 40, over.y + 40}, nullptr, 0));
    ASSERT_TRUE(WaitUntilShown(beneath));
    DropFrame();
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    ASSERT_EQ(Window::WindowFromPoint(over), bar);

    AddThree();
    frame->EnableWindow(false);
    Move(15, 13);
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(bar->hot, 0);
    frame->EnableWindow(true);
    Move(16, 13);
    EXPECT_EQ(bar->hot, 1);
    frame->EnableWindow(false);
    // A disabled frame's children get no input of their own; a move over the
    // bar still reaches it through its capture, from the window beneath.
    TestInput::Move(beneath, beneath.ScreenToClient(over));
    EXPECT_FALSE(Tracking()) << "tracking ends once the owner is disabled";
    EXPECT_EQ(Window::GetCapture(), nullptr);
    EXPECT_EQ(At(0, 0), kFace);
    frame->EnableWindow(true);
    beneath.DestroyWindow();

    // Another top-level window over the bar.
    Window cover;
    const Point corner = bar->ClientToScreen(Point{0, 0});
    ASSERT_TRUE(cover.Create(WindowClass{}, "cover", kWsPopup | kWsVisible,
                             Rect{corner.x, corner.y, corner.x + 50, corner.y + 27}, nullptr, 0));
    ASSERT_TRUE(WaitUntilShown(cover));
    ASSERT_EQ(Window::WindowFromPoint(bar->ClientToScreen(Point{15, 13})), &cover);
    Move(15, 13);
    EXPECT_FALSE(Tracking());
    Move(70, 13);
    EXPECT_EQ(bar->hot, 3) << "beside the covering window";
    Move(15, 13);
    EXPECT_FALSE(Tracking());
    cover.DestroyWindow();
}

TEST_F(ButtonBarTest, CaptureLostEndsTrackingAndHidesTheTip)
{
    AddThree();
    Move(15, 13);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    ASSERT_NE(bar->tooltip, nullptr);
    Window other;
    ASSERT_TRUE(other.Create(WindowClass{}, "other", 0, Rect{0, 0, 10, 10}, nullptr, 0));
    other.SetCapture();
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_EQ(bar->hot, 0);
    EXPECT_EQ(bar->underPointer, 0);
    EXPECT_EQ(At(0, 0), kFace);
    // Releasing at this point would take the capture from the window that has just got it.
    EXPECT_EQ(Window::GetCapture(), &other) << "the bar does not release what it lost";
    // The window other is local, so it must not still hold the capture when the test returns.
    Window::ReleaseCapture();
}

// --- tooltips ---

TEST_F(ButtonBarTest, TipShowsAfterTheDelayBelowTheButton)
{
    AddThree();
    Move(40, 13);
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tipMode, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return bar->tooltip != nullptr; }, 3000)) << "the delay timer runs";
    EXPECT_EQ(bar->tipMode, 1);
    EXPECT_EQ(bar->tooltip->line1, "Save image");
    const Point expected = bar->ClientToScreen(Point{31, 26 + 5});
    EXPECT_EQ(bar->tooltip->x, expected.x);
    EXPECT_EQ(bar->tooltip->y, expected.y);
    EXPECT_EQ(PopupsOnScreen().size(), 1u);

    // From now on every newly hot button shows its tip at once.
    Move(70, 13);
    ASSERT_NE(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tooltip->line1, "Paste image from clipboard");
    EXPECT_EQ(PopupsOnScreen().size(), 1u) << "one tip at a time";
    Move(200, 13);
    EXPECT_EQ(bar->tooltip, nullptr) << "no button, no tip";
    Move(10, 13);
    ASSERT_NE(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tooltip->line1, "Load image");
    MoveAway();
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_TRUE(PopupsOnScreen().empty());
}

// The frame is resized and its bar moves away from under a still pointer:
// the bar learns of it, stops tracking and takes its tip off the screen
// (nothing is left where the button was).
TEST_F(ButtonBarTest, ABarMovedFromUnderAStillPointerEndsItsTrackingAndItsTip)
{
    AddThree();
    Move(40, 13);
    ASSERT_TRUE(RunEventLoopUntil([&] { return bar->tooltip != nullptr; }, 3000));
    ASSERT_TRUE(Tracking());
    bar->Place(10, 120, 300, 27);
    ProcessEvents();
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(bar->hot, 0);
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_TRUE(PopupsOnScreen().empty());
}

TEST_F(ButtonBarTest, NoTipAfterAPressUntilTrackingStartsAnew)
{
    AddThree();
    Move(40, 13);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    ASSERT_NE(bar->tooltip, nullptr);
    Press(40, 13);
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tipMode, 0);
    Move(10, 13);
    Release(10, 13);
    Move(11, 13);
    EXPECT_EQ(bar->hot, 1);
    EXPECT_EQ(bar->tooltip, nullptr);
    RunEventLoopFor(1300);
    EXPECT_EQ(bar->tooltip, nullptr) << "the press stopped the delay";

    // After a click the next move starts a new tracking and a new delay.
    Press(11, 13);
    Release(11, 13);
    ASSERT_EQ(frame->Ids(), (std::vector<uint32_t>{101}));
    Move(40, 13);
    EXPECT_TRUE(Tracking());
    EXPECT_EQ(bar->tooltip, nullptr);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    ASSERT_NE(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tooltip->line1, "Save image");
}

TEST_F(ButtonBarTest, EmptyTipShowsNothingAndTwoLinesShowBoth)
{
    AddThree();
    bar->SetTip(2, "");
    std::snprintf(bar->GetButton(3)->tip2, 100, "%s", "second line");
    Move(40, 13);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_TRUE(PopupsOnScreen().empty());
    Move(70, 13);
    ASSERT_NE(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tooltip->line2, "second line");
    EXPECT_EQ(bar->tooltip->height, 34);
}

// Stacked buttons, as in the parameter bar: a tip reaches over the next
// button, and the pointer going onto that button under the tip is still over
// the bar.
TEST_F(ButtonBarTest, PointerUnderTheTipStillReachesTheBar)
{
    // A taller bar replaces the one from SetUp. The frame's pointer has to follow, since OnCommand
    // reads trackDC through it.
    delete bar;
    bar = MakeBar(105);
    frame->bar = bar;
    bar->AddButton(0, 0, 14, 20, 1101);
    bar->AddButton(0, 20, 14, 20, 1102);
    bar->SetTip(1, "Decrease");
    bar->SetTip(2, "Decrease");
    bar->Invalidate();
    bar->UpdateWindow();
    Move(5, 5);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    ASSERT_NE(bar->tooltip, nullptr);
    // The tip of button 1 starts at row 20 + 5 = 25, so (5, 30) lies under it and also within
    // button 2, rows 20 to 40. That button's own tip then goes to 40 + 5 = 45.
    const Point under = bar->ClientToScreen(Point{5, 30});
    ASSERT_TRUE(bar->tooltip->popup->ScreenRect().Contains(under));
    Move(5, 30);
    EXPECT_TRUE(Tracking());
    EXPECT_EQ(bar->hot, 2);
    ASSERT_NE(bar->tooltip, nullptr);
    EXPECT_EQ(bar->tooltip->y, bar->ClientToScreen(Point{0, 45}).y);
}

TEST_F(ButtonBarTest, TipNeverShowsForAButtonThePointerIsNotOver)
{
    AddThree();
    bool dialog = false;
    frame->during = [&](uint32_t) {
        // A command that takes the pointer away, as a dialog does.
        dialog = true;
    };
    Move(15, 13);
    Press(15, 13);
    Release(15, 13);
    ASSERT_TRUE(dialog);
    // The pointer comes back over the bar, but over no button.
    Move(250, 13);
    EXPECT_TRUE(Tracking());
    EXPECT_EQ(bar->underPointer, 0);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    EXPECT_EQ(bar->tooltip, nullptr);
    EXPECT_TRUE(PopupsOnScreen().empty());
}

TEST_F(ButtonBarTest, BarDeletedWhileTrackingWithATipLeavesNothingBehind)
{
    AddThree();
    Move(15, 13);
    bar->OnTimer(QRMbuttonbar::kTipTimer);
    ASSERT_EQ(PopupsOnScreen().size(), 1u);
    ASSERT_EQ(Window::GetCapture(), bar);
    delete bar;
    bar = nullptr;
    frame->bar = nullptr;
    EXPECT_EQ(Window::GetCapture(), nullptr);
    EXPECT_TRUE(PopupsOnScreen().empty());
    MoveAway(); // the frame goes on receiving the pointer
    RunEventLoopFor(50);
}

// --- the press-time kinds of button ---

TEST_F(ButtonBarTest, FireOnPressSendsAtThePressAndKeepsTheCapture)
{
    AddThree();
    bar->GetButton(2)->fireOnPress = 1;
    // Start values opposite to the expected ones, so a callback that never ran cannot pass.
    Window* captureInside = nullptr;
    bool contextInside = true;
    frame->during = [&](uint32_t) {
        captureInside = Window::GetCapture();
        contextInside = bar->trackDC != nullptr;
    };
    Move(40, 13);
    Press(40, 13);
    ASSERT_EQ(frame->Ids(), (std::vector<uint32_t>{102}));
    EXPECT_EQ(captureInside, bar);
    EXPECT_FALSE(contextInside) << "the context is set aside during the command";
    EXPECT_FALSE(Tracking());
    // Unlike an ordinary click, the bar keeps the capture with tracking off. Moves outside change
    // nothing in that state; a move back over the bar resumes tracking, and leaving then frees the
    // capture as usual.
    EXPECT_EQ(Window::GetCapture(), bar);
    EXPECT_EQ(At(31, 0), kFace);

    Release(40, 13);
    EXPECT_EQ(frame->commands.size(), 1u) << "the release sends nothing more";
    MoveAway();
    EXPECT_EQ(Window::GetCapture(), bar) << "moves outside change nothing";
    EXPECT_FALSE(Tracking());
    Move(40, 13);
    EXPECT_TRUE(Tracking());
    MoveAway();
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(Window::GetCapture(), nullptr);
}

TEST_F(ButtonBarTest, AutoRepeatTickRuleWithShift)
{
    AddThree();
    bar->GetButton(2)->autoRepeat = 1;
    Move(40, 13);
    Press(40, 13);
    ASSERT_EQ(frame->Ids(), (std::vector<uint32_t>{102})) << "the command at the press";
    // The ticks are delivered by hand from here on.
    bar->KillTimer(QRMbuttonbar::kRepeatTimer);

    // Ticks 1 to 15 send only while Shift is held; from 16 on every tick sends.
    const bool shiftAt[] = {false, false, true, true, false, false, false, false, false,
                            false, false, false, false, false, true, false, false, true};
    std::vector<int> sentAt;
    for (int tick = 1; tick <= 18; ++tick) {
        // Shift is set before each tick, and a tick sends when it is held or the count has reached
        // 16. With Shift on 3, 4, 15 and 18, the silent ones are 1, 2 and 5 to 14, while 16 and 17
        // send without it.
        HoldShift(shiftAt[tick - 1]);
        const size_t before = frame->commands.size();
        bar->OnTimer(QRMbuttonbar::kRepeatTimer);
        if (frame->commands.size() > before)
            sentAt.push_back(tick);
    }
    HoldShift(false);
    EXPECT_EQ(sentAt, (std::vector<int>{3, 4, 15, 16, 17, 18}));
    EXPECT_EQ(bar->repeatTicks, 18);

    // Off the held button the ticks do not count.
    Move(10, 13);
    bar->OnTimer(QRMbuttonbar::kRepeatTimer);
    // The pointer is over button 1 while 2 is held, so the tick neither counts nor starts over:
    // back on the button it goes on to 19.
    EXPECT_EQ(bar->repeatTicks, 18);
    Move(40, 13);
    bar->OnTimer(QRMbuttonbar::kRepeatTimer);
    EXPECT_EQ(bar->repeatTicks, 19);

    // Releasing sends no click and keeps tracking, the button raised.
    const size_t sent = frame->commands.size();
    Release(40, 13);
    EXPECT_EQ(frame->commands.size(), sent);
    EXPECT_TRUE(Tracking());
    EXPECT_EQ(At(31, 0), kHighlight);
    bar->OnTimer(QRMbuttonbar::kRepeatTimer);
    EXPECT_EQ(frame->commands.size(), sent) << "nothing once released";

    // A new press starts the count again.
    Press(40, 13);
    EXPECT_EQ(bar->repeatTicks, 0);
    Release(40, 13);
}

TEST_F(ButtonBarTest, AutoRepeatTimerRunsWhileHeldWithShift)
{
    AddThree();
    bar->GetButton(2)->autoRepeat = 1;
    Move(40, 13);
    HoldShift(true);
    Press(40, 13, TestInput::kShift); // the press, too, says that Shift is down
    EXPECT_TRUE(RunEventLoopUntil([&] { return frame->commands.size() >= 4; }, 3000));
    HoldShift(false);
    Release(40, 13);
    const size_t sent = frame->commands.size();
    RunEventLoopFor(150);
    EXPECT_EQ(frame->commands.size(), sent) << "the release stops the timer";
}

TEST_F(ButtonBarTest, RepeatStopsWhenTrackingEndsSoAnOrdinaryButtonNeverRepeats)
{
    AddThree();
    bar->GetButton(2)->autoRepeat = 1;
    Move(40, 13);
    Press(40, 13);
    ASSERT_EQ(frame->Ids(), (std::vector<uint32_t>{102}));
    // Something else takes the mouse while the auto-repeat button is held.
    Window other;
    ASSERT_TRUE(other.Create(WindowClass{}, "other", 0, Rect{0, 0, 10, 10}, nullptr, 0));
    other.SetCapture();
    Window::ReleaseCapture();
    EXPECT_FALSE(Tracking());
    // Letting go of the button sends nothing: the bar no longer tracks.
    Release(40, 13);
    EXPECT_EQ(frame->Ids(), (std::vector<uint32_t>{102}));

    // An ordinary button held for longer than 16 ticks.
    Move(15, 13);
    Press(15, 13);
    RunEventLoopFor(700);
    EXPECT_EQ(frame->Ids(), (std::vector<uint32_t>{102}));
    Release(15, 13);
    EXPECT_EQ(frame->Ids(), (std::vector<uint32_t>{102, 101}));
}

} // namespace

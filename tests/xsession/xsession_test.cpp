// The harness proved on a window of its own: probe_window, a plain Xlib
// client that paints known colours and prints every event it gets.

#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/xsession/xsession.h"

using namespace xs;

namespace {

// The probe paints its left half red and its right half blue; black is the root window around it.
// An odd width gives the extra column to blue.
const Rgb kRed {255, 0, 0};
const Rgb kBlue {0, 0, 255};
const Rgb kBlack {0, 0, 0};

// The lines of a probe's output that start with `prefix`.
std::vector<std::string> LinesStarting(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    // Looking backwards from position 0 can match only at the start of the line, so this is a test
    // for a prefix.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

// Button events without their state and time: "button-press 1 10 20".
std::vector<std::string> Buttons(const std::string& output)
{
    std::vector<std::string> events;
    // The prefix takes presses and releases alike, so their order in the output is kept.
    for (const std::string& line : LinesStarting(output, "button-")) {
        std::istringstream in(line);
        std::string kind, button, x, y;
        in >> kind >> button >> x >> y;
        events.push_back(kind + " " + button + " " + x + " " + y);
    }
    return events;
}

// The server time of each press.
std::vector<unsigned long> PressTimes(const std::string& output)
{
    std::vector<unsigned long> times;
    for (const std::string& line : LinesStarting(output, "button-press ")) {
        std::istringstream in(line);
        // The state is printed in hexadecimal, so it is read as a word and dropped; reading it as
        // a decimal number would stop at the "x" and spoil the time after it.
        std::string kind, button, x, y, state;
        unsigned long time = 0;
        in >> kind >> button >> x >> y >> state >> time;
        times.push_back(time);
    }
    return times;
}

// As X reports it, the state holds the modifiers that were down just before this press, so a key's
// own effect is not in it.
struct KeyLine {
    unsigned long keysym;
    unsigned state;
};

// The keys pressed, modifier keys left out.
std::vector<KeyLine> KeyPresses(const std::string& output)
{
    std::vector<KeyLine> keys;
    for (const std::string& line : LinesStarting(output, "key-press ")) {
        KeyLine k {};
        // The range runs over the keysyms of Shift, Control, the locks, Meta, Alt, Super and
        // Hyper. Typing "A" first presses Shift; without this filter that press would take a place
        // in the list and move every later key one further than the tests expect.
        if (std::sscanf(line.c_str(), "key-press %lx %x", &k.keysym, &k.state) == 2 &&
            !(k.keysym >= XK_Shift_L && k.keysym <= XK_Hyper_R))
            keys.push_back(k);
    }
    return keys;
}

// Each channel depends on the position in a way of its own, so swapped axes, rows or colours give
// a different picture. Values wrap at 256: row 22 gives 22 * 13 = 286, stored as 30.
RgbImage Pattern(int w, int h)
{
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y, {uint8_t(x * 7), uint8_t(y * 13), uint8_t((x ^ y) * 5)});
    return image;
}

// Pixels that no compressor can shrink much.
RgbImage Noise(int w, int h)
{
    RgbImage image(w, h);
    // A fixed start makes the same picture on every run. The arithmetic wraps at 32 bits, and the
    // top byte is taken because the low bits of such a generator repeat after a short while.
    uint32_t state = 12345;
    for (uint8_t& sample : image.samples) {
        state = state * 1664525u + 1013904223u;
        sample = uint8_t(state >> 24);
    }
    return image;
}

// Starts probes through the fixture's Run and waits until they have painted. A test keeps the
// returned ProgramRun for as long as it needs the window, since the program is killed when that
// object goes.
class ProbeTest : public XSessionTest {
protected:
    // A probe at (50, 40) of 300 x 200 unless the arguments say otherwise.
    ProgramRun Probe(const std::string& title, std::vector<std::string> more = {})
    {
        // The list is the function's own copy, so the title can be put in front without changing
        // the caller's arguments.
        more.insert(more.begin(), {"--title", title});
        return Run(PROBE_WINDOW, more);
    }

    // Its window once it shows its colours.
    std::optional<TopWindow> Shown(ProgramRun& run, const std::string& title)
    {
        std::optional<TopWindow> w = X().WaitForWindow(title);
        // A fatal assertion needs a function that returns void, so this one only notes the failure
        // and callers assert on the result themselves.
        EXPECT_TRUE(w) << "no window \"" << title << "\"; " << run.Stderr();
        if (w) {
            // A window can be found by its title before it has painted anything. Its top-left
            // pixel lies in the red half, so red there shows that painting has begun.
            EXPECT_TRUE(X().WaitForPixel(w->geometry.At(0, 0), kRed));
        }
        return w;
    }
};

TEST(XServerTest, TwoServersGetTheirOwnDisplaysAndEndWithTheirObjects)
{
    // Kept outside the inner scope, because the processes are looked for after both server objects
    // are gone.
    pid_t first = 0, second = 0;
    {
        // Both run at the same time, so equal display numbers would mean a collision.
        XServer a, b;
        if (a.NotInstalled())
            GTEST_SKIP() << a.Problem();
        ASSERT_TRUE(a.Running()) << a.Problem();
        ASSERT_TRUE(b.Running()) << b.Problem();
        EXPECT_NE(a.Display(), b.Display());
        for (XServer* s : {&a, &b}) {
            XClient client(s->Display());
            EXPECT_TRUE(client.Connected()) << client.Problem();
        }
        first = a.Pid();
        second = b.Pid();
    }
    // Ended and reaped: not even a zombie is left. (Trying the display
    // would race with other tests, which may get the same number now.)
    for (const pid_t pid : {first, second}) {
        SCOPED_TRACE(pid);
        errno = 0;
        // Signal 0 sends nothing and only asks whether the process exists. A zombie still counts
        // as existing, so ESRCH proves that the server was waited for as well as ended. errno is
        // cleared first, so that an older value cannot pass the check.
        EXPECT_EQ(kill(pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(XServerTest, OnlyAMissingXvfbCountsAsNotInstalled)
{
    // A server that exists but fails is a failure to report, never a skip.
    TempDir dir;
    WriteWholeFile(dir.Path("Xvfb"), "#!/bin/sh\necho 'cannot open the framebuffer' >&2\nexit 1\n");
    std::filesystem::permissions(dir.Path("Xvfb"), std::filesystem::perms::owner_all);
    // Copied into a string, because setenv may replace the memory that getenv points to.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    // PATH is read while each server is constructed, so it is set right before each one: first to
    // a folder that does not exist, then to the one with the failing script.
    setenv("PATH", dir.Path("nothing-here").c_str(), 1);
    const XServer missing;
    setenv("PATH", dir.path().c_str(), 1);
    const XServer broken;
    // Put back as soon as both are built, since later tests in this process search the same PATH
    // for the real Xvfb.
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_TRUE(missing.NotInstalled());
    EXPECT_FALSE(missing.Running());
    EXPECT_FALSE(broken.NotInstalled());
    EXPECT_FALSE(broken.Running());
    // The script's message travels through the log file, which Start() reads back and adds to the
    // problem.
    EXPECT_NE(broken.Problem().find("cannot open the framebuffer"), std::string::npos) << broken.Problem();
}

TEST_F(ProbeTest, WindowIsFoundByEitherTitlePropertyWithTheGeometryItAskedFor)
{
    // The second case leaves only WM_NAME to find the window by, with a character outside ASCII in
    // it. Its odd, tiny size at the origin would show any size or place that was rounded or
    // adjusted.
    const struct {
        const char* title;
        std::vector<std::string> arguments;
        Rect geometry;
    } cases[] = {
        {"Probe – ünïcode ✓", {"--size", "320x240", "--at", "100,80"}, {100, 80, 320, 240}},
        {"Probe latin-1 é", {"--wm-name-only", "--size", "17x9", "--at", "0,0"}, {0, 0, 17, 9}},
    };
    // Both probes are up together, so each search has another window to pass over. The vector
    // keeps them running until the test ends.
    std::vector<ProgramRun> runs;
    for (const auto& c : cases)
        runs.push_back(Probe(c.title, c.arguments));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        const std::optional<TopWindow> w = X().WaitForWindow(cases[i].title);
        ASSERT_TRUE(w) << runs[i].Stderr();
        EXPECT_EQ(w->geometry, cases[i].geometry);
        EXPECT_EQ(X().Geometry(w->id), cases[i].geometry);
        EXPECT_FALSE(w->overrideRedirect);
    }
    // Both titles begin with "Probe", so a search by prefix would find a window here. The limit is
    // short because a passing test waits it out in full.
    EXPECT_FALSE(X().WaitForWindow("Probe", std::chrono::milliseconds(200))) << "a title matches only whole";
}

TEST_F(ProbeTest, CaptureShowsTheWindowsPixelsAndTheBlackRootAroundThem)
{
    ProgramRun run = Probe("colours", {"--size", "301x120", "--at", "40,30"});
    const std::optional<TopWindow> w = Shown(run, "colours");
    ASSERT_TRUE(w);
    // The window with one pixel more on each side: 40 - 1 = 39, 30 - 1 = 29, 301 + 2 = 303 and 120
    // + 2 = 122.
    const Rect around {39, 29, 303, 122};
    RgbImage shot;
    // Shown() has waited for red only. The two pixels asked for here are the first blue column
    // (151 in the capture is 150 in the window) and the window's top-right corner, so the
    // comparison does not start on a half-painted window.
    EXPECT_TRUE(X().WaitForCapture(
        around, [](const RgbImage& i) { return i.At(151, 60) == kBlue && i.At(301, 1) == kBlue; }, kPatience, &shot));
    ASSERT_EQ(shot.width, 303);
    ASSERT_EQ(shot.height, 122);
    // The window covers 1..301 x 1..120 of the capture: 150 red columns,
    // then 151 blue ones, and the root's black all round.
    RgbImage expected(303, 122, kBlack);
    for (int y = 1; y <= 120; ++y)
        for (int x = 1; x <= 301; ++x)
            expected.Set(x, y, x <= 150 ? kRed : kBlue);
    EXPECT_EQ(shot, expected) << "saved as " << SaveCapture(shot, "seen");
    // The same pixels asked for by window, which must come without the margin: the crop starts at
    // (1, 1), where the window begins in the capture.
    EXPECT_EQ(X().CaptureWindow(w->id), expected.Crop(1, 1, 301, 120));
}

TEST_F(ProbeTest, CaptureOffTheScreenIsBlackAndPngKeepsEveryPixel)
{
    // From 1260 there are 20 columns left of the screen's 1280, and from 1004 there are 20 rows
    // left of its 1024. Red fills the first 20 of the probe's 40 columns, so all that is visible
    // of it is red.
    ProgramRun run = Probe("corner", {"--size", "40x30", "--at", "1260,1004"});
    ASSERT_TRUE(Shown(run, "corner"));
    // Only the probe's left half is on the screen: 1260..1279 x 1004..1023.
    const RgbImage shot = X().Capture({1250, 1000, 60, 40});
    // The capture starts at (1250, 1000), so (10, 4) is the window's corner at (1260, 1004) and
    // (29, 23) is the screen's last pixel, (1279, 1023). The next two checks step one pixel past
    // that edge to the right and below the bottom.
    EXPECT_EQ(shot.At(10, 4), kRed);
    EXPECT_EQ(shot.At(29, 23), kRed);
    EXPECT_EQ(shot.At(30, 4), kBlack) << "past the screen's right edge";
    EXPECT_EQ(shot.At(10, 24), kBlack) << "past the screen's bottom edge";

    TempDir dir;
    // A row of 37 pixels has 111 bytes, which is no multiple of four, so a mistake with padded
    // rows would show.
    const RgbImage pattern = Pattern(37, 23);
    ASSERT_TRUE(SavePng(pattern, dir.Path("p.png")));
    EXPECT_EQ(DecodeImage(ReadWholeFile(dir.Path("p.png"))), pattern);
    EXPECT_EQ(DecodeImage(EncodePng(pattern)), pattern);
    EXPECT_FALSE(DecodeImage("not a picture"));
}

TEST_F(ProbeTest, NewWindowIsTheOneThatWasNotThereBefore)
{
    ProgramRun first = Probe("first");
    const std::optional<TopWindow> a = Shown(first, "first");
    ASSERT_TRUE(a);
    // Taken while only the first probe is up; the new window is whichever one is not in this list.
    const std::vector<TopWindow> before = X().TopLevelWindows();

    // The first probe covers 50..349 x 40..239, so at (400, 300) the second one does not overlap
    // it.
    ProgramRun second = Probe("second", {"--at", "400,300"});
    const std::optional<TopWindow> b = X().WaitForNewWindow(before);
    ASSERT_TRUE(b) << second.Stderr();
    EXPECT_EQ(b->title, "second");
    // The later window is on top, so leaving out the first must give the second. Leaving out the
    // second must pass over the top window and give the one below.
    EXPECT_EQ(X().TopmostWindowOtherThan(a->id)->id, b->id);
    EXPECT_EQ(X().TopmostWindowOtherThan(b->id)->id, a->id);
}

TEST_F(ProbeTest, ClicksArriveWhereTheyWereMade)
{
    ProgramRun run = Probe("clicks");
    const std::optional<TopWindow> w = Shown(run, "clicks");
    ASSERT_TRUE(w);
    const Rect g = w->geometry;
    // Events carry the window's own coordinates, so in a window of 300 x 200 the last pixel is
    // (299, 199). A wheel notch is a press and a release of button 5 (down) or 4 (up), so two
    // notches make four events.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> events;
    } cases[] = {
        {"left click at the top-left pixel", [&] { X().Click(g.At(0, 0)); },
         {"button-press 1 0 0", "button-release 1 0 0"}},
        {"right click at the bottom-right pixel", [&] { X().Click(g.At(299, 199), 3); },
         {"button-press 3 299 199", "button-release 3 299 199"}},
        {"middle click", [&] { X().Click(g.At(150, 100), 2); }, {"button-press 2 150 100", "button-release 2 150 100"}},
        {"press and release apart", [&] { X().ButtonDown(g.At(10, 20)); X().ButtonUp(g.At(30, 40)); },
         {"button-press 1 10 20", "button-release 1 30 40"}},
        {"wheel down twice", [&] { X().Wheel(g.At(5, 6), 2); },
         {"button-press 5 5 6", "button-release 5 5 6", "button-press 5 5 6", "button-release 5 5 6"}},
        {"wheel up", [&] { X().Wheel(g.At(5, 6), -1); }, {"button-press 4 5 6", "button-release 4 5 6"}},
    };
    // The probe's output only grows. This counts the button events of the earlier cases, so that
    // each case is compared with its own.
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // Waits for at least the expected number, so that a surplus event already printed fails
        // the comparison below instead of running into the time limit.
        ASSERT_TRUE(WaitUntil([&] { return Buttons(run.Stdout()).size() >= seen + c.events.size(); }))
            << run.Stdout();
        const std::vector<std::string> all = Buttons(run.Stdout());
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(seen), all.end()), c.events);
        seen = all.size();
    }
}

TEST_F(ProbeTest, ClicksStayApartAndADoubleClickIsQuick)
{
    ProgramRun run = Probe("double");
    const std::optional<TopWindow> w = Shown(run, "double");
    ASSERT_TRUE(w);
    X().Click(w->geometry.At(10, 10));
    X().Click(w->geometry.At(10, 10));
    X().DoubleClick(w->geometry.At(10, 10));
    // The exact count is asserted before the four times are used by index.
    ASSERT_TRUE(WaitUntil([&] { return PressTimes(run.Stdout()).size() == 4; })) << run.Stdout();
    // Times 0 and 1 are the two clicks, 2 and 3 the double-click. Click and DoubleClick first wait
    // until 600 ms have passed since the last press, while the two presses inside DoubleClick
    // follow at once. These are the server's times, so a slow reader of the output does not change
    // them.
    const std::vector<unsigned long> t = PressTimes(run.Stdout());
    // Qt pairs presses less than 400 ms apart.
    EXPECT_GE(t[1] - t[0], 400u) << "two clicks must not make a double-click";
    EXPECT_GE(t[2] - t[1], 400u) << "a double-click must not pair with the click before";
    EXPECT_LT(t[3] - t[2], 400u) << "a double-click's presses must pair";
}

TEST_F(ProbeTest, ModifiersAreHeldAroundAClickOnly)
{
    ProgramRun run = Probe("modifiers");
    const std::optional<TopWindow> w = Shown(run, "modifiers");
    ASSERT_TRUE(w);
    X().Click(w->geometry.At(1, 1), 1, kShift | kControl);
    X().Click(w->geometry.At(2, 2));
    ASSERT_TRUE(WaitUntil([&] { return LinesStarting(run.Stdout(), "button-press").size() == 2; })) << run.Stdout();
    const std::vector<std::string> presses = LinesStarting(run.Stdout(), "button-press");
    // Both start at 0, so a first line that could not be parsed fails its check.
    unsigned first = 0, second = 0;
    std::sscanf(presses[0].c_str(), "button-press %*u %*d %*d %x", &first);
    std::sscanf(presses[1].c_str(), "button-press %*u %*d %*d %x", &second);
    // Only Shift and Control are compared, so other bits in the state do not matter. The cast
    // keeps both sides of the comparison unsigned.
    EXPECT_EQ(first & (ShiftMask | ControlMask), unsigned(ShiftMask | ControlMask));
    EXPECT_EQ(second & (ShiftMask | ControlMask), 0u);
}

TEST_F(ProbeTest, DragMovesThroughEveryPointWithTheButtonHeld)
{
    ProgramRun run = Probe("drag");
    const std::optional<TopWindow> w = Shown(run, "drag");
    ASSERT_TRUE(w);
    // Six points with both ends included: x goes 20, 40, 60, 80, 100, 120 and y goes 20, 30, 40,
    // 50, 60, 70.
    const std::vector<Point> path = XClient::Line(w->geometry.At(20, 20), w->geometry.At(120, 70), 6);
    X().Drag(path);
    // The release is the last event of a drag, so once it is printed all the motions before it are
    // in the output too.
    ASSERT_TRUE(run.WaitForOutput("button-release"));
    const std::string out = run.Stdout();
    EXPECT_EQ(Buttons(out), (std::vector<std::string> {"button-press 1 20 20", "button-release 1 120 70"}));
    // Five motions for six points: the pointer goes to the first point before the press, and only
    // moves with the button held are expected. The release at the last point adds none, because
    // MoveTo skips a move to where the pointer already is. 0x100 is the mask of button 1.
    const std::vector<std::string> expected = {"motion 40 30 0x100", "motion 60 40 0x100", "motion 80 50 0x100",
                                               "motion 100 60 0x100", "motion 120 70 0x100"};
    EXPECT_EQ(LinesStarting(out, "motion"), expected);
}

TEST_F(ProbeTest, TypedTextArrivesAsItsKeysymsAtTheFocusedWindow)
{
    ProgramRun run = Probe("keys");
    const std::optional<TopWindow> w = Shown(run, "keys");
    ASSERT_TRUE(w);
    // The pointer off the window: with the server's first focus
    // (PointerRoot) the keys would go to the root.
    X().MoveTo({1000, 900});
    ASSERT_TRUE(X().Focus(w->id));
    // Typing starts only once the probe itself has seen the focus arrive.
    ASSERT_TRUE(run.WaitForOutput("focus-in"));

    // A path as tests type it into a file dialog, and what the keymap lacks.
    const std::string text = "/tmp/A_b-9.TIF é€\t\n";
    ASSERT_TRUE(X().Type(text));
    // A Latin-1 character is its own keysym, so é is 0xE9. Others are 0x01000000 plus the code
    // point, so € (0x20AC) is 0x10020AC. Tab and newline arrive as the Tab and Return keys.
    const std::vector<unsigned long> typed = {'/', 't', 'm', 'p', '/', 'A', '_', 'b', '-', '9', '.', 'T', 'I', 'F',
                                              ' ', 0xE9, 0x10020AC, XK_Tab, XK_Return};
    ASSERT_TRUE(WaitUntil([&] { return KeyPresses(run.Stdout()).size() >= typed.size(); })) << run.Stdout();
    const std::vector<KeyLine> got = KeyPresses(run.Stdout());
    for (size_t i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE("character " + std::to_string(i));
        EXPECT_EQ(got[i].keysym, typed[i]);
        // On this keymap the capitals and the underscore need Shift. The characters it lacks get a
        // spare key with the same keysym on both levels, so they arrive without it.
        const bool capital = typed[i] >= 'A' && typed[i] <= 'Z';
        const bool shifted = capital || typed[i] == '_';
        EXPECT_EQ((got[i].state & ShiftMask) != 0, shifted);
    }
}

TEST_F(ProbeTest, SingleKeysCarryTheirModifiers)
{
    ProgramRun run = Probe("single keys");
    const std::optional<TopWindow> w = Shown(run, "single keys");
    ASSERT_TRUE(w);
    ASSERT_TRUE(X().Focus(w->id));
    // Q is asked for without modifiers yet arrives with Shift, because PressKey finds it on the
    // key's second level and holds Shift by itself.
    const struct {
        KeySym keysym;
        unsigned modifiers;
        unsigned state; // of the key's own event
    } cases[] = {
        {XK_F9, kNoModifiers, 0},        {XK_Escape, kNoModifiers, 0}, {XK_Return, kNoModifiers, 0},
        {XK_Tab, kShift, ShiftMask},     {XK_a, kControl, ControlMask}, {XK_Q, kNoModifiers, ShiftMask},
        {XK_x, kAlt | kControl, Mod1Mask | ControlMask},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(XKeysymToString(cases[i].keysym));
        ASSERT_TRUE(X().PressKey(cases[i].keysym, cases[i].modifiers));
        // Modifier presses are filtered out, so each case adds one entry and case i is found at
        // index i.
        ASSERT_TRUE(WaitUntil([&] { return KeyPresses(run.Stdout()).size() > i; })) << run.Stdout();
        const KeyLine got = KeyPresses(run.Stdout())[i];
        // Shift+Tab gives ISO_Left_Tab on this keymap, as on a desktop.
        EXPECT_EQ(got.keysym, cases[i].keysym == XK_Tab && cases[i].modifiers == kShift ? XK_ISO_Left_Tab : cases[i].keysym);
        // Alt is Mod1 here. The other bits are masked away, since the test makes no claim about
        // them.
        EXPECT_EQ(got.state & (ShiftMask | ControlMask | Mod1Mask), cases[i].state);
    }
    // Every modifier went up again.
    X().PressKey(XK_b);
    // One entry more than there are cases, so the last one is the "b" just pressed.
    ASSERT_TRUE(WaitUntil([&] { return KeyPresses(run.Stdout()).size() > std::size(cases); }));
    EXPECT_EQ(KeyPresses(run.Stdout()).back().state & (ShiftMask | ControlMask | Mod1Mask), 0u);
}

TEST_F(ProbeTest, ResizeAndMoveActAsAWindowManagerWould)
{
    ProgramRun run = Probe("resized");
    const std::optional<TopWindow> w = Shown(run, "resized");
    ASSERT_TRUE(w);
    X().Resize(w->id, 500, 100);
    X().Move(w->id, {200, 300});
    // Printed by the probe, so the program itself has learned its new size, not only the server.
    ASSERT_TRUE(run.WaitForOutput("size 500 100"));
    EXPECT_EQ(X().Geometry(w->id), (Rect {200, 300, 500, 100}));
    // At 500 pixels wide the colours meet at 250: column 249 is the last red one and 250 the first
    // blue one. At the old width of 300 column 249 was blue, so red there proves a repaint at the
    // new size.
    EXPECT_TRUE(X().WaitForPixel({200 + 249, 300 + 99}, kRed));
    EXPECT_TRUE(X().WaitForPixel({200 + 250, 300}, kBlue));
}

TEST_F(ProbeTest, CloseRequestEndsTheProbeWithZero)
{
    ProgramRun run = Probe("closing");
    const std::optional<TopWindow> w = Shown(run, "closing");
    ASSERT_TRUE(w);
    ASSERT_TRUE(X().Close(w->id));
    const ExitStatus end = run.Finish();
    EXPECT_TRUE(end.ExitedWith(0)) << end.Describe() << "\n" << run.Stderr();
    // Shows that the probe ended because it got the close request, not for some other reason that
    // also gives zero.
    EXPECT_NE(run.Stdout().find("delete-window"), std::string::npos);
    // The program's end and the server's removal of its window are separate events, so the window
    // is waited for before the next call relies on its absence.
    EXPECT_TRUE(X().WaitForWindowGone(w->id));
    EXPECT_FALSE(X().Close(w->id)) << "a window that is gone";
}

// Adds a folder for the pictures and texts that probes offer or paste, apart from their home and
// their logs.
class ClipboardTest : public ProbeTest {
protected:
    TempDir files;
};

TEST_F(ClipboardTest, AnotherProgramsPictureIsReadWholeDirectOrIncremental)
{
    // Large enough for a few hundred pieces when incremental.
    const RgbImage picture = Noise(600, 400);
    const std::string png = EncodePng(picture);
    // Guards the test itself: above 100000 bytes, pieces of 4096 bytes come to at least 25, so the
    // incremental case really is put together from many.
    ASSERT_GT(png.size(), 100000u);
    WriteWholeFile(files.Path("offer.png"), png);
    // The chunk is the size the probe is told to send at most at once. The first one is far larger
    // than the picture, so that case stays whole.
    const struct {
        const char* what;
        const char* chunk;
        const char* sent; // how the probe says it gave them
    } cases[] = {
        {"in one property", "100000000", " whole"},
        {"incrementally in 4 KiB pieces", "4096", " incrementally"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun owner = Probe("owner", {"--offer", "image/png", files.Path("offer.png"), "--chunk", c.chunk});
        ASSERT_TRUE(owner.WaitForOutput("clipboard-owned"));
        const auto targets = X().ClipboardTargets();
        ASSERT_TRUE(targets) << owner.Stdout();
        EXPECT_EQ(*targets, (std::vector<std::string> {"TARGETS", "image/png"}));
        const std::optional<std::string> bytes = X().ReadClipboard("image/png");
        ASSERT_TRUE(bytes) << owner.Stdout();
        EXPECT_EQ(bytes->size(), png.size());
        // Compared inside EXPECT_TRUE, so that a mismatch does not print the whole binary content;
        // the sizes were compared just before.
        EXPECT_TRUE(*bytes == png);
        EXPECT_EQ(DecodeImage(*bytes), picture);
        // The bytes alone would look the same either way, so the probe's own report confirms which
        // kind of transfer took place.
        EXPECT_TRUE(owner.WaitForOutput("clipboard-sent image/png " + std::to_string(png.size()) + c.sent));
        EXPECT_FALSE(X().ReadClipboard("image/bmp")) << "a target not offered is refused";
        ASSERT_TRUE(X().Close(X().FindWindow("owner")->id));
        // The owner has ended before the next case starts another probe with the same title, so
        // one title stands for one window.
        EXPECT_TRUE(owner.Finish().ExitedWith(0));
    }
    // The server drops the selection once it has seen the owner's connection close.
    EXPECT_TRUE(WaitUntil([&] { return X().ClipboardOwner() == None; }));
    EXPECT_FALSE(X().ClipboardTargets(std::chrono::milliseconds(500))) << "no owner, no targets";
}

TEST_F(ClipboardTest, PictureOfferedHereIsPastedByAnotherProgram)
{
    const std::string png = EncodePng(Pattern(300, 200));
    const struct {
        const char* what;
        size_t chunk;
        int incremental;
    } cases[] = {
        {"in one property", 0, 0},
        {"incrementally in 1000-byte pieces", 1000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardOffer offer(Server().Display(), {{"image/png", png}, {"UTF8_STRING", "a caption"}}, c.chunk);
        ASSERT_TRUE(offer.Owning()) << offer.Problem();
        ProgramRun reader = Probe("reader", {"--paste", "image/png", files.Path("pasted.png")});
        const std::optional<TopWindow> w = Shown(reader, "reader");
        ASSERT_TRUE(w);
        // Without the focus the probe would not get the Ctrl+V that makes it paste.
        ASSERT_TRUE(X().Focus(w->id));
        ASSERT_TRUE(X().PressKey(XK_v, kControl));
        // The file is read only after the probe has reported the paste with its full byte count.
        ASSERT_TRUE(reader.WaitForOutput("pasted image/png " + std::to_string(png.size())));
        EXPECT_TRUE(ReadWholeFile(files.Path("pasted.png")) == png);
        EXPECT_EQ(offer.CompletedIncrementalTransfers(), c.incremental);
        // Checked before this test reads the clipboard itself, so the list holds the reader's
        // request alone.
        EXPECT_EQ(offer.Requests(), (std::vector<std::string> {"image/png"}));

        // Read back here as well, through the other connection of this process.
        EXPECT_EQ(X().ClipboardTargets(),
                  (std::vector<std::string> {"TARGETS", "TIMESTAMP", "UTF8_STRING", "image/png"}));
        EXPECT_EQ(X().ReadClipboard("UTF8_STRING"), "a caption");
        ASSERT_TRUE(X().Close(w->id));
        EXPECT_TRUE(reader.Finish().ExitedWith(0));
    }
}

TEST_F(ClipboardTest, OfferEndsWhenAnotherProgramCopies)
{
    WriteWholeFile(files.Path("theirs.txt"), "theirs");
    ClipboardOffer offer(Server().Display(), {{"UTF8_STRING", "ours"}});
    ASSERT_TRUE(offer.Owning());
    ProgramRun other = Probe("copier", {"--offer", "UTF8_STRING", files.Path("theirs.txt")});
    ASSERT_TRUE(other.WaitForOutput("clipboard-owned"));
    // The old owner hears of its loss through an event on its own connection, which may come after
    // the new owner has printed its line, so this is polled.
    EXPECT_TRUE(WaitUntil([&] { return !offer.Owning(); }));
    EXPECT_EQ(X().ReadClipboard("UTF8_STRING"), "theirs");
}

TEST(ProgramRunTest, ExitStatusSaysHowTheProgramEnded)
{
    TempDir dir;
    // A program that exits has signal 0; one ended by a signal has code -1. In the last case exec
    // puts sleep in the shell's place, so the limit of 300 ms ends the sleeping process itself,
    // with SIGKILL.
    const struct {
        const char* script;
        std::chrono::milliseconds limit;
        bool exited;
        int code;
        int signal;
        bool timedOut;
    } cases[] = {
        {"exit 0", kPatience, true, 0, 0, false},
        {"exit 3", kPatience, true, 3, 0, false},
        {"kill -SEGV $$", kPatience, false, -1, SIGSEGV, false},
        {"exec sleep 60", std::chrono::milliseconds(300), false, -1, SIGKILL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The fields in order: program, arguments, an empty environment, no working directory, and
        // the prefix of the output files.
        ProgramRun run({"/bin/sh", {"-c", c.script}, {}, "", dir.Path("run")});
        ASSERT_TRUE(run.Started()) << run.Problem();
        const ExitStatus s = run.Finish(c.limit);
        EXPECT_EQ(s.exited, c.exited) << s.Describe();
        EXPECT_EQ(s.code, c.code) << s.Describe();
        EXPECT_EQ(s.signal, c.signal) << s.Describe();
        EXPECT_EQ(s.timedOut, c.timedOut) << s.Describe();
    }
}

TEST(ProgramRunTest, ProgramGetsExactlyItsEnvironmentFolderAndOutputFiles)
{
    TempDir dir;
    // LANG is given as an extra to see that it replaces the session's own value instead of
    // standing beside it; the count at the end of the test must be 1.
    std::vector<std::string> env = SessionEnvironment(":42", dir.path(), {"LANG=de_DE.UTF-8", "EXTRA=1"});
    ProgramRun run({"/bin/sh", {"-c", "pwd; env | sort; echo oops >&2"}, env, dir.path(), dir.Path("sh")});
    ASSERT_TRUE(run.Finish().ExitedWith(0));
    // The script sorts what env prints, so the expected list is sorted too.
    std::sort(env.begin(), env.end());
    std::string expected = dir.path() + "\n";
    for (const std::string& e : env)
        expected += e + "\n";
    // The shell adds what it always sets itself.
    std::string out = run.Stdout();
    // LinesStarting returns copies, so the output can be shortened while they are walked. The
    // extra 1 removes the line's newline as well.
    for (const char* own : {"PWD=", "SHLVL=", "_="})
        for (const std::string& line : LinesStarting(out, own))
            out.erase(out.find(line + "\n"), line.size() + 1);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(run.Stderr(), "oops\n");
    EXPECT_EQ(std::count_if(env.begin(), env.end(), [](const std::string& e) { return e.rfind("LANG=", 0) == 0; }), 1);
}

TEST(ProgramRunTest, ProgramThatCannotStartSaysWhy)
{
    TempDir dir;
    ProgramRun missing({dir.Path("no-such-program"), {}, {}, "", dir.Path("m")});
    EXPECT_FALSE(missing.Started());
    EXPECT_NE(missing.Problem().find("no-such-program"), std::string::npos) << missing.Problem();
    // The program exists this time, so only the missing folder can stop the start, and the message
    // must name that step.
    ProgramRun noFolder({"/bin/true", {}, {}, dir.Path("no-such-folder"), dir.Path("f")});
    EXPECT_FALSE(noFolder.Started());
    EXPECT_NE(noFolder.Problem().find("chdir"), std::string::npos) << noFolder.Problem();
    // Waiting for the output of a program that never started must report failure, not hang or
    // crash.
    EXPECT_FALSE(missing.WaitForOutput("anything", std::chrono::milliseconds(10)));
}

TEST(ProgramRunTest, WhatTheProgramStartedGoesWithIt)
{
    TempDir dir;
    pid_t child = 0;
    {
        // The sleep is a child of the shell, not of this process. The shell prints its process
        // number and waits, so both are running when the object goes.
        ProgramRun run({"/bin/sh", {"-c", "sleep 60 & echo $!; wait"}, {}, "", dir.Path("tree")});
        // Waits for the newline, so that the number is complete before it is parsed.
        ASSERT_TRUE(run.WaitForOutput("\n"));
        child = pid_t(std::stol(run.Stdout()));
        // Shows that the sleep was alive before the scope ended; otherwise its absence afterwards
        // would prove nothing.
        ASSERT_EQ(kill(child, 0), 0);
    }
    // Reaped by init once killed; until then kill(…, 0) still finds it.
    EXPECT_TRUE(WaitUntil([&] {
        // The state follows the program's name in parentheses, and Z means killed but not yet
        // reaped. When that happens is up to the process that inherits the orphan, so a zombie
        // counts as gone, as does an empty read.
        const std::string stat = ReadWholeFile("/proc/" + std::to_string(child) + "/stat");
        return stat.empty() || stat.find(") Z ") != std::string::npos;
    }));
}

} // namespace

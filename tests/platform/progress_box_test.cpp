// The progress box: a caption-less box above its owner at the owner's
// top-left corner, whose every text is on the screen when ShowProgress
// returns, drawn as plain text; gone with CloseProgress.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>

#include "platform/device_context.h"
#include "platform/qt_services.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"
#include "tests/platform/application.h"

namespace {

// Stamp draws on this colour and Find compares background pixels too, so the stamps match only
// while the box is filled with the same grey.
const ColorRef kFace = Rgb(192, 192, 192);

// The box's font as a request: the one the box asks for.
Font BoxFont()
{
    // Must stay equal to the font the box uses: the stamps are compared pixel for pixel, and the
    // expected size of the box is worked out from its letters.
    Font font;
    font.face = "MS Sans Serif";
    font.height = -11;
    return font;
}

// A picture of pixels, row by row.
struct Picture {
    // Pixels lie row after row: in a picture 10 wide, At(3, 2) reads pixels[23]. At checks no
    // bounds, so callers keep x and y inside the picture.
    int32_t width = 0, height = 0;
    std::vector<ColorRef> pixels;
    ColorRef At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A text as a device context draws it in the box's font, black on the face,
// cut to the bounding box of its ink.
Picture Stamp(const std::string& text)
{
    Surface s(900, 40, kFace);
    DeviceContext dc(&s);
    dc.SelectFont(BoxFont());
    // With a transparent background only the letters change pixels, so whatever differs from the
    // face colour is ink, softened edges included.
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.TextOut(4, 4, text);
    // The bounds start inside out, so the first ink pixel sets all four. If right is still -1
    // after the scan there was no ink, and the picture returned is empty.
    int32_t left = s.Width(), top = s.Height(), right = -1, bottom = -1;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != kFace) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Picture p;
    if (right < 0)
        return p;
    // Both edges belong to the ink: from column 4 to column 10 makes a width of 7.
    p.width = right - left + 1;
    p.height = bottom - top + 1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            p.pixels.push_back(s.Pixel(x, y));
    return p;
}

// Where the stamp stands in the picture, pixel for pixel; none when nowhere.
std::optional<Point> Find(const Picture& in, const Picture& stamp)
{
    // Without this an empty stamp would match at the first place tried, and a blank text would
    // count as found.
    if (stamp.width == 0)
        return std::nullopt;
    // The bounds let a stamp as large as the picture be tried once, at 0, 0, and a larger one not
    // at all. Rows are searched from the top and each from the left, so the topmost match is the
    // one returned.
    for (int32_t y = 0; y + stamp.height <= in.height; ++y)
        for (int32_t x = 0; x + stamp.width <= in.width; ++x) {
            bool same = true;
            for (int32_t j = 0; same && j < stamp.height; ++j)
                for (int32_t i = 0; same && i < stamp.width; ++i)
                    same = in.At(x + i, y + j) == stamp.At(i, j);
            if (same)
                return Point{x, y};
        }
    return std::nullopt;
}

// What the screen shows of a window's client area.
Picture OnScreen(Window& w)
{
    QWidget* client = ClientWidgetOf(w);
    QWidget* top = client->window();
    // Grabs what the window system shows, not the window's own surface, so drawing that has not
    // been pushed to the screen yet does not count.
    const QImage shot = top->screen()->grabWindow(top->winId()).toImage();
    // The grab covers the whole top-level window, so the client area is read from its offset
    // within it. One widget unit is taken as one pixel of the grab.
    const QPoint origin = client->mapTo(top, QPoint(0, 0));
    Picture p;
    p.width = client->width();
    p.height = client->height();
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            const QRgb c = shot.pixel(origin.x() + x, origin.y() + y);
            p.pixels.push_back(Rgb(qRed(c), qGreen(c), qBlue(c)));
        }
    return p;
}

// An owner whose command handler runs what the test gives it, as a long
// command of the program does.
class Owner : public Window {
public:
    // May be empty; the command is then ignored. The command number plays no part.
    std::function<void()> onCommand;

protected:
    void OnCommandMessage(uint32_t) override
    {
        if (onCommand)
            onCommand();
    }
};

class ProgressBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        WindowClass c;
        c.background = Rgb(255, 255, 255);
        const Rect outer{60, 50, 60 + 700, 50 + 400};
        ASSERT_TRUE(owner.Create(c, "owner", kWsOverlappedWindow | kWsVisible, outer, nullptr, 0));
        ASSERT_TRUE(WaitUntilShown(owner));
        // Lets the owner's first paints finish, so they do not mix with what a test does next.
        ProcessEvents();
    }
    void TearDown() override
    {
        // The box is reached through static functions and not through the fixture, so it is closed
        // here, before the owner it belongs to is destroyed and before another test starts.
        QtServices::CloseProgress();
        ProcessEvents();
    }

    Owner owner;
};

TEST_F(ProgressBoxTest, TheBoxStandsCaptionlessAboveItsOwnerAtTheOwnersTopLeftCorner)
{
    EXPECT_EQ(QtServices::ProgressBoxWindow(), nullptr);
    QtServices::ShowProgress(&owner, "Processing file 1 - 1 ('a.jpg')\nOpening");
    Window* box = QtServices::ProgressBoxWindow();
    ASSERT_NE(box, nullptr);
    QWidget* widget = ClientWidgetOf(*box)->window();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(widget->parentWidget(), ClientWidgetOf(owner)->window()) << "owned by the window that runs the work";
    // The corner meant is that of the owner's client area, in screen coordinates, not the outer
    // corner of its frame.
    EXPECT_EQ(box->GetWindowRect().left, owner.ClientToScreen(Point{0, 0}).x);
    EXPECT_EQ(box->GetWindowRect().top, owner.ClientToScreen(Point{0, 0}).y);
    EXPECT_TRUE(owner.HasFocus() || !box->HasFocus()) << "the box takes no focus";

    // 312 x 44 dialog units of its font (a quarter of the average letter
    // width, an eighth of the cell height), inside a frame of 3 pixels.
    Surface scratch(1, 1);
    DeviceContext dc(&scratch);
    dc.SelectFont(BoxFont());
    const Size letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters divided by 26 give twice the average width, which is then halved with
    // rounding. With letters.cx 338 and cy 13, unitX is (13 + 1) / 2 = 7, so the client area is
    // 2186 / 4 + 6 = 552 wide and 576 / 8 + 6 = 78 high.
    const int32_t unitX = (letters.cx / 26 + 1) / 2, unitY = letters.cy;
    const Rect client = box->GetClientRect();
    EXPECT_EQ(client.Width(), (312 * unitX + 2) / 4 + 6);
    EXPECT_EQ(client.Height(), (44 * unitY + 4) / 8 + 6);
    EXPECT_EQ(box->ClientSurface().Pixel(client.right / 2, client.bottom / 2), kFace);
    // The last column lies in the frame, so it must differ from the face colour.
    EXPECT_NE(box->ClientSurface().Pixel(client.right - 1, client.bottom / 2), kFace) << "a raised edge";

    QtServices::CloseProgress();
    EXPECT_EQ(QtServices::ProgressBoxWindow(), nullptr);
    // Lets work that was put off to the event loop, such as the deletion of widgets, happen before
    // the remaining windows are looked at.
    ProcessEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top != ClientWidgetOf(owner)->window()) << "no box is left";
    QtServices::CloseProgress(); // without a box: nothing
}

TEST_F(ProgressBoxTest, EachTextIsOnTheScreenWhenShowProgressReturnsInTheMiddleOfACommand)
{
    const struct {
        const char* name;
        std::string first;
        std::string second;
    } steps[] = {
        {"opening", "Processing file 1 - 2 ('/photos/a.jpg')", "Opening"},
        {"sharpening", "Processing file 1 - 2 ('/photos/a.jpg')", "Sharpening"},
        {"markup stays literal", "Processing file 2 - 2 ('/photos/<b>R&D</b> & co.tif')", "Saving"},
    };
    std::vector<Picture> seen;
    owner.onCommand = [&] {
        for (const auto& s : steps) {
            // No events are processed between this call and the grab, so the text can only be seen
            // if ShowProgress itself has brought it to the screen.
            QtServices::ShowProgress(&owner, s.first + "\n" + s.second);
            seen.push_back(OnScreen(*QtServices::ProgressBoxWindow()));
        }
    };
    owner.SendCommand(1);
    // Shows that the command ran to its end before SendCommand returned, and keeps the indexing of
    // `seen` below in range.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        // In the markup case the stamp holds the tags and ampersands as characters, so a box that
        // read them as formatting or as a shortcut mark would not match.
        const std::optional<Point> first = Find(seen[i], Stamp(steps[i].first));
        const std::optional<Point> second = Find(seen[i], Stamp(steps[i].second));
        ASSERT_TRUE(first.has_value()) << "the first line, as drawn text, on the screen";
        ASSERT_TRUE(second.has_value()) << "the step on a line of its own";
        EXPECT_GT(second->y, first->y);
        // The positions are those of the ink, and letters such as P and O begin at slightly
        // different distances from the start of the line, hence the 2 pixels.
        EXPECT_NEAR(second->x, first->x, 2) << "both lines start at the left of the text";
        if (i > 0) {
            // At the second step, for example, "Opening" must not be found any more beside
            // "Sharpening".
            EXPECT_FALSE(Find(seen[i], Stamp(steps[i - 1].second)).has_value()) << "the old step is gone";
        }
    }
}

TEST_F(ProgressBoxTest, ALineTooWideKeepsItsBeginningAndItsEndAndTheStepStaysInView)
{
    // The 40 letters in the middle make the line too wide for the box, and lie in the part that
    // may be dropped.
    const std::string deep = "/home/someone/Pictures/" + std::string(40, 'x') + "/2024/wedding/raw/IMG_0042.JPG";
    const std::string text = "Processing file 12 - 240 ('" + deep + "')\nSharpening";
    QtServices::ShowProgress(&owner, text);
    Window* box = QtServices::ProgressBoxWindow();
    ASSERT_NE(box, nullptr);
    const Picture shown = OnScreen(*box);
    EXPECT_FALSE(Find(shown, Stamp("Processing file 12 - 240 ('" + deep + "')")).has_value());
    EXPECT_TRUE(Find(shown, Stamp("Processing file 12 - 240 ('/home/")).has_value());
    // The closing quote and bracket are part of the stamp, so the line must be kept to its last
    // character.
    EXPECT_TRUE(Find(shown, Stamp("IMG_0042.JPG')")).has_value());
    EXPECT_TRUE(Find(shown, Stamp("...")).has_value());
    EXPECT_TRUE(Find(shown, Stamp("Sharpening")).has_value());
}

TEST_F(ProgressBoxTest, EachRunGetsANewBoxAndAnOwnerThatGoesTakesItsBoxAlong)
{
    QtServices::ShowProgress(&owner, "one");
    // A QPointer turns null when its widget is destroyed, so it can be asked about the first box
    // after the box has gone.
    QPointer<QWidget> first = ClientWidgetOf(*QtServices::ProgressBoxWindow())->window();
    QtServices::CloseProgress();
    ProcessEvents();
    EXPECT_TRUE(first.isNull());
    QtServices::ShowProgress(&owner, "two");
    ASSERT_NE(QtServices::ProgressBoxWindow(), nullptr);
    EXPECT_TRUE(QtServices::ProgressBoxWindow()->IsWindowVisible());

    owner.DestroyWindow();
    // Destroying the owner takes the box's window but not the object behind it, so the pointer is
    // still valid and only IsCreated tells the difference.
    EXPECT_FALSE(QtServices::ProgressBoxWindow()->IsCreated());
    QtServices::CloseProgress(); // the box object still goes, and nothing else
    EXPECT_EQ(QtServices::ProgressBoxWindow(), nullptr);
}

} // namespace

/*
 * Checks the shared colours, brushes, pens and fonts that are derived from one base colour and
 * looked up by number. Fixture tests call Init with a base, query the ById lookups and leave the
 * release to TearDown. The log tests stand outside the fixture because they vary the switch and
 * folder, so they pair GuiResourcesInit with GuiResourcesShutdown themselves. CreateFontHelper is
 * exercised alone, with no initialisation.
 */
#include "toolkit/drawing_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system_colours.h"
#include "tests/support/temp_dir.h"

namespace {

class DrawingResourcesTest : public testing::Test {
protected:
    void Init(int r, int g, int b)
    {
        const int rgb[3] = {r, g, b};
        GuiResourcesInit(rgb, 0, "");
    }
    void TearDown() override { GuiResourcesShutdown(); }
};

// Fractions are dropped, not rounded. Id -1 scales by 0.7, so 192 gives 134.4 and ends as 134; the
// values for id 2 fit a factor of 0.86, so 10 gives 8.6 and ends as 8.
TEST_F(DrawingResourcesTest, ColoursDeriveFromTheBaseByTruncation)
{
    struct Case {
        int r, g, b;
        int id;
        ColorRef expected;
    } cases[] = {
        {192, 192, 192, 1, Rgb(192, 192, 192)},
        {192, 192, 192, 2, Rgb(165, 165, 165)},
        {192, 192, 192, 3, Rgb(145, 145, 145)},
        {192, 192, 192, -1, Rgb(134, 134, 134)},
        {192, 192, 192, 0, Rgb(229, 229, 229)},
        {192, 192, 192, 101, Rgb(153, 153, 153)},
        {192, 192, 192, 4, Rgb(0, 255, 0)},
        {255, 255, 255, 0, Rgb(255, 255, 255)},
        {255, 255, 255, 101, Rgb(204, 204, 204)}, // 204.5 truncates
        {0, 0, 0, 0, Rgb(153, 153, 153)},
        {0, 0, 0, 2, Rgb(0, 0, 0)},
        {0, 0, 0, 101, Rgb(0, 0, 0)},
        {0, 0, 0, 4, Rgb(0, 255, 0)},
        {10, 10, 10, -1, Rgb(7, 7, 7)},         // 10 x 0.7 is exactly 7.0
        {10, 200, 30, 101, Rgb(0, 255, 0)},     // both clamps
        {10, 200, 30, 2, Rgb(8, 172, 25)},
        {200, 100, 50, 101, Rgb(255, 58, 0)},   // one clamp each way, one inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b << " id " << c.id);
        Init(c.r, c.g, c.b);
        EXPECT_EQ(ColourById(c.id), c.expected);
        // Lets the next base start from a released state. After the last case TearDown shuts down
        // again, so two shutdowns in a row must be harmless.
        GuiResourcesShutdown();
    }
}

// The ids lie in gaps or just past known ones, such as pen 4 between 3 and 5. An unknown colour
// gives 0, which equals black; the other lookups return the very object of id 1, since pointers
// are compared.
TEST_F(DrawingResourcesTest, UnknownIdsFallBack)
{
    Init(192, 192, 192);
    for (int id : {5, -2, 100, 102}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ColourById(id), 0u);
    }
    for (int id : {0, 7, 102, 200}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(BrushById(id), BrushById(1));
    }
    for (int id : {4, 0, 204}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(PenById(id), PenById(1));
    }
    for (int id : {9, 10, 15, 103}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FontById(id), FontById(1));
    }
}

// Brush and pen numbers do not match: brush 5 is blue and 6 red, pens 5 and 6 are the reverse, and
// pen 1 has the colour of id 0 (229), not of id 1 (192).
TEST_F(DrawingResourcesTest, BrushesAndPensTakeTheirColours)
{
    Init(192, 192, 192);
    struct Case {
        int id;
        ColorRef colour;
    } brushes[] = {
        {1, Rgb(192, 192, 192)}, {2, Rgb(165, 165, 165)}, {3, Rgb(145, 145, 145)},
        {4, Rgb(0, 255, 0)},     {5, Rgb(0, 0, 255)},     {6, Rgb(255, 0, 0)},
        {101, Rgb(153, 153, 153)}, {201, GetSystemColour(SystemColour::ButtonFace)},
        {301, Rgb(210, 210, 210)},
    };
    for (const Case& c : brushes) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(BrushById(c.id)->style, BrushStyle::Solid);
        EXPECT_EQ(BrushById(c.id)->colour, c.colour);
    }
    Case pens[] = {
        {1, Rgb(229, 229, 229)}, {2, Rgb(134, 134, 134)}, {3, Rgb(192, 192, 192)},
        {5, Rgb(255, 0, 0)},     {6, Rgb(0, 0, 255)},
        {199, GetSystemColour(SystemColour::Light3D)},
        {200, GetSystemColour(SystemColour::ButtonHighlight)},
        {201, GetSystemColour(SystemColour::ButtonFace)},
        {202, GetSystemColour(SystemColour::ButtonShadow)},
        {203, GetSystemColour(SystemColour::DarkShadow3D)},
    };
    for (const Case& c : pens) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(*PenById(c.id), SolidPen(c.colour, 1));
    }
}

TEST_F(DrawingResourcesTest, FontsFollowTheirTable)
{
    Init(192, 192, 192);
    const Font* one = FontById(1);
    EXPECT_EQ(one->face, "Arial");
    EXPECT_EQ(one->height, -11);
    EXPECT_EQ(one->weight, 400);
    EXPECT_FALSE(one->italic || one->underline || one->strikeOut);
    EXPECT_EQ(FontById(5)->face, "courier new");
    EXPECT_EQ(FontById(8)->face, "Lucida Console");
    EXPECT_EQ(FontById(2)->weight, 600);
    EXPECT_EQ(FontById(11)->height, -16);
    EXPECT_TRUE(FontById(14)->underline);
    EXPECT_EQ(FontById(101)->escapement, 900);
    EXPECT_EQ(FontById(102)->orientation, 900);
    EXPECT_EQ(FontById(102)->height, -10);
    // Equal attributes, two objects.
    EXPECT_EQ(*FontById(3), *FontById(7));
    EXPECT_NE(FontById(3), FontById(7));
    EXPECT_TRUE(FontById(3)->italic);
}

// Addresses are compared, so a lookup that built an equal object on each call would fail.
TEST_F(DrawingResourcesTest, LookupsAnswerTheSameObjectEveryTime)
{
    Init(192, 192, 192);
    EXPECT_EQ(BrushById(201), BrushById(201));
    EXPECT_EQ(PenById(202), PenById(202));
    EXPECT_EQ(FontById(12), FontById(12));
}

// Binary mode keeps the bytes unchanged for the prefix comparison. A file that cannot be opened
// yields an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GuiResourcesLogTest, OnlyASwitchOfExactlyOneKeepsALog)
{
    const int rgb[3] = {192, 192, 192};
    for (int enabled : {0, 2, -1}) {
        SCOPED_TRACE(enabled);
        TempDir dir;
        GuiResourcesInit(rgb, enabled, dir.path().c_str());
        GuiResourcesShutdown();
        EXPECT_FALSE(std::filesystem::exists(dir.Path("QDLOG.TXT")));
    }
    TempDir dir;
    GuiResourcesInit(rgb, 1, dir.path().c_str());
    // Read while the log is still open, so the heading must have reached the file by the time
    // initialisation returns.
    const std::string opened = ReadAll(dir.Path("QDLOG.TXT"));
    EXPECT_NE(opened.find("*        Log file        *"), std::string::npos);
    GuiResourcesShutdown();
    const std::string closed = ReadAll(dir.Path("QDLOG.TXT"));
    // Finding the earlier text at position 0 proves that shutdown appended and did not rewrite;
    // the next search starts after that text, so the closing banner must be in the added part.
    EXPECT_EQ(closed.rfind(opened, 0), 0u);
    EXPECT_NE(closed.find("*  End of QD log file  *", opened.size()), std::string::npos);
    // Leave logging off for the tests that follow.
    GuiResourcesInit(rgb, 0, "");
    GuiResourcesShutdown();
}

TEST(GuiResourcesLogDeathTest, ALogThatCannotBeCreatedEndsTheProgramWithCodeZero)
{
    // This style reruns the test binary for the child process. The exit happens there, so this
    // process never initialises the resources and needs no shutdown.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int rgb[3] = {192, 192, 192};
    EXPECT_EXIT(GuiResourcesInit(rgb, 1, "/nonexistent-tessvale-folder"), testing::ExitedWithCode(0),
                "Could not create log file in /nonexistent-tessvale-folder");
}

TEST(CreateFontHelperTest, FillsTheFontFromItsArguments)
{
    Font font;
    // The flags 1, 0, 1 must become true, false, true; the zero in the middle exposes a swap of
    // underline with either neighbour.
    CreateFontHelper(&font, -12, 3, 450, 450, 700, 1, 0, 1, "Arial");
    EXPECT_EQ(font, (Font{"Arial", -12, 3, 450, 450, 700, true, false, true}));
}

} // namespace

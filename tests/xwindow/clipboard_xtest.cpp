// The clipboard between the real program and other programs on a real X
// server: a picture another process offers is pasted by a click on Paste,
// a click on Copy offers it back as PNG, BMP and the program's own block, and
// F9 writes the markers of the pasted picture.

#include "tests/xsession/xsession.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/files.h"
#include "tests/xwindow/main_window_geometry.h"

using namespace xs;

namespace {

uint32_t LittleEndian32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// A screenshot-like picture, every pixel its own colour, with red plus
// markers (one-pixel arms) centred at (40, 30) and (25, 100) on black.
RgbImage MarkedPicture()
{
    RgbImage p(180, 130);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Set(x, y, Rgb{uint8_t(x + 40), uint8_t(2 * y + 1), uint8_t((x * y) % 251 + 1)});
    for (const Point c : {Point{40, 30}, Point{25, 100}}) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                p.Set(c.x + dx, c.y + dy, Rgb{0, 0, 0});
        for (const Point d : {Point{0, 0}, Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}})
            p.Set(c.x + d.x, c.y + d.y, Rgb{255, 0, 0});
    }
    return p;
}

// The area of a toolbar button, to see it change between disabled and enabled.
Rect ButtonArea(const Rect& client, int index)
{
    const Point c = ToolButton(client, index);
    return Rect{c.x - 12, c.y - 10, 24, 20};
}

class RealClipboardTest : public XSessionTest {};

TEST_F(RealClipboardTest, AnotherProgramsPngIsPastedAndCopiedBackAsPngBmpAndTheOwnBlock)
{
    const TempDir work;
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    const Rect& client = window->geometry;
    const Rect copyArea = ButtonArea(client, 4);
    ASSERT_TRUE(X().WaitForCapture(copyArea, [](const RgbImage& shot) { return shot.Count({192, 192, 192}) > 0; }));
    const RgbImage copyDisabled = X().Capture(copyArea);

    // The PNG goes in pieces (incremental); the BMP beside it is another
    // picture, which the paste must not take.
    const RgbImage picture = MarkedPicture();
    const std::string png = EncodePng(picture);
    ClipboardOffer offer(Server().Display(),
                         {{"image/png", png}, {"image/bmp", "BM not this one"}, {"UTF8_STRING", "a caption"}}, 4096);
    ASSERT_TRUE(offer.Owning()) << offer.Problem();

    X().Click(ToolButton(client, 3)); // Paste
    EXPECT_TRUE(X().WaitForCapture(copyArea, [&](const RgbImage& now) { return !(now == copyDisabled); }))
        << "Copy is enabled once a picture is pasted";
    EXPECT_EQ(offer.CompletedIncrementalTransfers(), 1);
    const std::vector<std::string> asked = offer.Requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "image/png"), asked.end());
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "image/bmp"), asked.end()) << "PNG comes first";
    SaveScreen("pasted");

    X().Click(ToolButton(client, 4)); // Copy
    ASSERT_TRUE(WaitUntil([&] { return !offer.Owning(); })) << "the program takes the clipboard";
    const auto targets = X().ClipboardTargets();
    ASSERT_TRUE(targets);
    for (const char* type : {"application/x-tessvale-dib", "image/bmp", "image/png"})
        EXPECT_NE(std::find(targets->begin(), targets->end(), type), targets->end()) << type;

    const std::optional<std::string> pngBack = X().ReadClipboard("image/png");
    ASSERT_TRUE(pngBack);
    const std::optional<RgbImage> fromPng = DecodeImage(*pngBack);
    ASSERT_TRUE(fromPng);
    EXPECT_TRUE(*fromPng == picture) << "the PNG shows the pasted picture";

    const std::optional<std::string> bmp = X().ReadClipboard("image/bmp");
    ASSERT_TRUE(bmp);
    const size_t stride = (3 * 180 + 3) / 4 * 4;
    ASSERT_EQ(bmp->size(), 14 + 40 + stride * 130);
    EXPECT_EQ(bmp->substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian32(*bmp, 10), 54u);
    const std::optional<RgbImage> fromBmp = DecodeImage(*bmp);
    ASSERT_TRUE(fromBmp);
    EXPECT_TRUE(*fromBmp == picture) << "the BMP shows the pasted picture";

    const std::optional<std::string> block = X().ReadClipboard("application/x-tessvale-dib");
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, bmp->substr(14)) << "the program's own block is the BMP's, without its file header";
    EXPECT_EQ(LittleEndian32(*block, 4), 180u);
    EXPECT_EQ(LittleEndian32(*block, 8), 130u);

    ASSERT_TRUE(X().Close(window->id));
    const ExitStatus status = run.Finish();
    EXPECT_TRUE(status.ExitedWith(0)) << status.Describe() << "\n" << run.Stderr();
}

TEST_F(RealClipboardTest, F9WritesTheMarkersOfAPastedPictureAndAHeldF9WritesAgain)
{
    const TempDir work;
    ProgramRun run = Run(TESSVALE_BINARY, {}, work.path());
    const auto window = X().WaitForWindow(kMainTitle);
    ASSERT_TRUE(window) << run.Stderr();
    const Rect copyArea = ButtonArea(window->geometry, 4);
    ASSERT_TRUE(X().WaitForCapture(copyArea, [](const RgbImage& shot) { return shot.Count({192, 192, 192}) > 0; }));
    const RgbImage copyDisabled = X().Capture(copyArea);

    ClipboardOffer offer(Server().Display(), {{"image/png", EncodePng(MarkedPicture())}});
    ASSERT_TRUE(offer.Owning()) << offer.Problem();
    X().Click(ToolButton(window->geometry, 3)); // Paste; the click also gives the window the keyboard
    ASSERT_TRUE(X().WaitForCapture(copyArea, [&](const RgbImage& now) { return !(now == copyDisabled); }));

    const std::string crosses = work.Path("crosses.txt");
    ASSERT_TRUE(X().PressKey(XK_F9));
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(crosses) == "25\t100\r\n40\t30\r\n"; })) << ReadWholeFile(crosses);

    // Held down, the key repeats, and every repeat writes the file again.
    ASSERT_TRUE(std::filesystem::remove(crosses));
    ASSERT_TRUE(X().KeyDown(XK_F9));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(crosses); }));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::remove(crosses); }));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(crosses); })) << "a repeat writes it again";
    ASSERT_TRUE(X().KeyUp(XK_F9));
    EXPECT_EQ(ReadWholeFile(crosses), "25\t100\r\n40\t30\r\n");

    ASSERT_TRUE(X().Close(window->id));
    EXPECT_TRUE(run.Finish().ExitedWith(0)) << run.Stderr();
}

} // namespace

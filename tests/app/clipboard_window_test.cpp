// Copy and Paste in the main window, by clicks on their buttons: the block a
// copy leaves, and what a paste makes of every kind of clipboard content,
// through the desktop's own clipboard code.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sys/resource.h>

#include "platform/bitmap_info.h"
#include "platform/test_clipboard.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/clipboard_pictures.h"
#include "tests/support/images.h"
#include "tests/support/process_status.h"
#include "tests/support/sanitizer.h"

namespace {

// Places of the two buttons in the tool bar, as ClickButton and GetButton take them. A change to
// the bar's layout has to be repeated here, or the tests press another button.
constexpr int kToolPaste = 3;
constexpr int kToolCopy = 4;

// The two refusals of a paste. ExpectMessage is given these exact texts, and they mark two
// different ends: without bitmap data the work stays, with invalid data the original is dropped.
constexpr const char* kNoBitmap = "No bitmap data available";
constexpr const char* kInvalidBitmap = "Invalid bitmap data";

BitmapInfoHeader HeaderOf(const std::vector<uint8_t>& block)
{
    // A block too short for a header gives a header of zeros, so a comparison of its fields fails
    // instead of memcpy reading past the end.
    BitmapInfoHeader header{};
    if (block.size() >= sizeof header)
        std::memcpy(&header, block.data(), sizeof header);
    return header;
}

// The picture as the original must hold it after a paste: 8-bit samples in
// the high byte.
::testing::AssertionResult HoldsPicture(const ImageBuffer& image, const Picture& picture)
{
    if (!image.valid)
        return ::testing::AssertionFailure() << "no image";
    // The sizes must agree before the loop, which reads the image at every coordinate of the
    // picture.
    if (image.width != picture.width || image.height != picture.height)
        return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const Rgba p = picture.At(x, y);
            // A sample of 200 must arrive as 51200, with a zero low byte. A value stretched over
            // the full 16 bits, such as 200 * 257, would fail.
            if (image.RedAt(x, y) != p.r * 256 || image.GreenAt(x, y) != p.g * 256 || image.BlueAt(x, y) != p.b * 256)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << image.RedAt(x, y) << "," << image.GreenAt(x, y)
                       << "," << image.BlueAt(x, y) << ", not " << p.r * 256 << "," << p.g * 256 << "," << p.b * 256;
        }
    return ::testing::AssertionSuccess();
}

// StartWithWork gives the list, the selection, the zoom and the rectangle values that differ from
// those of a fresh load. ExpectWorkUntouched and ExpectReset check the same state for opposite
// results, so a paste cannot satisfy both.
class ClipboardWindowTest : public MainWindowTest {
protected:
    // A 16-bit original, shown with one alternative, zoomed out and with the
    // preview rectangle moved: everything a paste resets.
    void StartWithWork()
    {
        FillPattern(frame->original, 200, 170, 3);
        // This comes before the alternative is added because it has to empty the list. The last
        // two rows of the paste table follow each other with one alternative still present, and
        // the count of 1 they expect holds only if the old one goes here.
        frame->OnNewOriginal();
        auto* alternative = new FilteredImage;
        FillPattern(alternative->image, 200, 170, 4);
        frame->alternatives.Add(alternative);
        frame->selection = 0;
        frame->zoom = 0.5;
        // Both coordinates are non-zero, so a return to the corner shows in each, and the square
        // still fits the image: 20 + 150 is within 200, 10 + 150 within 170.
        frame->previewRect = PreviewRect{20, 10, 150, 150};
    }

    void ExpectWorkUntouched(const ImageBuffer& before)
    {
        EXPECT_TRUE(SamePlanes(frame->original, before));
        EXPECT_EQ(frame->alternatives.count, 1);
        EXPECT_EQ(frame->selection, 0);
        EXPECT_EQ(frame->zoom, 0.5);
        EXPECT_EQ(frame->previewRect.x, 20);
    }

    // The window as after a load: no alternatives, "Original", zoom 1, the
    // preview at the corner, and the image commands as the original allows.
    void ExpectReset()
    {
        EXPECT_EQ(frame->alternatives.count, 0);
        EXPECT_EQ(frame->selection, -1);
        EXPECT_EQ(frame->zoom, 1.0);
        EXPECT_EQ(frame->previewRect.x, 0);
        EXPECT_EQ(frame->previewRect.y, 0);
        // The expected state follows from the original itself, so the same check serves a paste
        // that succeeded and one that was refused and left no image.
        const int on = frame->original.valid ? 1 : 0;
        EXPECT_EQ(frame->toolBar->GetButton(kToolCopy)->enabled, on);
        EXPECT_EQ(frame->editBar->GetButton(1)->enabled, on);
        EXPECT_EQ(frame->previewCrop.valid, on);
        EXPECT_EQ(frame->previewSharpened.valid, on);
        if (on) {
            // The crop is 150 wide even for a pasted picture of 5 x 3. With the rectangle at the
            // corner, pixel (1, 1) is the same point in both buffers, and it lies inside the
            // smallest pasted picture, 4 x 2.
            EXPECT_EQ(frame->previewCrop.width, 150);
            EXPECT_EQ(frame->previewCrop.RedAt(1, 1), frame->original.RedAt(1, 1));
        }
    }
};

TEST_F(ClipboardWindowTest, CopyPutsTheHeaderAndRowsOfFourByteMultiples)
{
    // A width of 101 needs 303 bytes a row, which one filler byte brings to 304, the next multiple
    // of four. Three rows and the header make 40 + 912 = 952 bytes.
    FillPattern(frame->original, 101, 3);
    frame->OnNewOriginal();
    ClickButton(frame->toolBar, kToolCopy);

    ASSERT_EQ(ui.clipboardPuts, 1);
    const std::vector<uint8_t>& block = ui.clipboard.dib;
    // This has to stop the test on a wrong size, since the loops below index the block up to its
    // last byte.
    ASSERT_EQ(block.size(), 40u + 3u * 304u);
    const BitmapInfoHeader h = HeaderOf(block);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 101);
    EXPECT_EQ(h.biHeight, 3) << "positive: rows bottom-up";
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, kBiRgb);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biXPelsPerMeter, frame->original.dibHeader.bmiHeader.biXPelsPerMeter);
    EXPECT_EQ(h.biYPelsPerMeter, frame->original.dibHeader.bmiHeader.biYPelsPerMeter);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    for (int32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const uint8_t* line = block.data() + 40 + 304 * row;
        const int32_t y = 2 - row; // the first row in memory is the bottom one
        for (int32_t x = 0; x < 101; ++x) {
            // The bytes of a pixel run blue, green, red, and each is the high byte of a 16-bit
            // sample: 0x12FF is copied as 0x12, cut and not rounded.
            ASSERT_EQ(line[3 * x + 0], frame->original.BlueAt(x, y) >> 8);
            ASSERT_EQ(line[3 * x + 1], frame->original.GreenAt(x, y) >> 8);
            ASSERT_EQ(line[3 * x + 2], frame->original.RedAt(x, y) >> 8);
        }
        EXPECT_EQ(line[303], 0) << "the one filler byte";
    }
    // A wait cursor was begun at least once and each one has ended, so none stays on after the
    // copy.
    EXPECT_EQ(ui.WaitDepth(), 0);
    EXPECT_GE(ui.waitsBegun, 1);
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ClipboardWindowTest, CopyTakesTheShownVersion)
{
    StartWithWork();
    auto* second = new FilteredImage;
    // The second alternative also differs in size from the other two images, so a copy of the
    // wrong one gives a block of another length.
    FillPattern(second->image, 120, 90, 9);
    frame->alternatives.Add(second);
    const struct {
        const char* what;
        int32_t selection;
        const ImageBuffer* shown;
    } cases[] = {
        {"the second alternative", 1, &second->image},
        {"the first alternative", 0, &frame->alternatives.Get(0)->image},
        {"the original", -1, &frame->original},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection is set directly, without a click in the list, so the copy has to read it
        // at the moment of the command. The value -1 stands for the original.
        frame->selection = c.selection;
        ClickButton(frame->toolBar, kToolCopy);
        const ImageBuffer& shown = *c.shown;
        // The expected block is the image's own display bitmap: the 40 header bytes, then stride
        // times height bytes of rows exactly as they lie in memory.
        std::vector<uint8_t> expected(reinterpret_cast<const uint8_t*>(&shown.dibHeader.bmiHeader),
                                      reinterpret_cast<const uint8_t*>(&shown.dibHeader.bmiHeader) + 40);
        expected.insert(expected.end(), shown.dibBits, shown.dibBits + size_t(shown.stride) * size_t(shown.height));
        EXPECT_EQ(ui.clipboard.dib, expected);
    }
}

// A copy that cannot have its memory says so and leaves the clipboard as it
// was (not emptied). The address space is held just above what the process
// uses, so that the block's allocation fails for real; the block is larger
// than the C library's per-thread heaps, which could otherwise serve it from
// space they hold already.
TEST_F(ClipboardWindowTest, CopyWithoutMemoryForTheBlockSaysSoAndKeepsTheClipboard)
{
#ifdef TESSVALE_UNDER_ASAN
    GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#else
    ASSERT_TRUE(frame->original.Create(6000, 6000)); // a block of 108 MB
    frame->OnNewOriginal();
    // Three recognisable bytes stand on the clipboard beforehand. If the copy emptied or replaced
    // it before its allocation failed, they would be gone.
    ui.clipboard = ClipboardImage{ClipboardImage::Source::OwnBitmap, {1, 2, 3}};
    ui.ExpectMessage("Error", "Not enough memory to copy the image", MessageStyle::IconWarning);

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    // Just the soft limit is lowered. The hard limit keeps its old value, so the process may raise
    // the soft one again without special rights.
    rlimit tight = before;
    // The status value is in KiB, so the shift by 10 turns it into bytes. The 8 MiB on top leave
    // room for small allocations, such as the message needs, but not for a block of 108 MB.
    tight.rlim_cur = (StatusKiB("VmSize:") << 10) + (uint64_t(8) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    frame->OnCommand(151);
    // The limit is lifted before the checks below, which allocate memory themselves.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);

    EXPECT_EQ(ui.clipboardPuts, 0);
    EXPECT_EQ(ui.clipboard.dib, (std::vector<uint8_t>{1, 2, 3}));
    // The failing path must end its wait cursor too.
    EXPECT_EQ(ui.WaitDepth(), 0);

    frame->OnCommand(151); // with memory again, the copy works
    EXPECT_EQ(ui.clipboard.dib.size(), 40u + 6000u * 18000u);
#endif
}

TEST_F(ClipboardWindowTest, ACopyTheClipboardDoesNotTakeIsNotReported)
{
    FillPattern(frame->original, 10, 10);
    frame->OnNewOriginal();
    ui.clipboardTakes = false;
    ClickButton(frame->toolBar, kToolCopy);
    // The block was handed over once. The refusal leads to no second attempt and no message.
    EXPECT_EQ(ui.clipboardPuts, 1);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(ui.WaitDepth(), 0);
}

// One table of what another program (or this one) may have left on the
// clipboard, pasted by a click on the Paste button, through the platform's
// clipboard code.
TEST_F(ClipboardWindowTest, PasteTakesWhatTheClipboardOffersAsTheNewOriginal)
{
    ui.UseDesktopClipboard();
    // The two pictures differ in size and colours, so a paste from the wrong one of two offers is
    // noticed. Rows of 5 pixels also need a filler byte (15 to 16), rows of 4 pixels do not.
    const Picture a = Gradient(5, 3);
    const Picture b = Gradient(4, 4, 60);
    const Picture translucent = WithAlpha(Gradient(4, 2, 90), [](int32_t x, int32_t y) -> uint8_t {
        static const uint8_t alphas[] = {0, 64, 128, 255};
        // Along the first row this gives 0, 64, 128 and 255, and the second row is shifted by one,
        // so both rows hold the full range from transparent to opaque.
        return alphas[(x + y) % 4];
    });
    // The whole block has 40 + 3 * 16 = 88 bytes. With 87, the header is still right and only the
    // last row is incomplete.
    std::string cutShort = DibBlock(a);
    cutShort.pop_back();
    // A header that announces 16000 x 16000 pixels, with one pixel's bytes.
    std::string huge = DibBlock(Gradient(1, 1));
    {
        BitmapInfoHeader h;
        std::memcpy(&h, huge.data(), sizeof h);
        // Such a picture needs 16000 rows of 48000 bytes, 768 MB, so the paste must hold the
        // announced size against the block's real length before it reads rows.
        h.biWidth = h.biHeight = 16000;
        std::memcpy(huge.data(), &h, sizeof h);
    }
    // The signature is that of a PNG, so the content looks right at its start and fails only when
    // it is decoded.
    const std::string notAPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "no chunks follow";

    // Invalid and NoBitmap both show one message but differ in what remains: the first leaves no
    // original, the second keeps the image, the alternatives and the view.
    enum class Outcome { Pasted, Invalid, NoBitmap };
    // The rows fix an order of preference: the program's own type, then PNG, then BMP, then other
    // image types, wherever they stand in the offer. A refused block of the own type ends the
    // paste even with a good PNG beside it, while an undecodable PNG gives way to the BMP.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> offered;
        Outcome outcome;
        Picture pasted;
    } cases[] = {
        {"this program's block", {{"application/x-tessvale-dib", DibBlock(a)}}, Outcome::Pasted, a},
        {"its block comes before another picture",
         {{"image/png", PngFile(b)}, {"application/x-tessvale-dib", DibBlock(a)}},
         Outcome::Pasted,
         a},
        {"a 32-bit block under its type",
         {{"application/x-tessvale-dib", DibBlock(a, {32, false})}, {"image/png", PngFile(b)}},
         Outcome::Invalid,
         {}},
        {"a top-down block under its type", {{"application/x-tessvale-dib", DibBlock(a, {24, true})}}, Outcome::Invalid, {}},
        {"a block cut short", {{"application/x-tessvale-dib", cutShort}}, Outcome::Invalid, {}},
        {"a header announcing more than the block holds", {{"application/x-tessvale-dib", huge}}, Outcome::Invalid, {}},
        {"another program's PNG", {{"image/png", PngFile(a)}}, Outcome::Pasted, a},
        {"a PNG with alpha, over white", {{"image/png", PngFile(translucent, true)}}, Outcome::Pasted,
         OverWhite(translucent)},
        {"a BMP", {{"image/bmp", BmpFile(b)}}, Outcome::Pasted, b},
        {"PNG before BMP", {{"image/bmp", BmpFile(b)}, {"image/png", PngFile(a)}}, Outcome::Pasted, a},
        {"an undecodable PNG beside a good BMP", {{"image/png", notAPicture}, {"image/bmp", BmpFile(b)}},
         Outcome::Pasted,
         b},
        {"another image type", {{"text/plain", "a caption"}, {"image/x-portable-pixmap", PpmFile(a)}},
         Outcome::Pasted,
         a},
        {"only an undecodable PNG", {{"image/png", notAPicture}}, Outcome::Invalid, {}},
        {"text only", {{"text/plain", "a caption"}, {"UTF8_STRING", "a caption"}}, Outcome::NoBitmap, {}},
        {"nothing", {}, Outcome::NoBitmap, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithWork();
        ImageBuffer before;
        // A paste replaces the original in place, so the comparison needs a full copy made before
        // it.
        before.CopyRegion(frame->original, 0, 0, frame->original.width, frame->original.height);
        OfferOnClipboard(c.offered);
        // The list of shown messages grows from row to row, so only the difference counts.
        const size_t shownBefore = ui.shown.size();
        if (c.outcome == Outcome::Invalid)
            ui.ExpectMessage("Error", kInvalidBitmap, MessageStyle::IconWarning);
        if (c.outcome == Outcome::NoBitmap)
            ui.ExpectMessage("Error", kNoBitmap, MessageStyle::IconWarning);

        ClickButton(frame->toolBar, kToolPaste);

        EXPECT_EQ(ui.shown.size() - shownBefore, c.outcome == Outcome::Pasted ? 0u : 1u);
        EXPECT_EQ(ui.WaitDepth(), 0);
        switch (c.outcome) {
        case Outcome::Pasted:
            EXPECT_TRUE(HoldsPicture(frame->original, c.pasted));
            EXPECT_EQ(frame->original.kind, 1);
            ExpectReset();
            break;
        case Outcome::Invalid:
            EXPECT_EQ(frame->original.valid, 0) << "the refused bitmap leaves no image";
            ExpectReset();
            break;
        case Outcome::NoBitmap: ExpectWorkUntouched(before); break;
        }
    }
}

// The shown version, copied and pasted again, becomes the original at 8-bit
// precision; the alternatives it came from are gone.
TEST_F(ClipboardWindowTest, CopyThenPasteMakesTheShownVersionTheOriginal)
{
    ui.UseDesktopClipboard();
    StartWithWork();
    // This refers into the list that the paste empties, so the expected image is worked out from
    // it before the paste and the reference is not used afterwards.
    const ImageBuffer& alternative = frame->alternatives.Get(0)->image;
    ImageBuffer expected;
    FillImage(expected, alternative.width, alternative.height, [&](int32_t x, int32_t y, int c) -> uint16_t {
        const uint16_t s = c == 0 ? alternative.RedAt(x, y) : c == 1 ? alternative.GreenAt(x, y) : alternative.BlueAt(x, y);
        // Dropping the low byte is what the way through 8 bits does: 0x12FF goes out as 0x12 and
        // comes back as 0x1200.
        return uint16_t(s & 0xFF00);
    });
    ASSERT_FALSE(SamePlanes(expected, alternative)) << "the pattern has low bytes to lose";

    ClickButton(frame->toolBar, kToolCopy);
    const std::vector<std::string> types = ClipboardTypes();
    // One copy offers three types. The paste that follows finds the program's own block among them
    // and prefers it.
    EXPECT_EQ(types, (std::vector<std::string>{"application/x-tessvale-dib", "image/bmp", "image/png"}));
    ClickButton(frame->toolBar, kToolPaste);

    EXPECT_TRUE(SamePlanes(frame->original, expected));
    EXPECT_EQ(frame->original.kind, 1);
    ExpectReset();
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(ClipboardWindowTest, PasteWithoutAnyPictureKeepsAStartedWindowEmpty)
{
    ui.ExpectMessage("Error", kNoBitmap, MessageStyle::IconWarning);
    ClickButton(frame->toolBar, kToolPaste);
    EXPECT_EQ(frame->original.valid, 0);
    EXPECT_EQ(frame->toolBar->GetButton(kToolCopy)->enabled, 0);
    // The clipboard is asked once, and the refusal must not enable Copy, as there is still nothing
    // to copy.
    EXPECT_EQ(ui.clipboardGets, 1);
    EXPECT_EQ(ui.WaitDepth(), 0);
}

// Pictures that none decodes end like a refused bitmap, without a block.
TEST_F(ClipboardWindowTest, UndecodablePicturesLeaveNoImage)
{
    StartWithWork();
    // The source alone tells that a picture was offered. The block is empty, yet the message must
    // be the one for invalid data and the original must go.
    ui.clipboard = ClipboardImage{ClipboardImage::Source::Undecodable, {}};
    ui.ExpectMessage("Error", kInvalidBitmap, MessageStyle::IconWarning);
    ClickButton(frame->toolBar, kToolPaste);
    EXPECT_EQ(frame->original.valid, 0);
    ExpectReset();
}

} // namespace

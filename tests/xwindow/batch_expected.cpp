/*
 * Makes the photos the batch tests feed to the program and computes, in the test process, the
 * bytes and pixels they later compare against. Both comparisons are exact, so the sharpening
 * parameters, font and colours here must match the program's.
 */
#include "tests/xwindow/batch_expected.h"

#include <algorithm>
#include <cstdlib>

#include "engine/image_buffer.h"
#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/test_desktop.h"
#include "tests/support/files.h"
#include "tests/support/images.h"

namespace batch_expected {

bool WriteJpeg(const std::string& path, int width, int height, uint32_t seed)
{
    ImageBuffer image;
    FillPattern(image, width, height, seed); // a JPEG's kind
    return image.Save(path.c_str(), 0);
}

std::string SharpenedFile(const std::string& path, const std::string& scratch)
{
    ImageBuffer source, result;
    std::string error;
    if (!source.Load(path.c_str(), error))
        return "";
    // The result starts as a full-size copy; Sharpen then reads from the untouched source.
    result.CopyRegion(source, 0, 0, source.width, source.height);
    if (!result.Sharpen(source, FilterParams{}) || !result.Save(scratch.c_str(), 0))
        return "";
    return ReadWholeFile(scratch);
}

xs::RgbImage BoxText(const std::string& text)
{
    // Text needs an application object, for this drawing only; this
    // process shows nothing.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt picks its platform when the application object is created, so the variable has to be set
    // first.
    EnsureTestApplication();
    const ColorRef face = Rgb(192, 192, 192);
    // Only these 1200 by 40 pixels are scanned, so a longer text would lose its end.
    Surface s(1200, 40, face);
    DeviceContext dc(&s);
    Font font;
    font.face = "MS Sans Serif";
    font.height = -11;
    dc.SelectFont(font);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.TextOut(4, 4, text);
    // The bounds start inverted, so the first ink pixel sets all four; right stays -1 without ink.
    int left = s.Width(), top = s.Height(), right = -1, bottom = -1;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != face) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    xs::RgbImage p;
    if (right < 0) {
        EndTestApplication();
        return p;
    }
    // Both edges are inclusive: ink from x 4 to 10 is 7 wide.
    p = xs::RgbImage(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const ColorRef c = s.Pixel(x, y);
            p.Set(x - left, y - top, {uint8_t(RedOf(c)), uint8_t(GreenOf(c)), uint8_t(BlueOf(c))});
        }
    EndTestApplication();
    return p;
}

} // namespace batch_expected

#pragma once

#include <cstdint>
#include <vector>

#include "app/image_view.h"
#include "app/main_frame.h"
#include "app/preview_pane.h"
#include "platform/surface.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/images.h"

// The colour on the screen of an image pixel: the high byte of each sample.
inline ColorRef ShownColour(const ImageBuffer& image, int32_t x, int32_t y)
{
    return Rgb(image.RedAt(x, y) >> 8, image.GreenAt(x, y) >> 8, image.BlueAt(x, y) >> 8);
}

// The main window with an image in it, as a load leaves it, and ways to look
// at the image view and the preview pane.
class ImageWindowTest : public MainWindowTest {
protected:
    // A w x h test pattern becomes the original, followed by the reset
    // that every new original gets; the window then paints.
    void GiveOriginal(int32_t w, int32_t h, uint32_t seed = 1)
    {
        FillPattern(frame->original, w, h, seed);
        frame->OnNewOriginal();
        ProcessEvents();
    }

    ImageView& View() { return *frame->imageView; }
    PreviewPane& Pane() { return *frame->previewPane; }

    // Every pixel of a window's client area, row by row.
    static std::vector<ColorRef> Pixels(Window& window)
    {
        const Surface& s = window.ClientSurface();
        return Area(s, Rect{0, 0, s.Width(), s.Height()});
    }

    // The window painted afresh, whole, in its present state.
    static std::vector<ColorRef> FreshPaint(Window& window)
    {
        window.Invalidate(true);
        window.UpdateWindow();
        return Pixels(window);
    }

    // Where the first pixel of two pictures of one window differs, for the
    // failure message; "none" when they are equal.
    static std::string FirstDifference(Window& window, const std::vector<ColorRef>& a,
                                       const std::vector<ColorRef>& b)
    {
        const int32_t w = window.ClientSurface().Width();
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return "(" + std::to_string(int32_t(i) % w) + ", " + std::to_string(int32_t(i) / w) + ")";
        return a.size() == b.size() ? "none" : "sizes differ";
    }

    void ScrollTo(int bar, int32_t position)
    {
        View().SendScroll(bar, kSbThumbTrack, position);
        ProcessEvents();
    }

    void PressAndRelease(Point at, TestInput::Button button = TestInput::Button::Left)
    {
        TestInput::Move(View(), at);
        TestInput::Press(View(), button, at);
        TestInput::Release(View(), button, at);
        ProcessEvents();
    }
};

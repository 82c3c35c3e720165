#pragma once

// Where things are in the program's main window at its start size, in the
// window's client pixels (the program's own layout, restated for tests that
// see it only from outside).

#include "tests/xsession/x_client.h"

namespace xs {

inline constexpr const char* kMainTitle = "Tessvale 1.1 - by Kelvor";
inline constexpr int kClientWidth = 922;
inline constexpr int kClientHeight = 623;
inline constexpr int kPanelX = 768; // inner width 921 - 153
inline constexpr int kPanelY = 333;

// The Decrease / Increase button of parameter row r (radius, intensity,
// control, edge, iterations), in screen coordinates.
inline Point DecreaseButton(const Rect& client, int row)
{
    return client.At(kPanelX + 110 + 7, kPanelY + 7 + 20 * row + 10);
}
inline Point IncreaseButton(const Rect& client, int row)
{
    return client.At(kPanelX + 110 + 15 + 7, kPanelY + 7 + 20 * row + 10);
}

// The value text of row r, on the screen.
inline Rect ValueArea(const Rect& client, int row)
{
    const Point p = client.At(kPanelX + 55, kPanelY + 10 + 20 * row);
    return Rect{p.x, p.y, 107 - 55, 15};
}

// The toolbar's buttons by index 1..7 (Load, Save, Paste, Copy, Zoom in,
// Zoom out, Batch), and the Add and Delete buttons.
inline Point ToolButton(const Rect& client, int index)
{
    static constexpr int kX[] = {0, 31, 62, 93, 136, 167, 210};
    return client.At(1 + kX[index - 1] + 15, 1 + 13);
}
inline Point AddButton(const Rect& client) { return client.At(kPanelX + 2 + 2 + 35, kPanelY + 110 + 2 + 13); }
inline Point DeleteButton(const Rect& client) { return client.At(kPanelX + 2 + 76 + 35, kPanelY + 110 + 2 + 13); }

// The image view's top-left corner and the preview pane's two crops (the
// sharpened one below the crop, 3 pixels under a square `side` high).
inline Point ImageViewOrigin(const Rect& client) { return client.At(1, 30); }
inline Point PreviewCropOrigin(const Rect& client) { return client.At(kPanelX + 2, 30 + 2); }
inline Point PreviewSharpenedOrigin(const Rect& client, int side = 150) { return client.At(kPanelX + 2, 30 + side + 5); }

// What the image view shows of an image larger than itself, between its
// scroll bars (16 pixels each) at the start size.
inline constexpr int kViewShownWidth = 764 - 16;
inline constexpr int kViewShownHeight = 573 - 16;

} // namespace xs

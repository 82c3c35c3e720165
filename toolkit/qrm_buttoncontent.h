#pragma once

class DeviceContext;

// Something that draws a button's content itself, in place of a bitmap. The
// button bar centres it on the button face; the client owns it, and the bar
// neither creates nor deletes it.
class QRMbuttoncontent {
public:
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Paints the content with its top-left corner at (x, y).
    virtual void Draw(DeviceContext* dc, int x, int y) = 0;

protected:
    ~QRMbuttoncontent() = default;
};

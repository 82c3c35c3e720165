#pragma once

#include <cstdint>

#include "platform/drawing_objects.h"
#include "toolkit/qrm_button.h"
#include "toolkit/qrm_pane.h"

class ClientDC;
class QRMtooltip;
class Surface;

// A flat strip of up to 60 owner-drawn push buttons and 299 etched
// separators, a child pane of a QRMframe. While the pointer is over the bar it
// tracks it with the mouse capture and one client device context: the button
// under the pointer is raised (hot), a held one sunken. A second after the
// pointer entered the bar, the hot button's tooltip shows, and from then on
// every button that becomes hot shows its tip at once, until a press or the
// end of the tracking.
//
// A click (press and release over one enabled button) ends the tracking and
// releases the capture before the parent frame's OnCommand receives the
// button's command id, so the command may run dialogs of its own. An
// auto-repeat button sends its command at the press and then by the repeat
// timer while it is held (every 30 ms with Shift, else from the 16th tick);
// a fire-on-press button sends it at the press and ends the tracking.
//
// Buttons are addressed by their 1-based index in the order they were added;
// every per-button operation ignores an index outside 1 .. count. The fields
// of a record that no operation sets (label, tip2, the marker, the flags,
// content) are set by the client through GetButton.
class QRMbuttonbar : public QRMpane {
public:
    static constexpr int kMaxButtons = 60;
    static constexpr int kMaxSeparators = 299;
    static constexpr uint32_t kRepeatTimer = 1235; // every 30 ms while an auto-repeat button is held
    static constexpr uint32_t kTipTimer = 1236;    // 1000 ms after tracking starts
    static constexpr uint32_t kRepeatMs = 30;
    static constexpr uint32_t kTipDelayMs = 1000;

    QRMbuttonbar();
    // Ends any tracking (the capture goes, the tip goes), then frees the
    // records and the bitmaps.
    ~QRMbuttonbar() override;

    void OnCreated() override;
    void OnDraw(DeviceContext* dc) override;
    // Every press code presses and every release code releases.
    void OnMouseDown(int code, int x, int y) override;
    void OnMouseUp(int code, int x, int y) override;
    void OnMouseMoved(int code, int x, int y) override;

    // Buttons and separators.
    // Appends a button and answers its index; 0, adding nothing, once 60
    // exist or when its record cannot be had.
    int AddButton(int x, int y, int w, int h, uint32_t id);
    void SetAlwaysRaised(int index);
    // 10001 .. 19999 set a painted pictogram; any other id loads that bitmap
    // resource with its greys mapped to the system's 3-D colours.
    void SetImage(int index, int id);
    // Cut to 99 characters.
    void SetTip(int index, const char* text);
    // Sets the flag and never redraws.
    void SetEnabledFlag(int index, int on);
    // Sets the flag and redraws the button when the value changed.
    void SetEnabled(int index, int on);
    // Separators beyond the 299th are ignored.
    void AddSeparator(int x);
    // The record of a button, or null for an index outside 1 .. count.
    QRMbutton* GetButton(int index);

    // Drawing. State -1 normal, 0 hot, 1 pressed.
    void DrawButton(DeviceContext* dc, int index, int state);
    // Draws the button in state -1 on a temporary client context.
    void RedrawButton(int index);

    void ShowTip();
    void HideTip();

    void OnTimer(uint32_t id) override;
    void OnCaptureChanged(Window* gaining) override;

    // --- fields ---
    Window* owner = nullptr;     // the parent, which receives the commands
    ClientDC* trackDC = nullptr; // exists exactly while the bar tracks the pointer
    int hot = 0;                 // the hot (raised or held) button, 0 none
    int pressed = 0;             // 1 while the hot button is held down
    int underPointer = 0;        // the enabled button under the pointer at the last move
    int count = 0;
    QRMbutton* buttons[kMaxButtons + 1] = {}; // by index 1 .. count; owned
    Surface* bitmaps[kMaxButtons + 1] = {};   // each button's bitmap by index; owned
    Pen facePen;
    Pen highlightPen;
    Pen shadowPen;
    Pen darkShadowPen;
    ColorRef faceColour;
    int repeatTicks = 0; // auto-repeat ticks since the press
    int tipMode = 0;     // 1 once the tooltip delay has passed in this tracking
    QRMtooltip* tooltip = nullptr; // owned
    int separatorCount = 0;
    int separators[kMaxSeparators + 1] = {}; // x of each separator by index 1 .. separatorCount

private:
    bool Valid(int index) const { return index >= 1 && index <= count; }
    int HitTest(int x, int y) const;
    // Hands a command to the owner's OnCommand.
    void Fire(uint32_t commandId);
    // The pointer left the bar: the hot button drawn normal, the context and
    // the capture given up, the tip hidden.
    void EndTrackingOnLeave();
    // Tracking ends without giving up the capture (it is gone, or kept).
    void EndTrackingInPlace();
    void DrawLabelBox(DeviceContext* dc, int index, int d);
};

// Creates the window of a bar that the caller has constructed: a child of
// `parent` at (0, 0, 1, 1), shown, with double-clicks, the arrow cursor and
// the button-face background. Answers whether the window was created.
bool CreateButtonBar(Window* parent, QRMbuttonbar* bar, uint32_t id);

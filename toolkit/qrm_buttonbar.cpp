/*
 * Runs a bar of flat buttons: it stores them, paints them, follows the pointer and sends command
 * ids to the owning frame. A move over the bar starts a tracking, which lasts as long as `trackDC`
 * exists and holds the mouse capture. During it `hot` is the highlighted button, `underPointer`
 * the one now beneath the pointer, `pressed` whether the mouse button is down and `tipMode`
 * whether tips show at once. Presses, releases and timer ticks act on that shared state, and
 * leaving the bar or losing the capture clears it. Buttons and separators are numbered from 1, and
 * 0 means none.
 */
#include "toolkit/qrm_buttonbar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/string_cache.h"
#include "platform/bitmap_resources.h"
#include "platform/device_context.h"
#include "platform/key_state.h"
#include "platform/popup_window.h"
#include "platform/surface.h"
#include "platform/system_colours.h"
#include "platform/virtual_keys.h"
#include "platform/window_device_contexts.h"
#include "toolkit/drawing_resources.h"
#include "toolkit/glyphs.h"
#include "toolkit/qrm_buttoncontent.h"
#include "toolkit/qrm_frame.h"
#include "toolkit/qrm_tooltip.h"

namespace {

ColorRef Sys(SystemColour which)
{
    return GetSystemColour(which);
}

void CopyCut(char* to, size_t room, const char* text)
{
    // `room` counts the terminator, so a field of 100 keeps at most 99 characters; it must be at
    // least 1. A null text gives an empty string.
    const size_t length = text ? std::min(std::strlen(text), room - 1) : 0;
    if (length)
        std::memcpy(to, text, length);
    to[length] = '\0';
}

// A run of lines through the points, the last point left unpainted.
void Run(DeviceContext* dc, const Pen& pen, Point a, Point b, Point c)
{
    dc->SelectPen(pen);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
    dc->LineTo(c.x, c.y);
}

} // namespace

QRMbuttonbar::QRMbuttonbar()
    : facePen(SolidPen(Sys(SystemColour::ButtonFace), 1))
    , highlightPen(SolidPen(Sys(SystemColour::ButtonHighlight), 1))
    , shadowPen(SolidPen(Sys(SystemColour::ButtonShadow), 1))
    , darkShadowPen(SolidPen(Sys(SystemColour::DarkShadow3D), 1))
    , faceColour(Sys(SystemColour::ButtonFace))
{
}

QRMbuttonbar::~QRMbuttonbar()
{
    // A bar that goes while it tracks the pointer or shows a tip gives up all
    // of it first: nothing it drew with or showed outlives it.
    delete trackDC;
    trackDC = nullptr;
    // The state is cleared before the capture is released, so that a capture notice finds no
    // tracking to end.
    hot = pressed = underPointer = tipMode = 0;
    KillTimer(kRepeatTimer);
    KillTimer(kTipTimer);
    if (GetCapture() == this)
        ReleaseCapture();
    HideTip();
    for (int i = 1; i <= count; ++i) {
        // The records come from malloc in AddButton and need free, while the bitmaps are C++
        // objects and need delete. The content objects belong to the client and are left alone.
        std::free(buttons[i]);
        buttons[i] = nullptr;
        delete bitmaps[i];
        bitmaps[i] = nullptr;
    }
    count = 0;
}

bool CreateButtonBar(Window* parent, QRMbuttonbar* bar, uint32_t id)
{
    if (!bar)
        return false;
    WindowClass windowClass;
    windowClass.style = kCsDblClks;
    windowClass.cursor = CursorShape::Arrow;
    // Brush 201 has the button face colour once GuiResourcesInit has run; before that the lookup
    // lends the black fallback brush.
    windowClass.background = BrushById(201)->colour;
    // The bar starts as a single pixel, so whoever creates it has to give it its real size.
    return bar->Create(windowClass, "Mivra", kWsChild | kWsVisible | kWsClipChildren, Rect{0, 0, 1, 1}, parent,
                       id);
}

void QRMbuttonbar::OnCreated()
{
    owner = GetParent();
}

// --- buttons and separators ---

int QRMbuttonbar::AddButton(int x, int y, int w, int h, uint32_t id)
{
    // 0 reports a full bar or failed memory; it can't be mistaken for a button, as the first index
    // is 1.
    if (count >= kMaxButtons)
        return 0;
    auto* b = static_cast<QRMbutton*>(std::malloc(sizeof(QRMbutton)));
    if (!b)
        return 0;
    // malloc leaves the record uninitialised, so every field has to be set here, including a field
    // added later.
    b->x = x;
    b->y = y;
    b->width = w;
    b->height = h;
    b->commandId = id;
    b->label[0] = '\0';
    b->bitmapWidth = 0;
    b->bitmapHeight = 0;
    b->tip[0] = '\0';
    b->tip2[0] = '\0';
    b->markerX = -1;
    b->markerY = -1;
    b->alwaysRaised = 0;
    b->autoRepeat = 0;
    b->fireOnPress = 0;
    b->glyph = 0;
    b->enabled = 1;
    b->checkMark = 0;
    b->content = nullptr;
    // Counting up before storing leaves slot 0 unused, which lets 0 stand for no button elsewhere.
    buttons[++count] = b;
    return count;
}

void QRMbuttonbar::SetAlwaysRaised(int index)
{
    if (Valid(index))
        buttons[index]->alwaysRaised = 1;
}

void QRMbuttonbar::SetImage(int index, int id)
{
    if (!Valid(index))
        return;
    QRMbutton* b = buttons[index];
    // Both bounds are exclusive: 10001 to 19999 name a painted pictogram, while 10000 and 20000
    // are loaded as bitmaps. A bitmap set earlier stays in place.
    if (id > 10000 && id < 20000) {
        b->glyph = id;
        return;
    }
    // The bitmap's greys, white and black are swapped for system colours, so that its shading
    // matches the button edges.
    const ColourMapEntry map[4] = {
        {Rgb(192, 192, 192), Sys(SystemColour::ButtonFace)},
        {Rgb(255, 255, 255), Sys(SystemColour::ButtonHighlight)},
        {Rgb(128, 128, 128), Sys(SystemColour::ButtonShadow)},
        {Rgb(0, 0, 0), Sys(SystemColour::DarkShadow3D)},
    };
    std::unique_ptr<Surface> loaded = CreateMappedBitmap(uint32_t(id), map, 4);
    delete bitmaps[index];
    bitmaps[index] = loaded.release();
    // When no bitmap was loaded the slot is null and the size 0, and DrawButton then leaves the
    // picture out.
    b->bitmapWidth = bitmaps[index] ? bitmaps[index]->Width() : 0;
    b->bitmapHeight = bitmaps[index] ? bitmaps[index]->Height() : 0;
}

void QRMbuttonbar::SetTip(int index, const char* text)
{
    if (Valid(index))
        CopyCut(buttons[index]->tip, sizeof(buttons[index]->tip), text);
}

void QRMbuttonbar::SetEnabledFlag(int index, int on)
{
    // Changes the flag without repainting, unlike SetEnabled, so the new look appears only at the
    // next drawing.
    if (Valid(index))
        buttons[index]->enabled = on;
}

void QRMbuttonbar::SetEnabled(int index, int on)
{
    // An unchanged value returns early, which spares a repaint when the owner sets the same state
    // again and again.
    if (!Valid(index) || buttons[index]->enabled == on)
        return;
    buttons[index]->enabled = on;
    RedrawButton(index);
}

void QRMbuttonbar::AddSeparator(int x)
{
    // Separators beyond the limit are dropped without a report.
    if (separatorCount >= kMaxSeparators)
        return;
    separators[++separatorCount] = x;
}

QRMbutton* QRMbuttonbar::GetButton(int index)
{
    return Valid(index) ? buttons[index] : nullptr;
}

// --- drawing ---

void QRMbuttonbar::DrawButton(DeviceContext* dc, int index, int state)
{
    // `state` is -1 for normal, 0 for hot and 1 for pressed; another value paints the face without
    // edges.
    if (!dc || !Valid(index))
        return;
    const QRMbutton* b = buttons[index];
    int x = b->x, y = b->y;
    const int w = b->width, h = b->height;
    const bool raised = b->alwaysRaised == 1;

    dc->FillSolidRect(x + 1, y + 1, w - 1, h - 1, faceColour);

    // The edges: an outer ring, and an inner one for always-raised buttons.
    const Pen* outerTopLeft = nullptr;
    const Pen* outerBottomRight = nullptr;
    const Pen* innerTopLeft = nullptr;
    const Pen* innerBottomRight = nullptr;
    // `d` moves the contents one pixel right and down while the button is pressed, to match the
    // sunken edges.
    int d = 0;
    if (state == -1 && !raised) {
        // A flat button still paints its ring, in the face colour, to wipe out the edges left from
        // being hot or pressed.
        outerTopLeft = outerBottomRight = &facePen;
    } else if ((state == -1 || state == 0) && raised) {
        outerTopLeft = &highlightPen;
        outerBottomRight = &darkShadowPen;
        innerTopLeft = &highlightPen;
        innerBottomRight = &shadowPen;
    } else if (state == 0) {
        outerTopLeft = &highlightPen;
        outerBottomRight = &shadowPen;
    } else if (state == 1) {
        outerTopLeft = &shadowPen;
        outerBottomRight = &highlightPen;
        if (raised) {
            innerTopLeft = &shadowPen;
            innerBottomRight = &highlightPen;
        }
        d = 1;
    }
    if (outerTopLeft) {
        // Both runs start at the lower left corner, so that pixel ends in the second pen's colour.
        // As a run leaves out its last point, neither paints (x + w, y).
        Run(dc, *outerTopLeft, {x, y + h}, {x, y}, {x + w, y});
        Run(dc, *outerBottomRight, {x, y + h}, {x + w, y + h}, {x + w, y});
    }
    if (innerTopLeft) {
        Run(dc, *innerTopLeft, {x + 1, y + h - 1}, {x + 1, y + 1}, {x + w - 1, y + 1});
        Run(dc, *innerBottomRight, {x + 1, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y + 1});
    }

    // A button whose tip is the label-box key shows its label in a box.
    if (b->tip[0] != '\0' && std::strcmp(b->tip, GetCachedString(1124)) == 0) {
        // Returns right after the box, so such a button gets none of the content, marker,
        // pictogram, tick or disabled pattern below.
        DrawLabelBox(dc, index, d);
        return;
    }

    if (b->label[0] != '\0') {
        dc->SelectFont(*FontById(1));
        dc->SetBkMode(BackgroundMode::Transparent);
        dc->SetTextAlign(kAlignCenter);
        dc->TextOut(x + w / 2 + d, y + h / 2 + d - 7, b->label);
    }
    // A content object takes precedence; the bitmap and its marker are drawn only without one.
    if (b->content) {
        const int contentHeight = b->content->GetHeight();
        const int contentWidth = b->content->GetWidth();
        b->content->Draw(dc, x + w / 2 - contentWidth / 2 + d, y + h / 2 - contentHeight / 2 + d);
    } else if (const Surface* bitmap = bitmaps[index]) {
        const int bw = b->bitmapWidth, bh = b->bitmapHeight;
        dc->BitBlt(x + w / 2 - bw / 2 + d, y + h / 2 - bh / 2 + d, bw, bh, *bitmap, 0, 0);
        if (b->markerX >= 0) {
            x = x + b->markerX + d;
            y = y + b->markerY + d;
            DrawGlyph(dc, x, y, 10000);
        }
    }
    if (const int g = b->glyph; g > 0) {
        if (g >= 11000)
            x += 1;
        // The last three digits choose the pictogram and the thousands its trimmings: 10199 and
        // 11199 both draw tile 199.
        DrawGlyph(dc, x + 6 + d, y + 5 + d, g % 1000);
        // The two lines form a shadow along the bottom and right of a 15 x 15 tile. The tile fills
        // x + 6 to x + 20 and y + 5 to y + 19, so they lie at y + 20 and x + 21. Codes up to 11000
        // also get a sparkle near the upper left corner.
        if (g >= 10000 && g <= 12000) {
            dc->FillSolidRect(x + 7 + d, y + 20 + d, 15, 1, Rgb(128, 128, 128));
            dc->FillSolidRect(x + 21 + d, y + 6 + d, 1, 15, Rgb(128, 128, 128));
            if (g <= 11000) {
                x = x + 7 + d;
                y = y + 6 + d;
                DrawGlyph(dc, x, y, 10000);
            }
        }
    }
    if (b->checkMark == 1)
        DrawGlyph(dc, x + 3, y + 3, 4);
    if (b->enabled != 1) {
        // The disabled look: every other pixel in the face colour of the moment.
        const ColorRef face = Sys(SystemColour::ButtonFace);
        for (int j = 2; j <= h - 1; ++j)
            for (int i = 2; i <= w - 1; ++i)
                if ((i + j) % 2 == 0)
                    dc->SetPixel(x + i, y + j, face);
    }
}

// Relies on DrawButton for a valid index, a context and the painted face and edges; `d` is the
// same press offset as there.
void QRMbuttonbar::DrawLabelBox(DeviceContext* dc, int index, int d)
{
    const QRMbutton* b = buttons[index];
    const int x = b->x, y = b->y, w = b->width, h = b->height;
    if (const Surface* bitmap = bitmaps[index]) {
        const int bw = b->bitmapWidth, bh = b->bitmapHeight;
        dc->BitBlt(x + 3 + d, y + h / 2 - bh / 2 + d, bw, bh, *bitmap, 0, 0);
    }
    Font boxFont;
    CreateFontHelper(&boxFont, -12, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc->SelectFont(boxFont);
    const ColorRef face = Sys(SystemColour::ButtonFace);
    // Mixes two parts of face colour with one part of white: a channel of 192 becomes (384 + 255)
    // / 3 = 213.
    dc->SetBkColor(Rgb((2 * RedOf(face) + 255) / 3, (2 * GreenOf(face) + 255) / 3, (2 * BlueOf(face) + 255) / 3));
    dc->SetTextColor(Rgb(0, 0, 128));
    dc->SetBkMode(BackgroundMode::Opaque);
    const Rect box{x + 11 + d, y + 4 + d, x + w + d - 4, y + h + d - 3};

    std::string text = b->label;
    if (!text.empty()) {
        int32_t fit = 0;
        // Measures how many characters fit in w - 32 pixels, at least 1. With w = 100 the text may
        // take 68 of the 80 pixels between its start and the right edge of the box, which leaves
        // 12 for the dots.
        dc->GetTextExtentEx(text, std::max(w - 32, 1), &fit);
        if (size_t(fit) < text.size())
            text = text.substr(0, size_t(fit)) + "...";
    }
    // The opaque flag fills the whole box with the background colour, and clipping cuts text that
    // is still too wide.
    dc->ExtTextOut(x + 16 + d, y + 5 + d, kTextClipped | kTextOpaque, &box, text);

    const ColorRef dots = Rgb(0, 0, 128);
    for (int i = box.left; i <= box.right; i += 2) {
        dc->SetPixel(i, box.top, dots);
        dc->SetPixel(i, box.bottom - 1, dots);
    }
    for (int j = box.top; j < box.bottom; j += 2) {
        dc->SetPixel(box.left, j, dots);
        dc->SetPixel(box.right - 1, j, dots);
    }
    // Selects a lasting font again, since `boxFont` ends with this method while the context goes
    // on being used.
    dc->SelectFont(*FontById(1));
}

void QRMbuttonbar::RedrawButton(int index)
{
    if (!Valid(index))
        return;
    // Uses a context of its own, so it works outside a paint request and without a tracking.
    ClientDC dc(*this);
    DrawButton(&dc, index, -1);
}

void QRMbuttonbar::OnDraw(DeviceContext* dc)
{
    for (int i = 1; i <= count; ++i) {
        int state = -1;
        // A pressed button shows as sunken only while the pointer is on it; once dragged off it is
        // painted normal, as OnMouseMoved does.
        if (i == hot && i == underPointer)
            state = pressed == 1 ? 1 : 0;
        DrawButton(dc, i, state);
    }
    int cw = 0, ch = 0;
    GetClientSize(cw, ch);
    for (int i = 1; i <= separatorCount; ++i) {
        const int sx = separators[i];
        // A light line with a dark one beside it looks like a groove. It runs from row 3 to row ch
        // - 4, because LineTo leaves out its end point.
        dc->SelectPen(highlightPen);
        dc->MoveTo(sx, 3);
        dc->LineTo(sx, ch - 3);
        dc->SelectPen(shadowPen);
        dc->MoveTo(sx + 1, 3);
        dc->LineTo(sx + 1, ch - 3);
    }
}

// --- the pointer ---

int QRMbuttonbar::HitTest(int x, int y) const
{
    // Searching from the last button down lets the one added later win where two overlap or share
    // an edge. Both edges count: x = 10 with width 20 takes 10 to 30. Disabled buttons are passed
    // over, so they never become hot.
    for (int i = count; i >= 1; --i) {
        const QRMbutton* b = buttons[i];
        if (b->enabled == 1 && b->x <= x && x <= b->x + b->width && b->y <= y && y <= b->y + b->height)
            return i;
    }
    return 0;
}

void QRMbuttonbar::Fire(uint32_t commandId)
{
    // Without an owner, or with one that is not a QRMframe, the cast gives null and the command is
    // dropped.
    if (auto* frame = dynamic_cast<QRMframe*>(owner))
        frame->OnCommand(commandId);
}

void QRMbuttonbar::EndTrackingOnLeave()
{
    // The highlight has to be wiped first, while `trackDC` still exists and `hot` still names the
    // button.
    if (hot > 0)
        DrawButton(trackDC, hot, -1);
    // The context goes before the capture, so that the notice the release
    // brings finds the tracking over.
    delete trackDC;
    trackDC = nullptr;
    KillTimer(kRepeatTimer);
    if (GetCapture() == this)
        ReleaseCapture();
    hot = pressed = underPointer = tipMode = 0;
    HideTip();
}

void QRMbuttonbar::EndTrackingInPlace()
{
    // Without `trackDC` there is nothing to repaint and the state stays as it is. That is the case
    // when OnMouseUp releases the capture, having already deleted the context.
    if (trackDC) {
        if (hot > 0)
            DrawButton(trackDC, hot, -1);
        delete trackDC;
        trackDC = nullptr;
        hot = pressed = underPointer = tipMode = 0;
    }
    KillTimer(kRepeatTimer);
    HideTip();
}

void QRMbuttonbar::OnMouseMoved(int, int x, int y)
{
    // A disabled owner, for instance behind a modal dialog, makes the pointer count as outside,
    // and so does another window lying over the point.
    if (owner && !owner->IsWindowEnabled())
        x = y = -1;
    if (WindowFromPointBeneathPopups(ClientToScreen(Point{x, y})) != this)
        x = y = -1;

    int cw = 0, ch = 0;
    GetClientSize(cw, ch);
    // While the mouse button is down the tracking survives leaving the bar, so the user can drag
    // off the button and come back.
    if (pressed != 1 && (x < 0 || y < 0 || x > cw || y > ch)) {
        if (trackDC)
            EndTrackingOnLeave();
        return;
    }

    if (!trackDC) {
        trackDC = new ClientDC(*this);
        // The capture brings in moves outside the bar as well; without it the bar would not learn
        // that the pointer has left.
        SetCapture();
        hot = pressed = 0;
        // Whatever the pointer was over before (say, when a command's dialog
        // took the pointer away) is forgotten, so that no tip shows for a
        // button the pointer is not over.
        underPointer = 0;
        SetTimer(kTipTimer, kTipDelayMs);
        tipMode = 0;
    }

    const int c = HitTest(x, y);
    if (pressed != 1 && c != hot) {
        HideTip();
        if (hot > 0)
            DrawButton(trackDC, hot, -1);
        hot = underPointer = c;
        if (c > 0)
            DrawButton(trackDC, c, 0);
        // Once the delay has passed in this tracking, moving to another button shows its tip at
        // once.
        if (tipMode == 1)
            ShowTip();
    }
    // During a press `hot` stays with the pressed button, which only switches between sunken and
    // normal as the pointer leaves and returns.
    if (pressed == 1 && c != underPointer) {
        DrawButton(trackDC, hot, c == hot ? 1 : -1);
        underPointer = c;
    }
}

void QRMbuttonbar::OnMouseDown(int, int, int)
{
    // A press counts only after a move has made a button hot, and a second press during the first
    // is ignored.
    if (!trackDC || hot <= 0 || pressed == 1)
        return;
    tipMode = 0;
    HideTip();
    // With the timer stopped and `tipMode` at 0, no tip appears again until a new tracking starts.
    KillTimer(kTipTimer);
    pressed = 1;
    DrawButton(trackDC, hot, 1);

    const QRMbutton* b = buttons[hot];
    // Copied before the command runs, so that Fire does not depend on the button record during it.
    const uint32_t id = b->commandId;
    if (b->fireOnPress == 1) {
        // The context is set aside during the command, so that a capture
        // notice inside it deletes nothing.
        ClientDC* setAside = trackDC;
        trackDC = nullptr;
        Fire(id);
        if (trackDC)
            delete setAside; // the command started a tracking of its own
        else
            trackDC = setAside;
        EndTrackingInPlace();
    } else if (b->autoRepeat == 1) {
        // The first command goes out at the press itself; the timer only adds the repeats. A
        // button that also has `fireOnPress` set never gets here.
        Fire(id);
        SetTimer(kRepeatTimer, kRepeatMs);
        repeatTicks = 0;
    }
}

void QRMbuttonbar::OnMouseUp(int, int, int)
{
    if (!trackDC || hot <= 0 || pressed != 1)
        return;
    const QRMbutton* b = buttons[hot];
    // Only a held auto-repeat button has the repeat timer running; a release
    // always stops it.
    KillTimer(kRepeatTimer);
    // A release off the button cancels the command. Auto-repeat buttons have already sent theirs
    // at the press.
    if (hot == underPointer && b->autoRepeat == 0 && b->enabled == 1) {
        const uint32_t id = b->commandId;
        DrawButton(trackDC, hot, -1);
        // The context, the capture, `hot` and `pressed` are all given up before Fire, so that a
        // command which opens a dialog finds the bar idle.
        delete trackDC;
        trackDC = nullptr;
        if (GetCapture() == this)
            ReleaseCapture();
        hot = pressed = 0;
        Fire(id);
    }
    pressed = 0;
    // Reached with a context when the tracking goes on, as after a release off the button or of an
    // auto-repeat one; the button then returns to its hot or normal look.
    if (trackDC && Valid(hot))
        DrawButton(trackDC, hot, hot == underPointer ? 0 : -1);
}

void QRMbuttonbar::OnTimer(uint32_t id)
{
    if (id == kRepeatTimer) {
        if (hot > 0 && pressed == 1 && underPointer == hot && buttons[hot]->autoRepeat == 1) {
            ++repeatTicks;
            // The first 15 ticks send nothing, which gives a pause before the repeats; from the
            // 16th on each tick fires. Holding Shift, for which GetKeyState is negative, skips the
            // pause. Ticks with the pointer off the button are not counted.
            if (repeatTicks > 15 || GetKeyState(kVkShift) < 0)
                Fire(buttons[hot]->commandId);
        }
    } else if (id == kTipTimer) {
        // The timer would keep repeating, so it is stopped at its first tick; from then on
        // `tipMode` lets OnMouseMoved show tips directly.
        KillTimer(kTipTimer);
        tipMode = 1;
        ShowTip();
    }
}

void QRMbuttonbar::OnCaptureChanged(Window*)
{
    // The capture is already gone at this point, so the ending that does not release it is the
    // right one.
    EndTrackingInPlace();
}

// --- tooltips ---

void QRMbuttonbar::ShowTip()
{
    // Removing the old tip first keeps the bar to one tooltip and prevents the pointer below from
    // losing a live object.
    HideTip();
    if (!Valid(underPointer))
        return;
    const QRMbutton* b = buttons[underPointer];
    if (b->tip[0] == '\0')
        return;
    // The tip opens 5 pixels below the button's lower edge, aligned with its left side, in the
    // bar's own coordinates.
    tooltip = new QRMtooltip(this, b->x, b->y + b->height + 5, b->tip, b->tip2, 1);
}

void QRMbuttonbar::HideTip()
{
    delete tooltip;
    // Reset because the methods call this freely, often with no tip showing; deleting null does
    // nothing, but a stale pointer would be deleted twice.
    tooltip = nullptr;
}

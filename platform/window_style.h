#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

// What a window is made of, as the toolkit and the program describe it when
// they create one: the class (shared behaviour), the style bits, and the
// placement flags. The values are this layer's own; only their meaning
// follows the desktop conventions the toolkit was written for.

// Window styles.
constexpr uint32_t kWsChild = 0x0001;        // placed in the parent's client area
constexpr uint32_t kWsPopup = 0x0002;        // top-level, no frame, never takes the focus
constexpr uint32_t kWsVisible = 0x0004;      // shown at creation
constexpr uint32_t kWsDisabled = 0x0008;     // takes no input at creation
constexpr uint32_t kWsClipChildren = 0x0010; // always so here: children are never painted over
constexpr uint32_t kWsVScroll = 0x0020;      // has its vertical bar from the start
constexpr uint32_t kWsHScroll = 0x0040;      // has its horizontal bar from the start
constexpr uint32_t kWsBorder = 0x0080;       // one-pixel border
constexpr uint32_t kWsCaption = 0x0100;      // title bar (top-level only)
constexpr uint32_t kWsSysMenu = 0x0200;
constexpr uint32_t kWsThickFrame = 0x0400;   // sizing border (top-level only)
constexpr uint32_t kWsMinimizeBox = 0x0800;
constexpr uint32_t kWsMaximizeBox = 0x1000;
constexpr uint32_t kWsTopMost = 0x2000;      // stays above other top-level windows
constexpr uint32_t kWsOverlappedWindow =
    kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;

// Extended styles.
constexpr uint32_t kWsExClientEdge = 0x0001; // a sunken 2-pixel edge around the client area

// Class styles.
constexpr uint32_t kCsDblClks = 0x0001; // a second click in time arrives as a double-click

enum class CursorShape { Arrow, Wait, Cross };

// The shared behaviour of a kind of window.
struct WindowClass {
    uint32_t style = 0;
    CursorShape cursor = CursorShape::Arrow;
    // Colour that erases invalidated parts before a paint; none: no erasing.
    std::optional<ColorRef> background;
    // The program's icon resource that a top-level window shows; 0 for none.
    uint32_t icon = 0;
};

// The creation parameters, which a window may adjust before it is made.
struct CreateStruct {
    WindowClass windowClass;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect;       // the window rectangle: in the parent's client area, or on the screen
    uint32_t id = 0; // child id
};

// Where SetWindowPos puts the window among its siblings.
enum class ZOrder { Top, Bottom, TopMost, NoTopMost };

constexpr uint32_t kSwpNoSize = 0x0001;
constexpr uint32_t kSwpNoMove = 0x0002;
constexpr uint32_t kSwpNoZOrder = 0x0004;
constexpr uint32_t kSwpNoActivate = 0x0010;
constexpr uint32_t kSwpShowWindow = 0x0040;
constexpr uint32_t kSwpHideWindow = 0x0080;

// Show commands.
constexpr int kSwHide = 0;
constexpr int kSwShowNormal = 1;
constexpr int kSwShowMinimized = 2;
constexpr int kSwShowMaximized = 3;
constexpr int kSwShowNoActivate = 4;
constexpr int kSwShow = 5;
constexpr int kSwMinimize = 6;
constexpr int kSwShowNa = 8;
constexpr int kSwRestore = 9;

// Size types passed with a size notification.
constexpr uint32_t kSizeRestored = 0;
constexpr uint32_t kSizeMinimized = 1;
constexpr uint32_t kSizeMaximized = 2;

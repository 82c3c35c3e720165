#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

// Status-bar style: a size grip in the bottom-right corner, with which the
// top-level window is resized.
constexpr uint32_t kSbarsSizeGrip = 0x00010000;

// Drawing types of a part's text.
constexpr int kSbtSunken = 0; // the default: the part is drawn sunken
constexpr int kSbtNoBorders = 0x0100;
constexpr int kSbtPopOut = 0x0200;

// The status-bar control: a strip of parts along the bottom of a window, in
// the classic look (button face, sunken parts, an etched size grip).
class StatusBar : public Window {
public:
    StatusBar();
    ~StatusBar() override;

    bool Create(uint32_t style, const Rect& rect, Window* parent, uint32_t id);
    // Right edges of the parts in client pixels; -1 reaches the bar's end.
    bool SetParts(int count, const int32_t* rightEdges);
    bool SetText(int part, int type, const std::string& text);

    int PartCount() const { return int(parts.size()); }
    std::string Text(int part) const;
    // A part's rectangle in the bar's client area.
    Rect PartRect(int part) const;

protected:
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    void OnPaint() override;

private:
    struct Part {
        int32_t right = -1;
        int type = kSbtSunken;
        std::string text;
    };
    struct Grip;

    void PlaceGrip();

    std::vector<Part> parts;
    std::unique_ptr<Grip> grip;
};

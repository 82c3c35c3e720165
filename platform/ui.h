#pragma once

#include <memory>
#include <string>

// The services the program asks of the desktop: message boxes and the wait
// cursor. The window uses the Qt implementation; the command-line mode uses
// it only when a display is there and writes to standard error otherwise;
// tests answer from a script.

// Message-box styles and answers, with the desktop's usual values.
namespace MessageStyle {
constexpr unsigned Ok = 0x00;
constexpr unsigned OkCancel = 0x01;
constexpr unsigned YesNo = 0x04;
constexpr unsigned IconError = 0x10;
constexpr unsigned IconQuestion = 0x20;
constexpr unsigned IconWarning = 0x30;
constexpr unsigned IconInformation = 0x40;
constexpr unsigned ButtonMask = 0x0F;
constexpr unsigned IconMask = 0xF0;
} // namespace MessageStyle

namespace MessageAnswer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageAnswer

class Ui {
public:
    virtual ~Ui() = default;

    // Shows a message with no owner window; answers the button pressed.
    virtual int ShowMessage(const std::string& caption, const std::string& text, unsigned style) = 0;

    // The wait cursor while long work runs; the arrow comes back with EndWait.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

// Message boxes on standard error, as "<caption>: <text>"; every question is
// answered with its first button.
class ConsoleUi : public Ui {
public:
    int ShowMessage(const std::string& caption, const std::string& text, unsigned style) override;
    void BeginWait() override {}
    void EndWait() override {}
};

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY names a server
// that answers and the Qt platform is not one that draws nowhere
// ("offscreen", "minimal"). See platform/display_probe.h.
bool HasDisplay();

// The Qt message boxes. The application object is made on first use only,
// so that a run that shows nothing never starts Qt.
std::unique_ptr<Ui> MakeQtUi();

// The Qt boxes when a display is there, else the console.
std::unique_ptr<Ui> MakeUiForThisSession();

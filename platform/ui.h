#pragma once

#include <memory>
#include <string>

class Window;

// The services the program asks of the desktop: message boxes and the wait
// cursor. The window uses the Qt implementation; the command-line mode uses
// it only when a display is there and writes to standard error otherwise;
// tests answer from a script.
//
// A message box with an owner is modal to it and centred on it; without one
// (the command-line mode) it stands alone. Caption and text are shown as
// plain text, exactly as given: a file name holding "<b>" shows "<b>".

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

    // Shows a message; answers the button pressed.
    virtual int ShowMessage(Window* owner, const std::string& caption, const std::string& text,
                            unsigned style) = 0;

    // The wait cursor while long work runs; the arrow comes back with EndWait.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

// Message boxes on standard error, as "<caption>: <text>"; every question is
// answered with its first button.
class ConsoleUi : public Ui {
public:
    int ShowMessage(Window* owner, const std::string& caption, const std::string& text,
                    unsigned style) override;
    void BeginWait() override {}
    void EndWait() override {}
};

// The Qt message boxes. The application object is made on first use only,
// so that a run that shows nothing never starts Qt.
std::unique_ptr<Ui> MakeQtUi();

// The Qt boxes when a display is there, else the console.
std::unique_ptr<Ui> MakeUiForThisSession();

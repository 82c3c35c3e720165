#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Window;

// The services the program asks of the desktop: message boxes, the wait
// cursor, file dialogs, the clipboard and the progress box of long runs. The
// window uses the Qt implementation; the command-line mode uses it only when
// a display is there (and only for message boxes) and writes to standard
// error otherwise; tests answer from a script.
//
// A message box or dialog with an owner is modal to it and centred on it;
// without one (the command-line mode) it stands alone. Captions, texts and
// file names are shown as plain text, exactly as given: a file name holding
// "<b>" shows "<b>".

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

// One file type of a file dialog: what the user reads, and the patterns that
// list its files (matched without regard to case), e.g. {"JPEG file", {"*.JPG"}}.
struct FileType {
    std::string description;
    std::vector<std::string> patterns;
};

// What a file dialog shows.
struct FileDialogRequest {
    std::string title;
    std::vector<FileType> types;
    int32_t typeIndex = 1;    // the type chosen at the start, 1-based
    std::string proposedName; // the save dialog's name field at the start
};

// What the clipboard holds for a paste.
struct ClipboardImage {
    enum class Source {
        None,        // no picture at all (text only, or nothing)
        OwnBitmap,   // this program's own bitmap type, exactly as it was put there
        OtherImage,  // another program's picture, decoded and converted below
        Undecodable, // pictures were offered, but none of them decodes
    };
    Source source = Source::None;
    // For OwnBitmap and OtherImage: a device-independent bitmap block, the
    // 40-byte header and then the rows. OtherImage is always 24 bits per
    // pixel, bottom-up, with any transparency composed onto white.
    std::vector<uint8_t> dib;
};

class Ui {
public:
    virtual ~Ui() = default;

    // Shows a message; answers the button pressed.
    virtual int ShowMessage(Window* owner, const std::string& caption, const std::string& text,
                            unsigned style) = 0;

    // The wait cursor while long work runs; the arrow comes back with EndWait.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;

    // File dialogs. Each answers false when the user cancels (or the dialog
    // cannot be shown); nothing is asked about existing files and no suffix
    // is added. The open dialogs accept existing files only.
    virtual bool ChooseFileToOpen(Window* owner, const FileDialogRequest& request, std::string& path);
    // `typeIndex` receives the 1-based position of the chosen type.
    virtual bool ChooseFileToSave(Window* owner, const FileDialogRequest& request, std::string& path,
                                  int32_t& typeIndex);
    // Full paths, in the order the dialog gives them.
    virtual bool ChooseFilesToOpen(Window* owner, const FileDialogRequest& request, std::vector<std::string>& paths);

    // The clipboard; it is never held after either call returns.
    //
    // PutImage offers a device-independent bitmap block (the 40-byte header,
    // then the rows), which it keeps, to other programs: as this program's
    // own type, byte for byte; as a BMP file; and as a PNG, encoded only when
    // a program asks for one. False when the clipboard could not take it.
    //
    // GetImage reads what a paste takes: this program's own type first, as
    // it is; else another program's picture (PNG, then BMP, then any other
    // image type offered), decoded here; a type whose picture does not
    // decode, or has more than `maxPixels` pixels, is passed over for the
    // next. A picture's size is checked before it is decoded.
    virtual bool PutImageOnClipboard(Window* owner, std::vector<uint8_t> dib);
    virtual ClipboardImage GetImageFromClipboard(Window* owner, int64_t maxPixels);

    // The progress box of a long run: a small caption-less box above the
    // owner, made by the first ShowProgress and gone with CloseProgress. Each
    // text (plain, several lines) is on the screen when ShowProgress returns.
    virtual void ShowProgress(Window* owner, const std::string& text);
    virtual void CloseProgress();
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

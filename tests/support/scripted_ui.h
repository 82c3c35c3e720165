#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"

// A Ui that answers from a script: each expected message box and file
// dialog in order, with the answer it gives. An unexpected box or dialog
// fails the test; so does one still expected when the object goes, and a
// wait cursor left on. The clipboard is a plain value the test sets and
// reads (or, on request, the desktop's own); progress texts are written down (and may call back into the test).
class ScriptedUi : public Ui {
public:
    struct Message {
        std::string caption;
        std::string text;
        unsigned style;
    };

    enum class DialogKind { Open, Save, OpenMany };

    // A dialog as it was shown.
    struct Dialog {
        DialogKind kind;
        Window* owner;
        FileDialogRequest request;
    };

    ScriptedUi& ExpectMessage(std::string caption, std::string text, unsigned style,
                              int answer = MessageAnswer::Ok)
    {
        expected.push_back({Message{std::move(caption), std::move(text), style}, answer});
        return *this;
    }

    // The next open dialog answers `path` (an empty path: cancelled).
    ScriptedUi& ExpectOpenDialog(std::string path)
    {
        dialogAnswers.push_back({DialogKind::Open, {std::move(path)}, 0});
        return *this;
    }
    // The next save dialog answers `path` with the type at `typeIndex`
    // (an empty path: cancelled).
    ScriptedUi& ExpectSaveDialog(std::string path, int32_t typeIndex)
    {
        dialogAnswers.push_back({DialogKind::Save, {std::move(path)}, typeIndex});
        return *this;
    }
    // The next multi-open dialog answers `paths` (none: cancelled).
    ScriptedUi& ExpectOpenManyDialog(std::vector<std::string> paths)
    {
        dialogAnswers.push_back({DialogKind::OpenMany, std::move(paths), 0});
        return *this;
    }

    ~ScriptedUi() override
    {
        for (const auto& e : expected)
            ADD_FAILURE() << "message never shown: " << e.message.caption << ": " << e.message.text;
        for (const auto& d : dialogAnswers)
            ADD_FAILURE() << "file dialog never shown (" << int(d.kind) << ")";
        EXPECT_EQ(waitDepth, 0) << "the wait cursor was left on";
    }

    int ShowMessage(Window* owner, const std::string& caption, const std::string& text, unsigned style) override
    {
        shown.push_back(Message{caption, text, style});
        owners.push_back(owner);
        if (waitDepth > 0)
            boxesDuringWait.push_back(text);
        if (expected.empty()) {
            ADD_FAILURE() << "unexpected message: " << caption << ": " << text;
            return MessageAnswer::Ok;
        }
        const Expected next = expected.front();
        expected.pop_front();
        EXPECT_EQ(caption, next.message.caption);
        EXPECT_EQ(text, next.message.text);
        EXPECT_EQ(style, next.message.style);
        return next.answer;
    }

    void BeginWait() override
    {
        ++waitDepth;
        ++waitsBegun;
    }
    void EndWait() override
    {
        EXPECT_GT(waitDepth, 0) << "wait cursor ended that never began";
        --waitDepth;
    }

    bool ChooseFileToOpen(Window* owner, const FileDialogRequest& request, std::string& path) override
    {
        const DialogAnswer* a = NextDialog(DialogKind::Open, owner, request);
        if (!a || a->paths.empty() || a->paths[0].empty())
            return false;
        path = a->paths[0];
        return true;
    }

    bool ChooseFileToSave(Window* owner, const FileDialogRequest& request, std::string& path,
                          int32_t& typeIndex) override
    {
        const DialogAnswer* a = NextDialog(DialogKind::Save, owner, request);
        if (!a || a->paths.empty() || a->paths[0].empty())
            return false;
        path = a->paths[0];
        typeIndex = a->typeIndex;
        return true;
    }

    bool ChooseFilesToOpen(Window* owner, const FileDialogRequest& request, std::vector<std::string>& paths) override
    {
        const DialogAnswer* a = NextDialog(DialogKind::OpenMany, owner, request);
        if (!a || a->paths.empty())
            return false;
        paths = a->paths;
        return true;
    }

    bool PutImageOnClipboard(Window* owner, std::vector<uint8_t> dib) override
    {
        ++clipboardPuts;
        if (desktop)
            return desktop->PutImageOnClipboard(owner, std::move(dib));
        if (!clipboardTakes)
            return false;
        clipboard = ClipboardImage{ClipboardImage::Source::OwnBitmap, std::move(dib)};
        return true;
    }

    ClipboardImage GetImageFromClipboard(Window* owner, int64_t maxPixels) override
    {
        ++clipboardGets;
        if (desktop)
            return desktop->GetImageFromClipboard(owner, maxPixels);
        return clipboard;
    }

    // From now on copy and paste go to the desktop's clipboard, through the
    // platform's own code, instead of the plain value below.
    void UseDesktopClipboard() { desktop = MakeQtUi(); }

    void ShowProgress(Window* owner, const std::string& text) override
    {
        progress.push_back(text);
        progressOwner = owner;
        progressOpen = true;
        if (onProgress)
            onProgress(text);
    }

    void CloseProgress() override
    {
        if (progressOpen)
            ++progressClosed;
        progressOpen = false;
    }

    std::vector<Message> shown;
    std::vector<Window*> owners;          // the owner of each box shown
    std::vector<std::string> boxesDuringWait; // texts of boxes shown under the wait cursor
    int waitsBegun = 0;
    int WaitDepth() const { return waitDepth; }

    std::vector<Dialog> dialogs; // every file dialog shown, in order

    ClipboardImage clipboard;    // what a paste finds; a copy puts its block here
    bool clipboardTakes = true;  // false: the clipboard refuses a copy
    int clipboardPuts = 0;
    int clipboardGets = 0;

    std::vector<std::string> progress; // every progress text, in order
    Window* progressOwner = nullptr;
    bool progressOpen = false;
    int progressClosed = 0;
    std::function<void(const std::string&)> onProgress;

private:
    struct Expected {
        Message message;
        int answer;
    };
    struct DialogAnswer {
        DialogKind kind;
        std::vector<std::string> paths;
        int32_t typeIndex;
    };

    const DialogAnswer* NextDialog(DialogKind kind, Window* owner, const FileDialogRequest& request)
    {
        dialogs.push_back(Dialog{kind, owner, request});
        if (dialogAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title;
            return nullptr;
        }
        lastAnswer = dialogAnswers.front();
        dialogAnswers.pop_front();
        EXPECT_EQ(int(lastAnswer.kind), int(kind)) << "another kind of dialog came: " << request.title;
        return lastAnswer.kind == kind ? &lastAnswer : nullptr;
    }

    std::unique_ptr<Ui> desktop; // the desktop's clipboard, when the test asks for it
    std::deque<Expected> expected;
    std::deque<DialogAnswer> dialogAnswers;
    DialogAnswer lastAnswer{};
    int waitDepth = 0;
};

/*
 * Implements the Ui interface on Qt. Message boxes are built here and run through RunModal, while
 * file dialogs, clipboard and progress calls go on to QtServices. Calls that may put up a widget
 * or touch the clipboard first make sure an application object exists, because the program can run
 * without one. Wait cursors requested before that point are only counted, so that each BeginWait
 * still pairs with one EndWait.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <utility>

#include "platform/application.h"
#include "platform/qt_modal.h"
#include "platform/qt_services.h"
#include "platform/ui.h"

namespace {

class QtUi : public Ui {
public:
    // Ends only an application made by EnsureApplication; one that already existed was never held
    // here.
    ~QtUi() override { ownApp.reset(); }

    int ShowMessage(Window* owner, const std::string& caption, const std::string& text, unsigned style) override
    {
        // Qt needs its application object before the first widget is constructed, so this precedes
        // the box.
        EnsureApplication();
        QMessageBox box(DialogParentOf(owner));
        box.setWindowTitle(QString::fromStdString(caption));
        // Otherwise Qt guesses the format, and text that looks like markup would be rendered
        // instead of shown literally.
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromStdString(text));
        switch (style & MessageStyle::IconMask) {
        case MessageStyle::IconError: box.setIcon(QMessageBox::Critical); break;
        case MessageStyle::IconQuestion: box.setIcon(QMessageBox::Question); break;
        case MessageStyle::IconWarning: box.setIcon(QMessageBox::Warning); break;
        case MessageStyle::IconInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        switch (style & MessageStyle::ButtonMask) {
        case MessageStyle::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MessageStyle::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
        }
        // Any result other than Cancel, Yes or No is answered as Ok.
        switch (RunModal(box)) {
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        default: return MessageAnswer::Ok;
        }
    }

    bool ChooseFileToOpen(Window* owner, const FileDialogRequest& request, std::string& path) override
    {
        EnsureApplication();
        return QtServices::ChooseFileToOpen(owner, request, path);
    }
    bool ChooseFileToSave(Window* owner, const FileDialogRequest& request, std::string& path,
                          int32_t& typeIndex) override
    {
        EnsureApplication();
        return QtServices::ChooseFileToSave(owner, request, path, typeIndex);
    }
    bool ChooseFilesToOpen(Window* owner, const FileDialogRequest& request, std::vector<std::string>& paths) override
    {
        EnsureApplication();
        return QtServices::ChooseFilesToOpen(owner, request, paths);
    }
    bool PutImageOnClipboard(Window* owner, std::vector<uint8_t> dib) override
    {
        EnsureApplication();
        return QtServices::PutImageOnClipboard(owner, std::move(dib));
    }
    ClipboardImage GetImageFromClipboard(Window* owner, int64_t maxPixels) override
    {
        EnsureApplication();
        return QtServices::GetImageFromClipboard(owner, maxPixels);
    }
    void ShowProgress(Window* owner, const std::string& text) override
    {
        EnsureApplication();
        QtServices::ShowProgress(owner, text);
    }
    // Needs no application object: without an earlier ShowProgress there is no box and the call
    // does nothing.
    void CloseProgress() override { QtServices::CloseProgress(); }

    void BeginWait() override
    {
        if (QGuiApplication::instance())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            ++pendingWaits;
    }

    void EndWait() override
    {
        // Counted waits are used up first, since they pushed no cursor. For example, one BeginWait
        // before the application exists and one after give a count of 1 and one cursor; the first
        // EndWait lowers the count to 0, the second restores the cursor.
        if (pendingWaits > 0)
            --pendingWaits;
        else if (QGuiApplication::instance() && QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

private:
    // The command-line mode has no application object until it shows a box.
    void EnsureApplication()
    {
        if (!Application::Instance())
            ownApp = std::make_unique<Application>();
    }

    std::unique_ptr<Application> ownApp;
    int pendingWaits = 0;
};

} // namespace

std::unique_ptr<Ui> MakeQtUi()
{
    return std::make_unique<QtUi>();
}

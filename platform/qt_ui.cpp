/*
 * Shows Qt message boxes and the wait cursor for a program that may run without any Qt
 * application. The first ShowMessage makes a QApplication when none exists, and QtUi owns it until
 * its destructor. BeginWait and EndWait never create one; without an application they only count.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "platform/ui.h"

namespace {

// QApplication keeps references to these for its whole life.
int appArgc = 1;
// QApplication takes argc by reference and argv as writable char pointers, so these are real
// variables and not literals.
char appName[] = "tessvale";
char* appArgv[] = {appName, nullptr};

class QtUi : public Ui {
public:
    ~QtUi() override { ownApp.reset(); }

    int ShowMessage(const std::string& caption, const std::string& text, unsigned style) override
    {
        EnsureApplication();
        QMessageBox box;
        box.setWindowTitle(QString::fromStdString(caption));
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
        // The arrow, not the wait cursor, while a box is up.
        const bool waiting = QGuiApplication::overrideCursor() != nullptr;
        // Override cursors form a stack: the arrow is pushed over the wait cursor here and popped
        // after exec, which brings the wait cursor back.
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const int pressed = box.exec();
        if (waiting)
            QGuiApplication::restoreOverrideCursor();
        switch (pressed) {
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        default: return MessageAnswer::Ok;
        }
    }

    void BeginWait() override
    {
        if (QGuiApplication::instance())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            ++pendingWaits;
    }

    void EndWait() override
    {
        // Counted waits are used up first. After BeginWait without an application and a
        // ShowMessage that made one, EndWait takes pendingWaits from 1 to 0 and leaves the cursor
        // stack alone.
        if (pendingWaits > 0)
            --pendingWaits;
        else if (QGuiApplication::instance() && QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

private:
    void EnsureApplication()
    {
        if (!QApplication::instance())
            ownApp = std::make_unique<QApplication>(appArgc, appArgv);
    }

    std::unique_ptr<QApplication> ownApp;
    int pendingWaits = 0;
};

} // namespace

std::unique_ptr<Ui> MakeQtUi()
{
    return std::make_unique<QtUi>();
}

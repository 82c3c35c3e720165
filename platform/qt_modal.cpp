/*
 * Finds the Qt parent for a dialog and runs the dialog modally.
 */
#include "platform/qt_modal.h"

#include <QDialog>
#include <QGuiApplication>

#include "platform/window_impl.h"

QWidget* DialogParentOf(Window* owner)
{
    QWidget* client = owner ? ClientWidgetOf(*owner) : nullptr;
    return client ? client->window() : nullptr;
}

int RunModal(QDialog& dialog)
{
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    // Qt stacks override cursors, so this arrow covers the caller's wait cursor and the restore
    // after exec() uncovers it.
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = dialog.exec();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    return answer;
}

#pragma once

// Platform-internal: what every Qt dialog of ui.h shares. A dialog with an
// owner is window-modal to the owner's top-level window (and centred on it);
// without one it is application-modal. While it is up the pointer shows the
// arrow, even during long work that set the wait cursor.

class QDialog;
class QWidget;
class Window;

// The top-level widget of an owner window, or null (no owner, or one that
// does not exist): the parent to give a dialog.
QWidget* DialogParentOf(Window* owner);

// Sets the dialog's modality from its parent and runs it; answers what
// exec() answers.
int RunModal(QDialog& dialog);

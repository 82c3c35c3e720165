#pragma once

#include "platform/ui.h"

// The wait cursor for the length of a scope: the arrow comes back on every
// way out.
class WaitCursor {
public:
    explicit WaitCursor(Ui& ui) : ui(ui) { ui.BeginWait(); }
    ~WaitCursor() { ui.EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Ui& ui;
};

#pragma once

// Typing into one of the program's file dialogs as a person would, robust
// against what a bare X server without a window manager makes of it: Qt
// drops keys that reach a dialog before it has taken the keyboard (which it
// does itself, a moment after it appears, and later on a busy machine). So
// the focus is given as a window manager would, and a probe key is typed
// until the dialog shows that it took it; only then is the text typed, over
// what the field holds, and entered. When the dialog is still up a while
// later, the whole entry is tried again. `whenListening` runs the first time
// the dialog has shown that it takes keys (it is drawn by then), before the
// text goes in: a test may take its picture there.

#include "tests/xsession/x_client.h"

#include <X11/keysym.h>

#include <functional>
#include <string>

namespace xs {

inline bool EnterIntoDialog(XClient& x, const TopWindow& dialog, const std::string& text,
                            const std::function<void()>& whenListening = {})
{
    for (int entry = 0; entry < 6; ++entry) {
        bool listening = false;
        for (int probe = 0; probe < 10 && !listening; ++probe) {
            if (!x.Focus(dialog.id))
                return false;
            const RgbImage before = x.CaptureWindow(dialog.id);
            x.PressKey(XK_a, kControl);
            x.Type(std::string(1, char('p' + probe))); // a letter the field did not show
            listening = bool(x.WaitForCapture(dialog.geometry, [&](const RgbImage& now) { return !(now == before); },
                                              std::chrono::milliseconds(1000)));
        }
        if (!listening)
            return false;
        if (entry == 0 && whenListening)
            whenListening();
        x.PressKey(XK_a, kControl);
        x.Type(text + "\n");
        if (x.WaitForWindowGone(dialog.id, std::chrono::milliseconds(5000)))
            return true;
    }
    return false;
}

} // namespace xs

#pragma once

#include <string>

// The window mode: the drawing resources (base colour 192, 192, 192, no
// log), the application object, the main window shown, then the event loop
// until the window is closed. Answers the process exit code: 0 after the
// window was closed, 1 when it could not be opened (after saying why).
int RunWindowMode();

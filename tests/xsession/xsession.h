#pragma once

// Tests of real windows (namespace xs): the real program on a real X server, its window
// found by title, its pixels captured from the server, and driven with real
// pointer and key events (XTest). Xlib only; Qt stays in the program.
//
//   XServer       Xvfb of the test's own (x_server.h)
//   XClient       a connection acting as the user and as the missing window
//                 manager: find windows, geometry, capture, pointer, keys,
//                 close requests, focus, reading the clipboard (x_client.h)
//   ClipboardOffer  another program's copy: owns the CLIPBOARD with bytes
//                 under targets of the test's choosing (clipboard_offer.h)
//   ProgramRun    the program under test as a child process, its output in
//                 files, waited for with a limit (program_run.h)
//   RgbImage      captures and pictures, PNG in and out (rgb_image.h)
//   WaitUntil     polling with a limit (wait.h)
//   XSessionTest  a fixture with all of the above set up (x_session_test.h)
//
// A typical test:
//
//   class MainWindowTest : public XSessionTest {};
//   TEST_F(MainWindowTest, ...)
//   {
//       ProgramRun run = Run(TESSVALE_BINARY, {}, workFolder);
//       const auto window = X().WaitForWindow("Tessvale 1.1 - by Kelvor");
//       ASSERT_TRUE(window) << run.Stderr();
//       EXPECT_TRUE(X().WaitForPixel(window->geometry.At(5, 5), {192, 192, 192}));
//       X().Click(window->geometry.At(x, y));
//       ASSERT_TRUE(X().Close(window->id));
//       EXPECT_TRUE(run.Finish().ExitedWith(0)) << run.Stderr();
//   }
//
// Rules the pieces share:
// - Every wait has a limit (kPatience unless given) and every child process
//   is killed when its object goes or the test process ends: a test never
//   hangs CI. Tests wait for what they expect to see (a window, a pixel, a
//   line of output), never for a fixed time.
// - Input calls return once the server has made the events; the program
//   handles them later. Follow an action by a wait for its effect.
// - Coordinates are the screen's. Without a window manager a top-level
//   window is a child of the root, exactly where and as large as its
//   program asked: its geometry is its client area.
// - Each XClient call that can meet a vanished window traps the X error
//   and reports failure instead of ending the process.
//
// What a Qt program needs here (seen with Qt 6.4 on xcb):
// - Keys: Qt passes keys only to the window it holds active, and it learns
//   that from a FocusIn. The server's focus starts as PointerRoot, which
//   sends keys to the window under the pointer but makes no FocusIn: Qt
//   drops them. Focus(window) makes the FocusIn. A click into a Qt window
//   does too (with no manager, Qt takes the focus itself on a press), and a
//   dialog or message box that Qt shows takes it itself and gives it back
//   to its owner when it closes.
// - Close: Qt takes WM_DELETE_WINDOW as the close button: Close(window).
// - Clicks: Qt makes a double-click of two presses at one place within
//   400 ms. Click waits out that time after an earlier press; DoubleClick
//   doesn't wait between its two.
// - Resizing: Qt takes a new size from the ConfigureNotify that Resize()
//   makes, as from a manager. A dialog without a manager appears where Qt
//   puts it (often at the top-left corner, over its owner).
// - Clipboard: Qt reads both whole and incremental answers and asks for
//   TARGETS first; it offers a copied image under image/png, image/bmp and
//   more.
// - Headers: include the harness's before any X header of a test's own:
//   x_client.h puts GoogleTest before Xlib, whose macros (None, Bool,
//   Status) would break GoogleTest's headers.

// x_client.h first: it puts GoogleTest before Xlib.
#include "tests/xsession/x_client.h"
#include "tests/xsession/clipboard_offer.h"
#include "tests/xsession/program_run.h"
#include "tests/xsession/rgb_image.h"
#include "tests/xsession/wait.h"
#include "tests/xsession/x_server.h"
#include "tests/xsession/x_session_test.h"

#pragma once

// The window program's application object: it owns the connection to the
// desktop and the event loop. There is at most one. It is made before the
// first window and destroyed after the last one; the command-line mode makes
// one only when it has a message box to show on a display.
//
// While it exists:
// - one logical pixel is one screen pixel (no scaling by the screen's dots
//   per inch), so the image view shows one image pixel per screen pixel at
//   zoom 1;
// - numbers in the C library's formatting and reading follow the C locale
//   (LC_NUMERIC "C"), whatever the user's locale: the desktop library sets
//   the locale from the environment when it starts, and the program writes
//   "1.5", never "1,5".
class Application {
public:
    Application();
    ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or null.
    static Application* Instance();

    // Runs the event loop until the main window is destroyed or Quit is
    // called; answers the code given to Quit (0 when the main window went).
    int Run();

    // Ends the event loop that Run started, with the given code. Without a
    // running loop the next Run returns at once.
    static void Quit(int code = 0);

    // Handles what is waiting (input, paints, timers, posted work) without
    // waiting for more; for tests and for the end of a run.
    static void ProcessPendingEvents();

private:
    struct Impl;
    Impl* impl;
};

/*
 * Runs the window mode from the display check to the exit code, ending early with 1 when there is
 * no display or no window. The locals are declared in the order they depend on each other, so
 * after the event loop returns the Ui goes first, then the application, and the drawing scheme
 * last.
 */
#include "app/main_app.h"

#include <memory>
#include <new>

#include "app/main_frame.h"
#include "platform/application.h"
#include "platform/display_probe.h"
#include "platform/ui.h"
#include "toolkit/drawing_resources.h"

namespace {

constexpr const char* kCaption = "Tessvale";

// The drawing scheme for the length of the window mode.
class DrawingResources {
public:
    DrawingResources()
    {
        const int rgb[3] = {192, 192, 192};
        GuiResourcesInit(rgb, 0, "");
    }
    ~DrawingResources() { GuiResourcesShutdown(); }
    DrawingResources(const DrawingResources&) = delete;
    DrawingResources& operator=(const DrawingResources&) = delete;
};

} // namespace

int RunWindowMode()
{
    // A platform chosen to be headless needs no display, so it passes. The refusal goes to the
    // console because no Qt object exists yet.
    if (!HasDisplay() && !HeadlessPlatformChosen()) {
        ConsoleUi console;
        console.ShowMessage(nullptr, kCaption,
                            "There is no display to open the window on (DISPLAY names no server that answers). "
                            "To sharpen a photo without a window: tessvale \"file=photo.jpg;save=sharp.jpg\"",
                            MessageStyle::IconWarning);
        return 1;
    }
    DrawingResources resources;
    Application application;
    const std::unique_ptr<Ui> ui = MakeQtUi();

    // The frame deletes itself once its window is gone.
    MainFrame* frame = new (std::nothrow) MainFrame(*ui);
    // A null frame may be deleted too, so one branch serves both failures.
    if (!frame || !frame->CreateMainWindow()) {
        delete frame;
        ui->ShowMessage(nullptr, kCaption, "The main window could not be opened.", MessageStyle::IconWarning);
        return 1;
    }
    frame->ShowWindow(kSwShowNormal);
    Window::SetMainWindow(frame);
    return application.Run();
}

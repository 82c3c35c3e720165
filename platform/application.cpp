#include "platform/application.h"

#include <QApplication>
#include <QEvent>
#include <clocale>
#include <cstdlib>

namespace {

// The desktop library keeps references to these for its whole life.
int g_argc = 1;
char g_name[] = "tessvale";
char* g_argv[] = {g_name, nullptr};

Application* g_instance = nullptr;

// Screen scaling would make one logical pixel several screen pixels; the
// program's drawing is pixel-exact.
void KeepOnePixelPerPixel()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

} // namespace

struct Application::Impl {
    QApplication app{g_argc, g_argv};
    bool running = false;       // inside Run
    bool quitRequested = false; // Quit came while no loop ran
    int quitCode = 0;
};

Application::Application()
{
    KeepOnePixelPerPixel();
    impl = new Impl;
    // QApplication has just set every category from the environment.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    g_instance = this;
}

Application::~Application()
{
    // Widgets whose deletion was posted go before the application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_instance = nullptr;
    delete impl;
}

Application* Application::Instance()
{
    return g_instance;
}

int Application::Run()
{
    if (impl->quitRequested) {
        impl->quitRequested = false;
        return impl->quitCode;
    }
    impl->running = true;
    const int code = QApplication::exec();
    impl->running = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

void Application::Quit(int code)
{
    if (!g_instance) {
        QCoreApplication::exit(code);
        return;
    }
    Impl* d = g_instance->impl;
    d->quitCode = code;
    // exit() only ends a loop that runs; remember it for a Run still to come.
    QCoreApplication::exit(code);
    if (!d->running)
        d->quitRequested = true;
}

void Application::ProcessPendingEvents()
{
    if (!g_instance)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

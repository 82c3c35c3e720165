/*
 * Keeps the one application object that the tests share, drives its event loop, and reads popups,
 * focus and the active window straight from Qt. EnsureTestApplication comes first: it may write a
 * screen description and name it in the environment, which has to happen before the application
 * object is built because Qt chooses its platform then. EndTestApplication destroys that object
 * and removes the description file.
 */
#include "platform/test_desktop.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/application.h"
#include "platform/window_impl.h"

namespace {

std::unique_ptr<Application> g_application;
std::string g_screenConfig; // the headless screen's description, a file of ours

// The headless platform's screen is 800 x 600 unless told otherwise, smaller
// than the program's main window: points beyond it belong to no window.
// Give it a screen of a desktop's size.
void DescribeHeadlessScreen()
{
    // mkstemp writes the real name over the X's, so this has to be a writable array, and it holds
    // the file's path afterwards.
    char path[] = "/tmp/tessvale-screen-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    const char json[] = "{ \"screens\": [ { \"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": 1600, "
                        "\"height\": 1200, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }";
    // The size leaves out the string's closing zero byte. A short write counts as a failure, so Qt
    // is never pointed at half a description.
    const bool written = write(fd, json, sizeof json - 1) == ssize_t(sizeof json - 1);
    close(fd);
    if (!written) {
        unlink(path);
        return;
    }
    g_screenConfig = path;
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path);
}

} // namespace

void EnsureTestApplication()
{
    if (Application::Instance())
        return;
    // Headless unless the caller chose a platform.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A value that already carries options, such as "offscreen:configfile=...", equals neither and
    // is left as the caller set it.
    if (platform.isEmpty() || platform == "offscreen")
        DescribeHeadlessScreen();
    g_application = std::make_unique<Application>();
}

void EndTestApplication()
{
    g_application.reset();
    if (!g_screenConfig.empty())
        unlink(g_screenConfig.c_str());
    // Emptied so that a second call removes nothing.
    g_screenConfig.clear();
}

void ProcessEvents()
{
    Application::ProcessPendingEvents();
}

void RunEventLoopFor(int ms)
{
    QTest::qWait(ms);
}

bool RunEventLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool WaitUntilShown(Window& window, int timeoutMs)
{
    QWidget* area = ClientWidgetOf(window);
    if (!area)
        return false;
    // Exposure belongs to the native window, which the top-level widget has and a nested client
    // area need not; the handle is null until Qt has made it.
    QWindow* handle = area->window()->windowHandle();
    return handle && QTest::qWaitForWindowExposed(handle, timeoutMs);
}

namespace {

// Popup windows are the top-level windows that take no input.
bool IsPopup(const QWidget* w)
{
    return w->windowFlags() & Qt::WindowTransparentForInput;
}

} // namespace

std::vector<PopupOnScreen> PopupsOnScreen()
{
    std::vector<PopupOnScreen> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->windowHandle() || !IsPopup(w))
            continue;
        PopupOnScreen popup;
        const QRect g = w->geometry();
        // Right and bottom are exclusive: x 10 and width 50 give 60, where QRect::right() would
        // answer 59.
        popup.screen = Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
        const QRect f = w->frameGeometry();
        popup.withFrame = Rect{f.x(), f.y(), f.x() + f.width(), f.y() + f.height()};
        // ARGB32 is not premultiplied and matches QRgb's layout. The size is taken from the
        // picture, since on a scaled screen it has more pixels than the widget's geometry.
        const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        popup.width = picture.width();
        popup.height = picture.height();
        popup.argb.reserve(size_t(popup.width) * size_t(popup.height));
        for (int y = 0; y < popup.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            popup.argb.insert(popup.argb.end(), row, row + popup.width);
        }
        found.push_back(std::move(popup));
    }
    return found;
}

int PopupWindowsInExistence()
{
    int count = 0;
    // Unlike PopupsOnScreen, this asks neither for visibility nor for a native window, so hidden
    // popups count too.
    for (const QWidget* w : QApplication::topLevelWidgets())
        count += IsPopup(w) ? 1 : 0;
    return count;
}

const void* FocusedThing()
{
    return QApplication::focusWidget();
}

const void* ActiveThing()
{
    return QApplication::activeWindow();
}

#include "platform/test_input.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/qt_key_map.h"
#include "platform/virtual_keys.h"
#include "platform/window_impl.h"

namespace {

Qt::MouseButton ToQt(TestInput::Button button)
{
    switch (button) {
    case TestInput::Button::Right: return Qt::RightButton;
    case TestInput::Button::Middle: return Qt::MiddleButton;
    case TestInput::Button::Left: break;
    }
    return Qt::LeftButton;
}

Qt::KeyboardModifiers ToQt(uint32_t keys)
{
    Qt::KeyboardModifiers modifiers;
    if (keys & TestInput::kShift)
        modifiers |= Qt::ShiftModifier;
    if (keys & TestInput::kControl)
        modifiers |= Qt::ControlModifier;
    if (keys & TestInput::kAlt)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

// The desktop's window that holds the client area, and the point in it.
struct Target {
    QWindow* window = nullptr;
    QPoint point;
};

Target Locate(Window& window, Point client)
{
    QWidget* area = ClientWidgetOf(window);
    if (!area)
        return {};
    QWidget* top = area->window();
    return Target{top->windowHandle(), area->mapTo(top, QPoint(client.x, client.y))};
}

QString TextOf(uint32_t vk, uint32_t keys)
{
    if (keys & (TestInput::kControl | TestInput::kAlt))
        return QString();
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(char((keys & TestInput::kShift) ? vk : vk - 'A' + 'a')));
    if ((vk >= '0' && vk <= '9') || vk == kVkSpace)
        return QString(QChar(char(vk)));
    return QString();
}

void Key(Window& window, bool press, uint32_t vk, uint32_t keys, bool repeat)
{
    window.SetFocus();
    const Target t = Locate(window, Point{});
    if (t.window)
        qt_handleKeyEvent(t.window, press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key(QtKeyOf(vk)), ToQt(keys),
                          TextOf(vk, keys), repeat);
}

// One mouse event, `ms` milliseconds after the one before, to the given
// window (null: the top-level window the desktop finds at the screen point).
// The clock and the held buttons are the test library's, so that the
// platform's own tests, which also use it directly, agree with us.
void Send(QWindow* window, QPointF local, QPointF global, Qt::MouseButton button, QEvent::Type type,
          uint32_t keys, int ms)
{
    using QTestPrivate::qtestMouseButtons;
    QTest::lastMouseTimestamp += ms;
    if (type == QEvent::MouseButtonPress)
        qtestMouseButtons.setFlag(button, true);
    else if (type == QEvent::MouseButtonRelease)
        qtestMouseButtons.setFlag(button, false);
    qt_handleMouseEvent(window, local, global, qtestMouseButtons, button, type, ToQt(keys),
                        QTest::lastMouseTimestamp);
}

void SendTo(Window& window, Point client, Qt::MouseButton button, QEvent::Type type, uint32_t keys, int ms = 1)
{
    const Target t = Locate(window, client);
    if (!t.window)
        return;
    const QPointF local(t.point);
    Send(t.window, local, t.window->mapToGlobal(local), button, type, keys, ms);
}

// After a release the next press is a press of its own, never the second
// of a double-click.
void EndClicking()
{
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

} // namespace

namespace TestInput {

void Move(Window& window, Point client, uint32_t keys)
{
    SendTo(window, client, Qt::NoButton, QEvent::MouseMove, keys);
}

void Press(Window& window, Button button, Point client, uint32_t keys)
{
    SendTo(window, client, ToQt(button), QEvent::MouseButtonPress, keys);
}

void Release(Window& window, Button button, Point client, uint32_t keys)
{
    SendTo(window, client, ToQt(button), QEvent::MouseButtonRelease, keys);
    EndClicking();
}

void Click(Window& window, Button button, Point client, uint32_t keys)
{
    Press(window, button, client, keys);
    Release(window, button, client, keys);
}

void DoubleClick(Window& window, Button button, Point client, uint32_t keys)
{
    SendTo(window, client, ToQt(button), QEvent::MouseButtonPress, keys);
    SendTo(window, client, ToQt(button), QEvent::MouseButtonRelease, keys, 0);
    SendTo(window, client, ToQt(button), QEvent::MouseButtonPress, keys);
    SendTo(window, client, ToQt(button), QEvent::MouseButtonRelease, keys, 0);
    EndClicking();
}

void ParkPointer()
{
    if (!QGuiApplication::instance())
        return;
    // Beyond every screen, where no window can be. Two moves, so that at
    // least one is a move (and clears the modifier keys) even when the
    // pointer is parked already.
    const QPointF nearby(-30001, -30000), away(-30000, -30000);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QTestPrivate::qtestMouseButtons & button)
            Send(nullptr, away, away, button, QEvent::MouseButtonRelease, kNoKeys, 1);
    for (const QPointF& at : {nearby, away})
        Send(nullptr, at, at, Qt::NoButton, QEvent::MouseMove, kNoKeys, 1);
    EndClicking();
}

void KeyDown(Window& window, uint32_t virtualKey, uint32_t keys, bool autoRepeat)
{
    Key(window, true, virtualKey, keys, autoRepeat);
}

void KeyUp(Window& window, uint32_t virtualKey, uint32_t keys)
{
    Key(window, false, virtualKey, keys, false);
}

void Type(Window& window, std::string_view text)
{
    window.SetFocus();
    const Target t = Locate(window, Point{});
    if (!t.window)
        return;
    for (const QChar c : QString::fromUtf8(text.data(), qsizetype(text.size()))) {
        const QString one(c);
        const int key = c.isLetterOrNumber() ? c.toUpper().unicode() : int(Qt::Key_unknown);
        qt_handleKeyEvent(t.window, QEvent::KeyPress, key, Qt::NoModifier, one);
        qt_handleKeyEvent(t.window, QEvent::KeyRelease, key, Qt::NoModifier, one);
    }
}

void RequestClose(Window& window)
{
    QWidget* area = ClientWidgetOf(window);
    if (area)
        area->window()->close();
}

} // namespace TestInput

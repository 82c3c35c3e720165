/*
 * Answers for three modifier keys from Qt's live keyboard query, and gives 0 for everything else.
 */
#include "platform/key_state.h"

#include <QGuiApplication>

#include "platform/virtual_keys.h"

namespace {

// Only the top bit is set, which makes the value negative: -32768.
constexpr int16_t kDown = int16_t(0x8000);

} // namespace

int16_t GetKeyState(uint32_t virtualKey)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    Qt::KeyboardModifier modifier;
    switch (virtualKey) {
    case kVkShift: modifier = Qt::ShiftModifier; break;
    case kVkControl: modifier = Qt::ControlModifier; break;
    case kVkMenu: modifier = Qt::AltModifier; break;
    default: return 0;
    }
    return (QGuiApplication::queryKeyboardModifiers() & modifier) ? kDown : 0;
}

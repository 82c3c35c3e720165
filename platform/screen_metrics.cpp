/*
 * Answers the primary screen's size from Qt, unless g_override holds a size; that is looked at
 * first and so needs no application.
 */
#include "platform/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace {

std::optional<Size> g_override;

} // namespace

Size ScreenSize()
{
    if (g_override)
        return *g_override;
    // A plain QCoreApplication fails this cast: it has no screens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Size{};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return Size{};
    const QRect geometry = screen->geometry();
    return Size{geometry.width(), geometry.height()};
}

void OverrideScreenSize(Size size)
{
    g_override = size;
}

void ResetScreenSize()
{
    g_override.reset();
}

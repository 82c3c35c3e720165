#pragma once

#include <QApplication>
#include <QWidget>
#include <vector>

// The popup windows on the screen right now: visible top-level widgets that
// take no input.
inline std::vector<QWidget*> VisiblePopups()
{
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && (w->windowFlags() & Qt::WindowTransparentForInput))
            found.push_back(w);
    return found;
}

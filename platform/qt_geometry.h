#pragma once

// Conversions from the platform's own rectangles and colours to Qt's, for the
// files of the platform layer that draw through Qt.

#include <QColor>
#include <QRect>

#include "platform/geometry.h"

inline QRect ToQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

inline QColor ToQColor(ColorRef c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

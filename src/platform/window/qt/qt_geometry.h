#pragma once
// The one place where lower-left, y-upward rectangles meet Qt's top-left, y-downward ones.
// containerHeight is the height of what the rectangle is measured in: the screen for a top-level
// window, the parent's client area for a child.
#include "platform/window/pm_geometry.h"

#include <QRect>

inline QRect ToQtRect(const PmRect& r, int containerHeight)
{
    return QRect(r.x, containerHeight - r.y - r.cy, r.cx, r.cy);
}

inline PmRect ToPmRect(const QRect& r, int containerHeight)
{
    return PmRect{r.x(), containerHeight - r.y() - r.height(), r.width(), r.height()};
}

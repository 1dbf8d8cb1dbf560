#pragma once
// The one place where lower-left, y-upward rectangles meet Qt's top-left, y-downward ones.
// containerHeight is the height of what the rectangle is measured in: the screen for a top-level
// window, the parent's client area for a child.
//
// A stored rectangle may hold any 32-bit values, so the flip is taken in 64 bits and the result
// saturated to what an int (and a QRect, whose far edge is start + extent - 1) can hold.
#include "platform/window/pm_geometry.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <climits>

inline int SaturatedInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// extent cut so that start + extent - 1 stays an int; negative extents are left as they are.
inline int ExtentFrom(int start, int extent)
{
    return SaturatedInt(std::min<long long>(extent, static_cast<long long>(INT_MAX) - start + 1));
}

inline QRect ToQtRect(const PmRect& r, int containerHeight)
{
    const int top = SaturatedInt(static_cast<long long>(containerHeight) - r.y - r.cy);
    return QRect(r.x, top, ExtentFrom(r.x, r.cx), ExtentFrom(top, r.cy));
}

inline PmRect ToPmRect(const QRect& r, int containerHeight)
{
    const long long bottom = static_cast<long long>(containerHeight) - r.y() - r.height();
    return PmRect{r.x(), SaturatedInt(bottom), r.width(), r.height()};
}

// The centre of a rectangle, in Qt's coordinates.
inline QPoint QtCentreOf(const PmRect& r, int containerHeight)
{
    const long long x = static_cast<long long>(r.x) + r.cx / 2;
    const long long y = static_cast<long long>(containerHeight) - r.y - r.cy + r.cy / 2;
    return QPoint(SaturatedInt(x), SaturatedInt(y));
}

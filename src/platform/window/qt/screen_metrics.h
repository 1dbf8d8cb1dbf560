#pragma once
// The screen in the original window system's terms. Screen coordinates are pixels with the origin
// at the lower-left corner of the primary screen and y upward; Qt's desktop coordinates are
// flipped about the primary screen's bottom edge (platform/window/qt/qt_geometry.h does the flip).
//
// The screen size that windows are kept inside is the work area of a screen (Qt's available
// geometry: the screen without the desktop's panels and docks), so that a window put back on the
// screen is never hidden behind a panel. On a desktop without panels it is the whole screen.
#include "platform/window/pm_geometry.h"

#include <QRect>

class QWidget;

// Qt's y of the primary screen's bottom edge: the height that top-level rectangles are flipped in.
int ScreenFlipHeight();
PmRect ScreenRectToPm(const QRect& qtRect);

// The work area of the screen the window is on (the primary screen for none), screen coordinates.
PmRect QueryScreenArea(const QWidget* window);
// The work area of the screen that holds the centre of rect, else of the primary screen: where a
// remembered rectangle goes back to, and the primary screen when its monitor is gone.
PmRect QueryScreenAreaFor(const PmRect& rect);

// For tests: while one lives, every query above sees one screen with this geometry and work area
// (Qt rectangles), whatever the platform has.
class ScopedScreenOverride {
public:
    explicit ScopedScreenOverride(const QRect& geometry, const QRect& available = QRect());
    ~ScopedScreenOverride();
    ScopedScreenOverride(const ScopedScreenOverride&) = delete;
    ScopedScreenOverride& operator=(const ScopedScreenOverride&) = delete;
};

#pragma once
// The position that the shell proposes for a new window of the program (WinQueryTaskSizePos).
//
// The rule: new windows cascade from the top-left corner of the primary screen's work area. The
// first window's top-left corner is at that corner; each further one is proposed 24 pixels
// further right and down, and after ten windows the cascade starts again at the corner. The
// proposal is returned as the lower-left corner (screen coordinates) of a window of the given
// size, so that the window's top-left corner is at the cascade point.
#include "platform/window/pm_geometry.h"

#include <QSize>

PmRect QueryTaskSizePos(const QSize& windowSize);

// For tests: while one lives, every proposal is this lower-left corner, and the cascade does
// not advance.
class ScopedTaskPosOverride {
public:
    ScopedTaskPosOverride(int x, int y);
    ~ScopedTaskPosOverride();
    ScopedTaskPosOverride(const ScopedTaskPosOverride&) = delete;
    ScopedTaskPosOverride& operator=(const ScopedTaskPosOverride&) = delete;
};

// Starts the cascade again at the corner.
void ResetTaskCascade();

#pragma once
// A window's position record on Qt widgets, in the original window system's terms (pixels, origin
// at the lower left, y upward: the screen for a top-level window, the parent for a child).
//
// A top-level window's rectangle is its frame's top-left corner with its client size. Qt places
// a window by the frame's corner but sizes it by the client area, and the decoration's size is
// known only once a window manager has framed it; keeping these two makes a rectangle read from a
// window come back exactly, shown or not.
#include "platform/window/pm_geometry.h"
#include "platform/window/pm_window_pos.h"

class QWidget;

// WinQueryWindowPos: fl holds SWP_SIZE | SWP_MOVE always, SWP_SHOW or SWP_HIDE, and SWP_MINIMIZE
// or SWP_MAXIMIZE for a window in that state; x, y, cx, cy its rectangle as it is now (for a
// maximised window the maximised one). The handle and reserved fields are 0. All zero for null.
SwpRecord WinQueryWindowPos(const QWidget* window);

// The frame's restore words: the rectangle that a minimised or maximised window returns to; for
// a window in its normal state, the rectangle it has.
PmRect QueryRestorePos(const QWidget* window);

// WinSetWindowPos with SWP_MOVE and, when fl holds it, SWP_SIZE; other flags are ignored. Moving
// puts the lower-left corner at x, y; without SWP_SIZE the window keeps its size. Neither changes
// the z-order, activation or visibility. A minimised, maximised or full-screen window is left
// alone (false): Qt would take it out of that state to move it.
bool WinSetWindowPos(QWidget* window, int x, int y, int cx, int cy, std::uint32_t fl);

#pragma once
// Filling a placement block from live windows and applying one to them.
//
// The position window is a frame or dialog whose position (and size) is remembered; the parameter
// window is a control whose own font and colours are remembered with it. Either may be null.
#include "config/window_placement.h"

class QWidget;

// Fills block from the windows: the parameter window's own colours and font (flags 0 and an
// all-zero text for what it does not have of its own), and, when there is a position window, its
// position record, a minimised window with the rectangle it is restored to. Changes memory only.
void SavePlacement(const QWidget* positionWindow, const QWidget* parameterWindow, WindowPlacement& block);

// Applies block to the windows: the saved colours and font to the parameter window, and, when a
// position was saved (fl non-zero), the rectangle kept on the screen to the position window, its
// size only with sizeToo. The fitted rectangle is written back into block. Nothing else about
// the windows changes: no z-order, activation or minimised/maximised state.
// A block whose width or height is 0 or less holds no position (WindowPlacement::holdsPosition).
// The rectangle is a frame's corner with the client size, so once the window is framed its
// decoration is kept on the screen as well: a window that was saved maximised comes back with
// its borders inside the screen.
void RestorePlacement(QWidget* positionWindow, QWidget* parameterWindow, WindowPlacement& block, bool sizeToo);

// Moves (and if need be shrinks) a top-level window in its normal state so that its frame,
// decoration included, lies on the screen's work area; a window that is inside already, or not in
// its normal state, is left alone. For after the first show, when the decoration becomes known.
void KeepFrameOnScreen(QWidget* window);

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
void RestorePlacement(QWidget* positionWindow, QWidget* parameterWindow, WindowPlacement& block, bool sizeToo);

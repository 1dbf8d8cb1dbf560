#pragma once
// Where a new window goes: the position the shell proposes, kept on the screen at the top and at
// the right. Pixels, origin at the lower left, y upward.
#include "platform/window/pm_geometry.h"

// The rectangle of a cx x cy window whose lower-left corner the shell proposes at x, y: moved
// down until its top edge is at the screen's top where it would stick out above, then left until
// its right edge is at the screen's right edge. Nothing is clamped at the bottom or the left, so a
// window larger than the screen keeps its top and right edges visible and ends at a negative x or y.
PmRect PlaceProposedWindow(int x, int y, int cx, int cy, const PmRect& screen);

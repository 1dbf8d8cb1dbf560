#pragma once
// Where the split bar of the list goes so that the left pane just holds its columns: the widest
// value of each column plus margins measured in the font's average character width.
#include <span>

// widths: the pixel width of the widest value of each left-pane column, in order.
int LeftPaneSplitPosition(std::span<const int> widths, int averageCharWidth);

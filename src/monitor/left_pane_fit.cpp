#include "monitor/left_pane_fit.h"

int LeftPaneSplitPosition(std::span<const int> widths, int averageCharWidth)
{
    const int avg = averageCharWidth;
    int position = 0;
    for (int width : widths)
        position += width;
    if (widths.size() == 1)
        return position + 2 * avg;
    if (widths.empty())
        return position;
    // The outer columns get two characters and a half, the inner ones three.
    const int outer = 2 * avg + avg / 2;
    position += 2 * outer;
    position += static_cast<int>(widths.size() - 2) * 3 * avg;
    return position;
}

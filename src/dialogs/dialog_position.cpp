#include "dialogs/dialog_position.h"

PmRect PlaceProposedWindow(int x, int y, int cx, int cy, const PmRect& screen)
{
    const long long top = static_cast<long long>(screen.y) + screen.cy;
    const long long right = static_cast<long long>(screen.x) + screen.cx;
    long long placedY = y;
    long long placedX = x;
    if (placedY + cy > top)
        placedY = top - cy;
    if (placedX + cx > right)
        placedX = right - cx;
    return PmRect{static_cast<int>(placedX), static_cast<int>(placedY), cx, cy};
}

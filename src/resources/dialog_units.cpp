#include "resources/dialog_units.h"

namespace {

// units * pixelsPerCell / unitsPerCell, rounded half away from zero.
int UnitsToPixels(int units, int pixelsPerCell, int unitsPerCell)
{
    const long long scaled = static_cast<long long>(units) * pixelsPerCell;
    const long long half = unitsPerCell / 2;
    const long long rounded = scaled >= 0 ? (scaled + half) / unitsPerCell : -((-scaled + half) / unitsPerCell);
    return static_cast<int>(rounded);
}

int HorizontalPixels(int units, const DialogUnitScale& s) { return UnitsToPixels(units, s.averageCharWidth, 4); }
int VerticalPixels(int units, const DialogUnitScale& s) { return UnitsToPixels(units, s.charHeight, 8); }

}  // namespace

PmRect DialogRectToPixels(const DialogRect& rect, const DialogUnitScale& scale)
{
    const int left = HorizontalPixels(rect.x, scale);
    const int right = HorizontalPixels(rect.x + rect.cx, scale);
    const int bottom = VerticalPixels(rect.y, scale);
    const int top = VerticalPixels(rect.y + rect.cy, scale);
    return PmRect{left, bottom, right - left, top - bottom};
}

PmRect DialogSizeToPixels(int cx, int cy, const DialogUnitScale& scale)
{
    return DialogRectToPixels(DialogRect{0, 0, cx, cy}, scale);
}

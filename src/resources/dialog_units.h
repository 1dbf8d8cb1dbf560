#pragma once
// Dialog units to pixels. A horizontal dialog unit is a quarter of the dialog font's average
// character width, a vertical one an eighth of its character height. Both stay in the
// lower-left, y-upward frame of the templates; the Qt side flips y (platform/window/qt/qt_geometry.h).
#include "platform/window/pm_geometry.h"
#include "resources/dialog_templates.h"

struct DialogUnitScale {
    int averageCharWidth = 0;  // pixels, of the dialog font
    int charHeight = 0;        // pixels, of the dialog font
};

// Converts the edges, not the sizes, so that controls that meet in dialog units meet in pixels.
PmRect DialogRectToPixels(const DialogRect& rect, const DialogUnitScale& scale);

// The pixel size of a whole dialog of cx by cy units.
PmRect DialogSizeToPixels(int cx, int cy, const DialogUnitScale& scale);

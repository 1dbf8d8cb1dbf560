#pragma once
// The LED bitmaps are drawn on a light grey ground of their own; in the status bar the lamp
// stands on its caption box instead, so the ground around the lamp is made transparent.
#include <QPixmap>

// picture with the area of its top-left pixel's colour that touches the border made transparent;
// the same colour inside the lamp stays.
QPixmap WithoutBackground(const QPixmap& picture);

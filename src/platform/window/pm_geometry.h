#pragma once
// Rectangles as the program computes and stores them, in the original window system's manner:
// pixels, origin at the lower left of the screen (or of the parent window), y growing upward.
// The Qt side converts at its edge (platform/window/qt/qt_geometry.h).
struct PmRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const PmRect&) const = default;
};

#pragma once
// Rectangles as the Parts compute and store them: pixels, origin at the lower left, y upward.
struct PmRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const PmRect&) const = default;
};

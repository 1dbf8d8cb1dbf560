#include "dialogs/dialog_position.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceProposedWindow, KeepsTopAndRightEdgesOnTheScreenOnly)
{
    struct Case {
        const char* what;
        int x, y, cx, cy;
        PmRect placed;
    };
    const PmRect screen{0, 0, 1024, 768};
    const Case cases[] = {
        {"inside stays", 100, 100, 300, 200, {100, 100, 300, 200}},
        {"top edge above the screen: moved down to the top", 50, 700, 300, 200, {50, 568, 300, 200}},
        {"sticking out right: moved left to the right edge", 900, 10, 300, 200, {724, 10, 300, 200}},
        {"both", 900, 700, 300, 200, {724, 568, 300, 200}},
        {"larger than the screen: negative x and y", 0, 0, 1100, 800, {-76, -32, 1100, 800}},
        {"below and left of the screen: nothing clamped at 0", -20, -30, 300, 200, {-20, -30, 300, 200}},
        {"touching the top and right edges", 724, 568, 300, 200, {724, 568, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceProposedWindow(c.x, c.y, c.cx, c.cy, screen), c.placed);
    }
    EXPECT_EQ(PlaceProposedWindow(2100, 1000, 300, 200, PmRect{1024, 0, 1280, 1024}), (PmRect{2004, 824, 300, 200}))
        << "a screen right of the primary one";
}

}  // namespace

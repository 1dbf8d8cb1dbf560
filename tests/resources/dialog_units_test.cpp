#include "resources/dialog_templates.h"
#include "resources/dialog_units.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogUnits, ConvertsWithQuarterWidthAndEighthHeight)
{
    // 6 x 14 pixel font: 1.5 pixels per horizontal unit, 1.75 per vertical unit.
    const DialogUnitScale scale{6, 14};
    const struct {
        DialogRect units;
        PmRect pixels;
    } kCases[] = {
        {{0, 14, 326, 36}, {0, 25, 489, 63}},     // the connection list: 24.5 .. 87.5 rounded
        {{2, 0, 24, 12}, {3, 0, 36, 21}},         // the dial button
        {{183, 10, 42, 4}, {275, 18, 63, 7}},     // a load meter: 274.5 .. 337.5
        {{88, 42, 22, 18}, {132, 74, 33, 31}},    // the product icon: 73.5 .. 105
        {{6, 44, 276, 34}, {9, 77, 414, 60}},     // the long path explanation: 77 .. 136.5
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.units.x << "," << c.units.y);
        EXPECT_EQ(DialogRectToPixels(c.units, scale), c.pixels);
    }
    EXPECT_EQ(DialogSizeToPixels(326, 50, scale), (PmRect{0, 0, 489, 88}));
}

TEST(DialogUnits, ControlsThatMeetInUnitsMeetInPixels)
{
    const DialogUnitScale scale{7, 15};
    for (int x = 0; x < 40; ++x) {
        const PmRect left = DialogRectToPixels(DialogRect{x, x, 1, 1}, scale);
        const PmRect right = DialogRectToPixels(DialogRect{x + 1, x + 1, 1, 1}, scale);
        EXPECT_EQ(left.x + left.cx, right.x);
        EXPECT_EQ(left.y + left.cy, right.y);
    }
}

TEST(DialogTemplates, EveryControlLiesInsideItsDialog)
{
    for (const DialogTemplate& t : DialogTemplates()) {
        EXPECT_EQ(FindDialogTemplate(t.id), &t);
        for (const DialogControl& c : t.controls) {
            SCOPED_TRACE(::testing::Message() << t.id << "/" << c.id);
            EXPECT_GE(c.rect.x, 0);
            EXPECT_GE(c.rect.y, 0);
            EXPECT_LE(c.rect.x + c.rect.cx, t.cx);
            EXPECT_LE(c.rect.y + c.rect.cy, t.cy);
            EXPECT_TRUE(c.has(WS_VISIBLE));
        }
    }
    EXPECT_EQ(FindDialogTemplate(258), nullptr);
}

}  // namespace

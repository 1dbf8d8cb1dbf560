#include "monitor/left_pane_fit.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LeftPaneFit, MarginsFromTheAverageCharacterWidth)
{
    struct Case {
        std::vector<int> widths;
        int avg;
        int expected;
    };
    const Case cases[] = {
        {{16, 80}, 7, 96 + 4 * 7 + 2 * 3},           // the usual two columns
        {{16, 80}, 6, 96 + 24 + 6},
        {{50}, 7, 50 + 14},                           // one column: two characters
        {{10, 20, 30}, 8, 60 + 2 * (16 + 4) + 24},    // an inner column: three characters
        {{10, 20, 30, 40}, 5, 100 + 2 * (10 + 2) + 2 * 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftPaneSplitPosition(c.widths, c.avg), c.expected);
}

#include "dialogs/dialog_result.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogResult, OneIsOkEveryOtherEndIsACancel)
{
    EXPECT_EQ(static_cast<int>(DialogResult::ok), 1);
    EXPECT_EQ(static_cast<int>(DialogResult::cancelled), 2);
    EXPECT_EQ(DialogResultOf(1), DialogResult::ok);
    EXPECT_EQ(DialogResultOf(2), DialogResult::cancelled);
    EXPECT_EQ(DialogResultOf(0), DialogResult::cancelled) << "a dialog that went away while it ran";
    EXPECT_EQ(DialogResultOf(-1), DialogResult::cancelled);
}

}  // namespace

#include "monitor/list_columns.h"

#include <gtest/gtest.h>

namespace {

std::array<bool, kColumnCount> Visible(const std::array<bool, kColumnCount>& hidden)
{
    std::array<bool, kColumnCount> visible{};
    for (std::size_t i = 0; i < kColumnCount; ++i)
        visible[i] = !hidden[i];
    return visible;
}

TEST(ListColumns, SetUpAddsSeparatorsAndAlignsTitlesLikeTheData)
{
    const auto columns = SetUpColumns();
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        EXPECT_EQ(columns[i].field, static_cast<ColumnField>(i));
        EXPECT_EQ(columns[i].dataFlags, CreatedColumns()[i].dataFlags | column_flags::kVerticalSeparator);
        EXPECT_EQ(columns[i].titleFlags & column_flags::kAlignmentMask,
                  columns[i].dataFlags & column_flags::kAlignmentMask);
        EXPECT_EQ(columns[i].titleFlags & ~column_flags::kAlignmentMask, 0x10010u);
    }
    EXPECT_EQ(columns[ColumnIndex(ColumnField::stateIcon)].titleFlags & 7, column_flags::kCentre);
    EXPECT_EQ(columns[ColumnIndex(ColumnField::channelText)].titleFlags & 7, column_flags::kRight);
    EXPECT_EQ(columns[ColumnIndex(ColumnField::capiText)].titleFlags & 7, column_flags::kLeft);
}

TEST(ListColumns, TitleStringsCoverEveryColumnButAutodial)
{
    for (std::size_t i = 0; i + 1 < kColumnCount; ++i)
        EXPECT_EQ(TitleStringIdFor(static_cast<ColumnField>(i)), 20 + i);
    EXPECT_FALSE(TitleStringIdFor(ColumnField::autodial));
    EXPECT_STREQ(CreatedColumns()[ColumnIndex(ColumnField::autodial)].title, "Autodial");
}

TEST(ListColumns, MasksShowTheirColumnsAndAutodialStaysHidden)
{
    struct Case {
        ColumnMask mask;
        std::array<bool, kColumnCount> visible;
    };
    const Case cases[] = {
        {0x80000003, {true, true, false, false, false, false, false, false, false, false, false, false, false, false}},
        {0x00000003, {true, true, false, false, false, false, false, false, false, false, false, false, false, false}},
        {kAllColumns, {true, true, true, true, true, true, true, true, true, true, true, true, true, false}},
        {0x1FFD, {true, false, true, true, true, true, true, true, true, true, true, true, true, false}},
        {0x1000, {false, false, false, false, false, false, false, false, false, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Visible(ApplyColumnMask(c.mask, InitialHiddenColumns())), c.visible);
    }
}

TEST(ListColumns, ToggleFlipsOneBitAndTitlesLeaveTheRestAlone)
{
    EXPECT_EQ(ToggleColumnBit(0x80000003, 0x4), 0x80000007u);
    EXPECT_EQ(ToggleColumnBit(ToggleColumnBit(0xDEAD1234, 0x1000), 0x1000), 0xDEAD1234u);
    EXPECT_EQ(WithTitlesShown(0x00002003, true), 0x80002003u);
    EXPECT_EQ(WithTitlesShown(0xC0000003, false), 0x40000003u);
}

}  // namespace

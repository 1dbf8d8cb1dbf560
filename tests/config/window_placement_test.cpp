#include "config/window_placement.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

WindowPlacement FilledWith(std::uint8_t value)
{
    WindowPlacement block;
    block.bytes.fill(value);
    return block;
}

TEST(WindowPlacementBlock, FieldsSitLittleEndianAtTheirOffsets)
{
    WindowPlacement block = FilledWith(0xEE);
    block.setSwp(SwpRecord{0x11223344, -2, 1032, -4, 0x7FFFFFFF, 5, 6, 7, 8});
    block.setForeground(BgrColor{0x01, 0x02, 0x03});
    block.setBackground(BgrColor{0x04, 0x05, 0x06});
    block.setHasForeground(1);
    block.setHasBackground(0);
    ASSERT_TRUE(block.setFontNameSize("8.Helv"));

    const std::uint8_t expected[] = {
        // fl, cy, cx, y, x, hwndInsertBehind, hwnd, ulReserved1, ulReserved2
        0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 0x08, 0x04, 0x00, 0x00, 0xFC, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0,
        // foreground, background (blue, green, red), two bytes never written
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE,
        // hasForeground, hasBackground, four bytes never written
        1, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
    static_assert(sizeof(expected) == WindowPlacement::kSize - 64);
    EXPECT_EQ(0, std::memcmp(block.bytes.data() + 64, expected, sizeof(expected)));
    EXPECT_EQ(0, std::memcmp(block.bytes.data(), "8.Helv\0\0", 8));
    for (std::size_t i = 6; i < 64; ++i)
        EXPECT_EQ(0, block.bytes[i]) << "byte " << i;

    EXPECT_EQ(block.rect(), (PmRect{0x7FFFFFFF, -4, 1032, -2}));
    EXPECT_EQ(block.swp().hwnd, 6u);
}

TEST(WindowPlacementBlock, SettingTheRectKeepsTheOtherSwpFields)
{
    WindowPlacement block = FilledWith(0xAB);
    block.setRect(PmRect{1, 2, 3, 4});
    const SwpRecord swp = block.swp();
    EXPECT_EQ(swp.fl, 0xABABABABu);
    EXPECT_EQ(swp.ulReserved2, 0xABABABABu);
    EXPECT_EQ(block.rect(), (PmRect{1, 2, 3, 4}));
}

TEST(WindowPlacementBlock, FontTextLimits)
{
    WindowPlacement block;
    const std::string longest(63, 'x');
    EXPECT_TRUE(block.setFontNameSize(longest));
    EXPECT_EQ(block.fontNameSize(), longest);

    EXPECT_FALSE(block.setFontNameSize(std::string(64, 'y')));
    EXPECT_EQ(block.fontNameSize(), longest) << "a refused text leaves the old one";
    EXPECT_FALSE(block.setFontNameSize(std::string("8.A\0B", 5)));

    // A profile may bring 64 bytes without a terminator: that is no font text.
    block.bytes.fill('z');
    EXPECT_EQ(block.fontNameSize(), "");
}

struct FitCase {
    const char* what;
    PmRect saved;
    PmRect screen;
    PmRect fitted;
};

TEST(FitToScreen, HorizontalThenVerticalFit)
{
    const PmRect xga{0, 0, 1024, 768};
    const PmRect wide800{0, 0, 800, 600};
    const FitCase cases[] = {
        {"maximised with its borders outside the screen", {-4, -4, 1032, 776}, xga, {0, 0, 1024, 768}},
        {"inside stays", {100, 50, 300, 200}, xga, {100, 50, 300, 200}},
        {"sticks out right: pushed left", {700, 10, 300, 100}, wide800, {500, 10, 300, 100}},
        {"sticks out left: pushed right", {-50, 10, 300, 100}, wide800, {0, 10, 300, 100}},
        {"exactly the screen", {0, 0, 800, 600}, wide800, {0, 0, 800, 600}},
        {"wider than the screen, far right", {900, 0, 1000, 100}, wide800, {0, 0, 800, 100}},
        {"above the top: pushed down", {10, 550, 100, 100}, wide800, {10, 500, 100, 100}},
        {"below the bottom: pushed up", {10, -30, 100, 100}, wide800, {10, 0, 100, 100}},
        {"screen not at the origin", {-10, 700, 200, 100}, {100, 0, 1280, 768}, {100, 668, 200, 100}},
        {"extreme stored values", {0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFFF, 10}, wide800, {0, 0, 800, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitToScreen(c.saved, c.screen), c.fitted);
    }
}

}  // namespace

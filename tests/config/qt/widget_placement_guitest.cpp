#include "config/qt/widget_placement.h"
#include "config/settings_store.h"
#include "platform/window/qt/presentation_params.h"
#include "platform/window/qt/screen_metrics.h"
#include "platform/window/qt/window_pos.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

constexpr std::uint32_t kSavedNormal = SWP_SIZE | SWP_MOVE | SWP_SHOW;

PmRect RectOf(const QWidget& window)
{
    const SwpRecord swp = WinQueryWindowPos(&window);
    return PmRect{swp.x, swp.y, swp.cx, swp.cy};
}

WindowPlacement BlockWithPosition(std::uint32_t fl, const PmRect& rect)
{
    WindowPlacement block;
    SwpRecord swp;
    swp.fl = fl;
    block.setSwp(swp);
    block.setRect(rect);
    return block;
}

void Flush()
{
    QApplication::processEvents();
}

TEST(RestorePlacement, FitsTheSavedRectangleToTheScreenAndWritesItBack)
{
    struct Case {
        const char* what;
        QRect screen;
        std::uint32_t fl;
        PmRect saved;
        bool sizeToo;
        PmRect block;   // the block afterwards
        PmRect window;  // the window afterwards
    };
    const QRect xga(0, 0, 1024, 768);
    const QRect wide800(0, 0, 800, 600);
    const PmRect own{40, 30, 250, 150};  // where the window is before
    const Case cases[] = {
        {"maximised on 1024x768 comes back normal and filling the screen", xga, kSavedNormal | SWP_MAXIMIZE,
         {-4, -4, 1032, 776}, true, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"sticking out right on 800 pixels", wide800, kSavedNormal, {700, 100, 300, 200}, true,
         {500, 100, 300, 200}, {500, 100, 300, 200}},
        {"sticking out left on 800 pixels", wide800, kSavedNormal, {-50, 100, 300, 200}, true,
         {0, 100, 300, 200}, {0, 100, 300, 200}},
        {"position only: the too wide size is fitted in the block but not given to the window", wide800,
         kSavedNormal, {100, 100, 1200, 200}, false, {0, 100, 800, 200}, {0, 100, own.cx, own.cy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedScreenOverride screen(c.screen);
        QWidget window;
        ASSERT_TRUE(WinSetWindowPos(&window, own.x, own.y, own.cx, own.cy, SWP_MOVE | SWP_SIZE));
        WindowPlacement block = BlockWithPosition(c.fl, c.saved);

        RestorePlacement(&window, nullptr, block, c.sizeToo);

        EXPECT_EQ(block.rect(), c.block);
        EXPECT_EQ(block.fl(), c.fl);
        EXPECT_EQ(RectOf(window), c.window);
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        EXPECT_FALSE(window.isVisible());
    }

    // The work area, not the whole screen: a panel of 40 pixels at the top of 800 x 600.
    ScopedScreenOverride panel(QRect(0, 0, 800, 600), QRect(0, 40, 800, 560));
    QWidget window;
    WindowPlacement block = BlockWithPosition(kSavedNormal, {10, 500, 100, 100});
    RestorePlacement(&window, nullptr, block, true);
    EXPECT_EQ(block.rect(), (PmRect{10, 460, 100, 100}));
    EXPECT_EQ(window.pos(), QPoint(10, 40)) << "the top edge just under the panel";
}

// Blocks no window saved, as a damaged or hand-edited profile brings them. The platform's own
// screen is used, so that finding the screen of the rectangle runs as well.
TEST(RestorePlacement, StoredRectanglesOfAnySizeAreFittedOrIgnoredWithoutOverflow)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const PmRect area = QueryScreenArea(nullptr);
    const PmRect own{40, 30, 250, 150};
    struct Case {
        const char* what;
        PmRect saved;
        PmRect fitted;  // the block and the window afterwards; the saved rectangle: not applied
    };
    const Case cases[] = {
        {"left edge at the lowest int", {kMin, 100, 300, 200}, {area.x, 100, 300, 200}},
        {"every field at the highest int", {kMax, kMax, kMax, kMax}, area},
        {"bottom at the lowest int and height at the highest", {10, kMin, 100, kMax},
         {10, area.y, 100, area.cy}},
        {"right edge beyond the highest int", {kMax - 10, 50, 300, 200}, {area.x + area.cx - 300, 50, 300, 200}},
        {"zero width", {100, 100, 0, 200}, {100, 100, 0, 200}},
        {"negative height", {0, 100, 300, -200}, {0, 100, 300, -200}},
        {"lowest int as width", {0, 0, kMin, 100}, {0, 0, kMin, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        ASSERT_TRUE(WinSetWindowPos(&window, own.x, own.y, own.cx, own.cy, SWP_MOVE | SWP_SIZE));
        WindowPlacement block = BlockWithPosition(kSavedNormal, c.saved);
        EXPECT_EQ(block.holdsPosition(), c.saved.cx > 0 && c.saved.cy > 0);

        RestorePlacement(&window, nullptr, block, true);

        EXPECT_EQ(block.rect(), c.fitted);
        EXPECT_EQ(RectOf(window), block.holdsPosition() ? c.fitted : own)
            << "a block without a size leaves the window where it was";
    }
}

// A window ended maximised is saved with the maximised frame's corner and its client size; shown
// again in its normal state, the borders come around that client area and must not leave the
// screen. The offscreen platform frames windows with a margin on every side.
TEST(RestorePlacement, AFramedWindowKeepsItsDecorationOnTheScreen)
{
    ScopedScreenOverride screen(QRect(0, 0, 800, 600));
    QWidget window;
    window.show();
    Flush();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    if (margins.isNull())
        GTEST_SKIP() << "this platform puts no decoration around windows";
    const QRect screenRect(0, 0, 800, 600);

    // The client filling the screen below a title bar, as a maximised window has it.
    WindowPlacement block = BlockWithPosition(kSavedNormal | SWP_MAXIMIZE, {0, 0, 800, 600 - margins.top()});
    RestorePlacement(&window, nullptr, block, true);
    Flush();
    EXPECT_TRUE(screenRect.contains(window.frameGeometry())) << window.frameGeometry().bottom();
    EXPECT_EQ(block.rect(), RectOf(window)) << "the block holds what the window was given";

    // The same window moved out by hand (or by an older program) comes back after the show.
    window.move(QPoint(500, 400));
    window.resize(400, 300);
    Flush();
    KeepFrameOnScreen(&window);
    Flush();
    EXPECT_TRUE(screenRect.contains(window.frameGeometry()));
    EXPECT_EQ(window.size(), QSize(400, 300)) << "a window that fits is moved, not shrunk";
    const QRect inside = window.frameGeometry();
    KeepFrameOnScreen(&window);
    EXPECT_EQ(window.frameGeometry(), inside);
}

TEST(RestorePlacement, AllZeroBlockChangesNothing)
{
    ScopedScreenOverride screen(QRect(0, 0, 1024, 768));
    QWidget frame;
    auto* list = new QTreeWidget(&frame);
    WinSetWindowPos(&frame, 30, 40, 300, 200, SWP_MOVE | SWP_SIZE);
    const QFont fontBefore = list->font();
    const QColor baseBefore = list->palette().color(QPalette::Base);

    WindowPlacement block;
    RestorePlacement(&frame, list, block, true);

    EXPECT_EQ(RectOf(frame), (PmRect{30, 40, 300, 200}));
    EXPECT_FALSE(list->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(list->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(list->font(), fontBefore);
    EXPECT_EQ(list->palette().color(QPalette::Base), baseBefore);
    EXPECT_EQ(block.bytes, WindowPlacement{}.bytes);
}

TEST(SavePlacement, MinimisedWindowIsSavedAndRestoredWithItsNormalRectangle)
{
    ScopedScreenOverride screen(QRect(0, 0, 1024, 768));
    QWidget window;
    ASSERT_TRUE(WinSetWindowPos(&window, -50, 300, 320, 240, SWP_MOVE | SWP_SIZE));
    window.show();
    Flush();
    window.showMinimized();
    Flush();
    ASSERT_TRUE(window.isMinimized());

    WindowPlacement block;
    SavePlacement(&window, nullptr, block);
    EXPECT_NE(block.fl() & SWP_MINIMIZE, 0u);
    EXPECT_EQ(block.rect(), (PmRect{-50, 300, 320, 240}));

    QWidget next;
    RestorePlacement(&next, nullptr, block, true);
    EXPECT_EQ(RectOf(next), (PmRect{0, 300, 320, 240}));
    EXPECT_EQ(next.windowState(), Qt::WindowNoState) << "placement never minimises";
    EXPECT_EQ(block.rect(), (PmRect{0, 300, 320, 240}));
}

TEST(SavePlacement, MaximisedWindowIsSavedWithItsMaximisedRectangleAndKeepsItsState)
{
    QWidget window;  // on the platform's own screen
    WinSetWindowPos(&window, 20, 20, 200, 100, SWP_MOVE | SWP_SIZE);
    window.showMaximized();
    Flush();
    ASSERT_TRUE(window.isMaximized());
    const PmRect maximised = RectOf(window);
    ASSERT_GT(maximised.cx, 200);

    WindowPlacement block;
    SavePlacement(&window, nullptr, block);
    EXPECT_NE(block.fl() & SWP_MAXIMIZE, 0u);
    EXPECT_EQ(block.rect(), maximised);

    WindowPlacement elsewhere = BlockWithPosition(kSavedNormal, {5, 5, 100, 100});
    RestorePlacement(&window, nullptr, elsewhere, true);
    Flush();
    EXPECT_TRUE(window.isMaximized()) << "applying a placement never changes the window's state";
    EXPECT_EQ(RectOf(window), maximised);
}

TEST(SavePlacement, APositionSavedFromAnyWindowHasNonZeroFlags)
{
    ScopedScreenOverride screen(QRect(0, 0, 1024, 768));
    QWidget hiddenAtOrigin;
    WinSetWindowPos(&hiddenAtOrigin, 0, 0, 0, 0, SWP_MOVE | SWP_SIZE);
    WindowPlacement block;
    SavePlacement(&hiddenAtOrigin, nullptr, block);
    EXPECT_NE(block.fl(), 0u);
    EXPECT_EQ(block.fl() & (SWP_MINIMIZE | SWP_MAXIMIZE), 0u);
}

TEST(SavePlacement, OwnFontAndColoursRoundTripThroughTheBlockAndTheProfile)
{
    ScopedScreenOverride screen(QRect(0, 0, 1024, 768));
    QWidget frame;
    WinSetWindowPos(&frame, 100, 200, 500, 300, SWP_MOVE | SWP_SIZE);
    auto* list = new QTreeWidget(&frame);
    QFont helv("Helv");
    helv.setPointSize(10);
    list->setFont(helv);
    const std::uint8_t yellowText[] = {0x00, 0xFF, 0xFF};
    const std::uint8_t navyBack[] = {0x80, 0x00, 0x00};
    WinSetPresParam(list, PP_FOREGROUNDCOLOR, yellowText);
    WinSetPresParam(list, PP_BACKGROUNDCOLOR, navyBack);

    WindowPlacement block;
    block.bytes.fill(0xEE);  // what an older save left
    SavePlacement(&frame, list, block);

    EXPECT_EQ(block.fontNameSize(), "10.Helv");
    for (std::size_t i = 7; i < 64; ++i)
        ASSERT_EQ(block.bytes[i], 0) << "the text is followed by zero bytes, byte " << i;
    EXPECT_EQ(block.foreground(), (BgrColor{0x00, 0xFF, 0xFF}));
    EXPECT_EQ(block.background(), (BgrColor{0x80, 0x00, 0x00}));
    EXPECT_EQ(block.hasForeground(), 1u);
    EXPECT_EQ(block.hasBackground(), 1u);
    EXPECT_EQ(block.rect(), (PmRect{100, 200, 500, 300}));
    EXPECT_EQ(block.bytes[106], 0xEE);
    EXPECT_EQ(block.bytes[119], 0xEE);

    // The next start: a fresh window, the block as the profile gives it back.
    TempDir dir;
    Settings saved;
    saved.mainPlacement = block;
    ASSERT_TRUE(SettingsSave(saved, dir.file("TARVIKRM.INI")));
    Settings loaded;
    ASSERT_EQ(SettingsLoad(loaded, dir.file("TARVIKRM.INI")), 1);
    ASSERT_EQ(loaded.mainPlacement.bytes, block.bytes);
    WindowPlacement& stored = loaded.mainPlacement;
    QWidget nextFrame;
    auto* nextList = new QTreeWidget(&nextFrame);
    RestorePlacement(&nextFrame, nextList, stored, true);
    EXPECT_EQ(RectOf(nextFrame), (PmRect{100, 200, 500, 300}));
    EXPECT_EQ(nextList->font().family(), "Helv");
    EXPECT_EQ(nextList->font().pointSizeF(), 10.0);
    EXPECT_EQ(nextList->palette().color(QPalette::Text), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(nextList->palette().color(QPalette::Base), QColor(0x00, 0x00, 0x80));

    WindowPlacement again;
    again.bytes = block.bytes;
    SavePlacement(&nextFrame, nextList, again);
    EXPECT_EQ(again.bytes, block.bytes);
}

TEST(SavePlacement, WhatIsNotTheWindowsOwnIsNotSaved)
{
    ScopedScreenOverride screen(QRect(0, 0, 1024, 768));
    QWidget frame;
    QFont big("Helv");
    big.setPointSize(14);
    frame.setFont(big);
    const std::uint8_t red[] = {0, 0, 0xFF};
    WinSetPresParam(&frame, PP_BACKGROUNDCOLOR, red);
    auto* list = new QTreeWidget(&frame);  // inherits both

    WindowPlacement block;
    block.bytes.fill(0x5A);
    const SwpRecord before = block.swp();
    SavePlacement(nullptr, list, block);
    EXPECT_EQ(block.hasForeground(), 0u);
    EXPECT_EQ(block.hasBackground(), 0u);
    EXPECT_EQ(block.fontNameSize(), "");
    EXPECT_EQ(block.bytes[0], 0);
    EXPECT_EQ(block.swp(), before) << "no position window: the position fields keep their contents";

    // A dialog: position only.
    SavePlacement(&frame, nullptr, block);
    EXPECT_EQ(block.hasBackground(), 0u);
    EXPECT_NE(block.fl(), 0u);
}

}  // namespace

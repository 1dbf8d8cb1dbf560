#include "desktop/tray_choices.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayChoices, IconifyHidesInTheTrayOnlyWhereThereIsOne)
{
    EXPECT_EQ(StartWindowFor(false, false), StartWindow::shown);
    EXPECT_EQ(StartWindowFor(false, true), StartWindow::shown);
    EXPECT_EQ(StartWindowFor(true, false), StartWindow::minimised);
    EXPECT_EQ(StartWindowFor(true, true), StartWindow::hiddenInTray);
}

TEST(TrayChoices, OnlyTheWindowsOwnCloseWithTheChoiceAndATrayHides)
{
    struct Case {
        bool byWindowButton, trayShown, hideOnClose, hides;
    };
    const Case cases[] = {
        {true, true, true, true},
        {true, true, false, false},   // the default: closing ends the program
        {true, false, true, false},   // no tray to find the window in again
        {false, true, true, false},   // Beenden, Ctrl+X, a signal
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloseHidesWindow(c.byWindowButton, c.trayShown, c.hideOnClose), c.hides)
            << c.byWindowButton << c.trayShown << c.hideOnClose;
}

}  // namespace

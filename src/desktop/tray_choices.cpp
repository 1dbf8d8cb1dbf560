#include "desktop/tray_choices.h"

StartWindow StartWindowFor(bool iconify, bool trayAvailable)
{
    if (!iconify)
        return StartWindow::shown;
    return trayAvailable ? StartWindow::hiddenInTray : StartWindow::minimised;
}

bool CloseHidesWindow(bool byWindowButton, bool trayShown, bool hideOnClose)
{
    return byWindowButton && trayShown && hideOnClose;
}

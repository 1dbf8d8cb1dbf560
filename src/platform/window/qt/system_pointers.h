#pragma once
// The system's own pictures that windows fall back to (WinQuerySysPointer).
#include <QIcon>

// SPTR_APPICON: the desktop's generic application icon ("application-x-executable" from the icon
// theme), or the style's computer icon where the theme has none. Never null once a QApplication
// exists.
QIcon QuerySystemApplicationIcon();

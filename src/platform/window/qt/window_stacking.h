#pragma once
// Keeping a top-level window above the windows of other programs. The desktop's own way is the
// window manager's "above" state, which Qt sets from the stays-on-top hint. Where no window
// manager honours it (an X server without one), the window has to be raised by hand, and only
// while another program's window covers it, so that the program's own windows (help, dialogs)
// stay above it.
class QWidget;

// Sets or clears the stays-on-top hint of a top-level window; a shown window stays shown.
void SetStaysOnTop(QWidget* window, bool on);

// Raises the window where nothing else keeps it on top and another program's window is above
// it; does nothing where the window manager keeps it there, or where the window system has no
// stacking to look at (offscreen, Wayland).
void RaiseIfCovered(QWidget* window);

// Whether RaiseIfCovered() can do anything here: an X server where no window manager keeps
// windows above (looked at again whenever a window manager starts, ends or changes what it
// supports).
bool RaisingByHandHelps();

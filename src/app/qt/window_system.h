#pragma once
// Starting the window system without Qt's own end when it cannot: Qt aborts the process when no
// platform plugin starts (no display, a display that refuses us). The monitor ends with exit
// code 1 and one line on standard error instead.
#include <functional>
#include <memory>

class QApplication;

// Picks X11 under Wayland where XWayland is there (shell/display_choice.h), checks that there
// is a display, has X11 take the window's pictures over the connection rather than through
// shared memory (unless QT_XCB_NO_MITSHM says otherwise), and makes the application object. When the window system cannot start,
// beforeExit runs and the process ends with 1 after one line on standard error; this does not
// return then.
std::unique_ptr<QApplication> StartWindowSystem(int& argc, char** argv, std::function<void()> beforeExit);

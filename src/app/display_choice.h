#pragma once
// Which window system the monitor starts on, decided before the window system is touched. The
// monitor places its windows, restores their positions, stays on top and lets a second start
// raise it: X11 allows all of that, Wayland does not let a program do it. So in a Wayland
// session that also offers X11 (XWayland), X11 is taken unless the user chose a platform.
#include <optional>
#include <string>

struct DisplayEnvironment {
    const char* qtPlatform = nullptr;      // QT_QPA_PLATFORM
    const char* x11Display = nullptr;      // DISPLAY
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
};

DisplayEnvironment CurrentDisplayEnvironment();

// The platform to ask Qt for ("xcb"), or nothing to leave Qt's own choice.
std::optional<std::string> PreferredPlatform(const DisplayEnvironment& environment);

// Why no window system can start, in one line for the user, or nothing when one may.
std::optional<std::string> MissingDisplayReason(const DisplayEnvironment& environment);

#pragma once
// A private X display for end-to-end tests of window behaviour: Xvfb on a free display number,
// optionally with a window manager (openbox), and the X tools (xdotool, wmctrl, xprop) run
// against it. DISPLAY points at it and QT_QPA_PLATFORM is unset while it lives, so that the
// programs a test starts come up on it as on a desktop.
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class XSession {
public:
    explicit XSession(bool withWindowManager);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False when Xvfb (or the window manager) is missing or did not start; Why() says which.
    bool Ready() const { return ready_; }
    const std::string& Why() const { return why_; }

    // Runs an X tool (looked up in PATH) on this display; its output without the last line end.
    std::string Tool(const std::string& tool, const std::vector<std::string>& arguments) const;
    // The first window whose title matches name (a regular expression), waited for up to
    // timeoutMs; nothing when none came. Only windows on the screen unless anyState.
    std::optional<std::string> WaitForWindow(const std::string& name, int timeoutMs = 20000,
                                             bool anyState = false) const;
    std::string ActiveWindow() const { return Tool("xdotool", {"getactivewindow"}); }
    // "Normal", "Iconic" or "Withdrawn" from the window's WM_STATE, or empty.
    std::string WindowState(const std::string& window) const;
    // The windows named after the program that carry its class, in the order of the window tree:
    // a tray icon's, a tool tip's (a frame is named by its title).
    std::vector<std::string> ProgramWindows(const std::string& program) const;

private:
    bool ready_ = false;
    std::string why_;
    std::string display_;
    pid_t server_ = -1;
    TempDir cache_;  // the window manager keeps its log and sessions there
    ScopedEnv cacheEnv_{"XDG_CACHE_HOME", cache_.path()};
    BackgroundProgram windowManager_;
    std::optional<ScopedEnv> displayEnv_;
    std::optional<ScopedEnv> platformEnv_;
};

// Whether an executable of that name is in PATH.
bool HaveTool(const std::string& tool);

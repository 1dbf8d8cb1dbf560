#include "support/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

extern char** environ;

namespace {

std::string FindInPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "/usr/bin:/bin");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const std::string candidate = directory + "/" + tool;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Xvfb on the first free display number, which it writes to the pipe at fd 3 once it serves.
pid_t StartXvfb(const std::string& xvfb, std::string& display)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, ready[0]);  // first: it may be fd 3 itself
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    const char* argv[] = {xvfb.c_str(), "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          "-noreset", nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (failed != 0) {
        ::close(ready[0]);
        return -1;
    }
    std::string number;
    pollfd readable{ready[0], POLLIN, 0};
    while (::poll(&readable, 1, 10000) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    display = ":" + number;
    return pid;
}

}  // namespace

bool HaveTool(const std::string& tool) { return !FindInPath(tool).empty(); }

XSession::XSession(bool withWindowManager)
{
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) {
        why_ = "Xvfb is not installed";
        return;
    }
    for (const char* tool : {"xdotool", "xprop"}) {
        if (!HaveTool(tool)) {
            why_ = std::string(tool) + " is not installed";
            return;
        }
    }
    server_ = StartXvfb(xvfb, display_);
    if (server_ < 0) {
        why_ = "Xvfb did not start";
        return;
    }
    displayEnv_.emplace("DISPLAY", display_);
    platformEnv_.emplace("QT_QPA_PLATFORM", nullptr);
    if (withWindowManager) {
        const std::string openbox = FindInPath("openbox");
        if (openbox.empty() || !HaveTool("wmctrl")) {
            why_ = "openbox or wmctrl is not installed";
            return;
        }
        windowManager_.Start(openbox, {"--sm-disable"});
        // Until wmctrl finds the window manager; a window manager that ended will never answer.
        bool answered = false;
        WaitFor([&] {
            answered = RunProgram(FindInPath("wmctrl"), {"-m"}, 2000).exitCode == 0;
            return answered || !windowManager_.Running();
        }, 10000);
        if (!answered) {
            why_ = "openbox did not start";
            return;
        }
    }
    ready_ = true;
}

XSession::~XSession()
{
    windowManager_.Stop(SIGTERM, 2000);
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
}

std::string XSession::Tool(const std::string& tool, const std::vector<std::string>& arguments) const
{
    return Trimmed(RunProgram(FindInPath(tool), arguments, 5000).out);
}

std::optional<std::string> XSession::WaitForWindow(const std::string& name, int timeoutMs, bool anyState) const
{
    std::vector<std::string> search = {"search", "--onlyvisible", "--name", name};
    if (anyState)
        search.erase(search.begin() + 1);
    // WaitFor asks once even when timeoutMs is 0.
    std::string found;
    const auto windowFound = [&] {
        found = Tool("xdotool", search);
        return !found.empty();
    };
    if (!WaitFor(windowFound, timeoutMs))
        return std::nullopt;
    return found.substr(0, found.find('\n'));
}

std::vector<std::string> XSession::ProgramWindows(const std::string& program) const
{
    const std::string named = " \"" + program + "\": (\"" + program + "\" \"" + program + "\")";
    std::vector<std::string> windows;
    std::istringstream tree(Tool("xwininfo", {"-root", "-tree"}));
    for (std::string line; std::getline(tree, line);) {
        std::istringstream words(line);
        std::string id;
        words >> id;
        if (line.find(named) != std::string::npos)
            windows.push_back(id);
    }
    return windows;
}

std::string XSession::WindowState(const std::string& window) const
{
    const std::string state = Tool("xprop", {"-id", window, "WM_STATE"});
    for (const char* name : {"Normal", "Iconic", "Withdrawn"}) {
        if (state.find(name) != std::string::npos)
            return name;
    }
    return {};
}

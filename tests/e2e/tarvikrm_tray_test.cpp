// The monitor beside a tray on a private X display with a window manager: trayer is an X tray
// (XEmbed), which Qt's tray icon docks into where no status notifier host is on the session bus.
// ICONIFY then starts the monitor hidden with its icon in the tray, and a click on the icon shows
// and hides the window.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMonitorTitle = "^Tarvik Remote Monitor$";
constexpr const char* kTray = "/usr/bin/trayer";

class TarvikrmInATray : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kTray))
            GTEST_SKIP() << "trayer is not installed (scripts/setup installs it)";
        if (!x_.Ready())
            GTEST_SKIP() << x_.Why();
        fs::copy_file(TARVIKRM_PATH, program_);
    }

    // The window of the monitor's tray icon: the one window that carries the program's class and
    // is named after the program (the frame is named by its title).
    void StartTray()
    {
        ASSERT_TRUE(tray_.Start(kTray, {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32"}));
        ASSERT_TRUE(x_.WaitForWindow("^panel$"));
    }
    void ClickIcon(const std::string& icon) const
    {
        x_.Tool("xdotool", {"mousemove", "--window", icon, "8", "8", "click", "1"});
    }

    std::optional<std::string> TrayIconWindow() const
    {
        const std::vector<std::string> windows = x_.ProgramWindows("tarvikrm");
        return windows.empty() ? std::nullopt : std::optional(windows.front());
    }

    TempPipeRoot pipeRoot_;
    XSession x_{true};
    BackgroundProgram tray_;
    TempDir dir_;
    std::string program_ = dir_.file("tarvikrm");
};

TEST_F(TarvikrmInATray, IconifyStartsHiddenInTheTrayAndAClickShowsAndHidesTheWindow)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Listening());
    StartTray();

    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {"-i"}));
    std::optional<std::string> icon;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconWindow()).has_value(); }, 20000))
        << x_.Tool("xwininfo", {"-root", "-tree"});
    EXPECT_FALSE(x_.WaitForWindow(kMonitorTitle, 1500)) << "hidden in the tray, not minimised";

    ClickIcon(*icon);
    const auto window = x_.WaitForWindow(kMonitorTitle);
    ASSERT_TRUE(window);
    EXPECT_EQ(x_.WindowState(*window), "Normal");

    // Apart by more than a double click's interval: a double click is no second click.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ClickIcon(*icon);
    EXPECT_TRUE(WaitFor([&] { return x_.WindowState(*window) != "Normal"; })) << x_.WindowState(*window);

    EXPECT_EQ(monitor.Stop(SIGTERM).exitCode, 0);
}

TEST_F(TarvikrmInATray, TheWindowsCloseButtonHidesOnlyWhenChosen)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Listening());
    StartTray();

    // The default: closing ends the program, with a tray too.
    {
        BackgroundProgram monitor;
        ASSERT_TRUE(monitor.Start(program_, {}));
        ASSERT_TRUE(x_.WaitForWindow(kMonitorTitle));
        x_.Tool("wmctrl", {"-c", "Tarvik Remote Monitor"});
        EXPECT_TRUE(WaitFor([&] { return !monitor.Running(); }));
        EXPECT_EQ(monitor.Stop(0).exitCode, 0);
    }

    std::string profile = ReadFileBytes(dir_.file("tarvikrm.INI"));
    profile += "\n[Extras]\nHideOnClose=TRUE\n";
    WriteFileBytes(dir_.file("tarvikrm.INI"), profile);
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    const auto window = x_.WaitForWindow(kMonitorTitle);
    ASSERT_TRUE(window);
    std::optional<std::string> icon;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconWindow()).has_value(); }));
    x_.Tool("wmctrl", {"-c", "Tarvik Remote Monitor"});
    EXPECT_TRUE(WaitFor([&] { return x_.WindowState(*window) != "Normal"; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(monitor.Running());
    ClickIcon(*icon);
    EXPECT_TRUE(WaitFor([&] { return x_.WindowState(*window) == "Normal"; }));
    EXPECT_EQ(monitor.Stop(SIGTERM).exitCode, 0);
}

}  // namespace

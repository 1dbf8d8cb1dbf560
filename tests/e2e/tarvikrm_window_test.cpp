// The monitor on a desktop: a private X display with a window manager, driven with the X tools
// as a user's mouse and keyboard would. The window comes to the front for a second start,
// starts minimised when asked, keeps its help in front of itself, and the path dialog asks for a
// place to keep the configuration.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMonitorTitle = "^Tarvik Remote Monitor$";
constexpr const char* kPathDialogTitle = "^Pfad für INI-Datei wählen$";

// What a program that did not show its window said, for the failure message.
std::string WhyNoWindow(BackgroundProgram& program)
{
    const bool running = program.Running();
    const ProgramResult result = program.Stop(SIGTERM, 2000);
    return (running ? "still running; " : "ended; ") + result.err;
}

class TarvikrmOnADesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_.Ready())
            GTEST_SKIP() << x_.Why();
        fs::create_directories(dir_.file("prog"));
        fs::create_directories(dir_.file("cfg"));
        fs::copy_file(TARVIKRM_PATH, program_);
    }

    std::string SharedProfile() const { return pipeRoot_.configHome() + "/tarvikrm/user-profile.ini"; }

    // A program directory that cannot take the profile, for root too: a directory stands there.
    void ProtectProgramDirectory()
    {
        fs::create_directory(dir_.file("prog/tarvikrm.INI"));
        fs::permissions(dir_.file("prog"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Writable again however the test ended, so that the temporary directory can be removed.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(dir_.file("prog"), fs::perms::owner_all, ignored);
    }

    // Another program's window, started and given the focus: the one the monitor is to come in
    // front of.
    void FocusAnotherProgram(std::string& window)
    {
        ASSERT_TRUE(other_.Start("/usr/bin/xmessage", {"-name", "other", "another program"}));
        const auto shown = x_.WaitForWindow("^xmessage$|^other$");
        ASSERT_TRUE(shown);
        window = *shown;
        x_.Tool("xdotool", {"windowactivate", "--sync", window});
    }

    TempPipeRoot pipeRoot_;
    XSession x_{true};
    BackgroundProgram other_;
    TempDir dir_;
    std::string program_ = dir_.file("prog/tarvikrm");
};

TEST_F(TarvikrmOnADesktop, ASecondStartRestoresTheMinimisedMonitorAndActivatesIt)
{
    if (!HaveTool("xmessage"))
        GTEST_SKIP() << "xmessage is not installed";
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    const auto window = x_.WaitForWindow(kMonitorTitle);
    ASSERT_TRUE(window) << WhyNoWindow(monitor);

    // Another program's window has the focus, and the monitor is minimised.
    std::string otherWindow;
    ASSERT_NO_FATAL_FAILURE(FocusAnotherProgram(otherWindow));
    x_.Tool("xdotool", {"windowminimize", "--sync", *window});
    ASSERT_TRUE(WaitFor([&] { return x_.WindowState(*window) == "Iconic"; }));
    ASSERT_NE(x_.ActiveWindow(), *window);

    const ProgramResult second = RunProgram(program_, {}, 5000);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(WaitFor([&] { return x_.WindowState(*window) == "Normal"; })) << x_.WindowState(*window);
    EXPECT_TRUE(WaitFor([&] { return x_.ActiveWindow() == *window; })) << x_.ActiveWindow();

    // Not minimised, behind another window: it comes to the front all the same.
    x_.Tool("xdotool", {"windowactivate", "--sync", otherWindow});
    ASSERT_EQ(x_.ActiveWindow(), otherWindow);
    EXPECT_EQ(RunProgram(program_, {}, 5000).exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return x_.ActiveWindow() == *window; })) << x_.ActiveWindow();

    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

TEST_F(TarvikrmOnADesktop, IconifyStartsTheMonitorMinimised)
{
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {"-i"}));
    const auto window = x_.WaitForWindow(kMonitorTitle, 20000, true);
    ASSERT_TRUE(window) << WhyNoWindow(monitor);
    EXPECT_TRUE(WaitFor([&] { return x_.WindowState(*window) == "Iconic"; })) << x_.WindowState(*window);
    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

TEST_F(TarvikrmOnADesktop, AProtectedProgramDirectoryAsksWhereAndOkSavesThere)
{
    ProtectProgramDirectory();
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    const auto dialog = x_.WaitForWindow(kPathDialogTitle);
    ASSERT_TRUE(dialog) << WhyNoWindow(monitor);
    EXPECT_FALSE(x_.WaitForWindow(kMonitorTitle, 0)) << "no monitor window before the configuration is settled";
    EXPECT_EQ(x_.ActiveWindow(), *dialog) << "the dialog comes to the front";

    // The entry field has the focus and shows the program's directory; the user types another.
    const std::string chosen = dir_.file("cfg") + "/";
    x_.Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
    x_.Tool("xdotool", {"type", "--delay", "2", chosen});
    x_.Tool("xdotool", {"key", "Return"});

    ASSERT_TRUE(x_.WaitForWindow(kMonitorTitle));
    EXPECT_TRUE(fs::is_regular_file(dir_.file("cfg/tarvikrm.INI")));
    EXPECT_NE(ReadFileBytes(SharedProfile()).find("INIPath=" + chosen), std::string::npos)
        << ReadFileBytes(SharedProfile());
    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_NE(ReadFileBytes(dir_.file("cfg/tarvikrm.INI")).find("Pipe=\\PIPE\\TARVIK.CMD"), std::string::npos);

    // The next start goes there without asking.
    BackgroundProgram next;
    ASSERT_TRUE(next.Start(program_, {}));
    ASSERT_TRUE(x_.WaitForWindow(kMonitorTitle));
    EXPECT_FALSE(x_.WaitForWindow(kPathDialogTitle, 0));
    const ProgramResult nextEnded = next.Stop(SIGTERM);
    EXPECT_EQ(nextEnded.exitCode, 0) << nextEnded.err;
}

TEST_F(TarvikrmOnADesktop, ASecondStartWhileThePathDialogAsksBringsTheDialogToTheFront)
{
    if (!HaveTool("xmessage"))
        GTEST_SKIP() << "xmessage is not installed";
    ProtectProgramDirectory();
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    const auto dialog = x_.WaitForWindow(kPathDialogTitle);
    ASSERT_TRUE(dialog) << WhyNoWindow(monitor);
    std::string otherWindow;
    ASSERT_NO_FATAL_FAILURE(FocusAnotherProgram(otherWindow));
    ASSERT_EQ(x_.ActiveWindow(), otherWindow);

    EXPECT_EQ(RunProgram(program_, {}, 5000).exitCode, 0);
    EXPECT_TRUE(WaitFor([&] { return x_.ActiveWindow() == *dialog; })) << x_.ActiveWindow();
    EXPECT_EQ(monitor.Stop(SIGTERM).exitCode, 0);
}

TEST_F(TarvikrmOnADesktop, ClosingThePathDialogOrASignalEndsWith0AndSavesNothing)
{
    ProtectProgramDirectory();
    const struct {
        const char* what;
        int signal;  // 0: the window manager closes the dialog
    } cases[] = {{"closed", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackgroundProgram monitor;
        ASSERT_TRUE(monitor.Start(program_, {}));
        const auto dialog = x_.WaitForWindow(kPathDialogTitle);
        ASSERT_TRUE(dialog) << WhyNoWindow(monitor);
        // Escape is no way out of it.
        x_.Tool("xdotool", {"key", "Escape"});
        if (c.signal == 0)
            x_.Tool("wmctrl", {"-i", "-c", *dialog});
        const ProgramResult ended = monitor.Stop(c.signal, 10000);
        EXPECT_FALSE(ended.timedOut);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_TRUE(fs::is_empty(dir_.file("cfg")));
        EXPECT_FALSE(fs::exists(SharedProfile()));
    }
}

// The windows the window manager stacks, from the bottom to the top (decimal ids, as xdotool
// gives them).
std::vector<std::string> StackingOrder(const XSession& x)
{
    const std::string list = x.Tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    std::vector<std::string> windows;
    for (std::size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
        windows.push_back(std::to_string(std::stoul(list.substr(at), nullptr, 16)));
    return windows;
}

bool Above(const std::vector<std::string>& order, const std::string& upper, const std::string& lower)
{
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

TEST_F(TarvikrmOnADesktop, TheHelpWindowStaysInFrontOfAMonitorKeptOnTop)
{
    fs::copy_file(TARVIK_SOURCE_DIR "/data/TARVIKRM.HLP", dir_.file("prog/TARVIKRM.HLP"));
    WriteFileBytes(dir_.file("prog/tarvikrm.INI"), "[Settings]\nAlways on top=TRUE\n");
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    const auto window = x_.WaitForWindow(kMonitorTitle);
    ASSERT_TRUE(window);
    x_.Tool("xdotool", {"windowactivate", "--sync", *window});
    x_.Tool("xdotool", {"key", "--window", *window, "F1"});
    const auto help = x_.WaitForWindow("Hilfe");
    ASSERT_TRUE(help);

    // The monitor raises itself twice a second while it is kept on top, and the user works in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(Above(StackingOrder(x_), *help, *window)) << x_.Tool("xprop", {"-id", *help, "WM_TRANSIENT_FOR"});
    x_.Tool("xdotool", {"windowactivate", "--sync", *window});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(Above(StackingOrder(x_), *help, *window)) << x_.Tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});

    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

TEST_F(TarvikrmOnADesktop, TheFirstDownKeyMovesToTheNextRow)
{
    WriteFileBytes(dir_.file("users"), "anna 0301 X.75\nbert 0302 X.75\n");
    SimProcess sim({"--users", dir_.file("users"), "--log", dir_.file("log")});
    ASSERT_TRUE(sim.Listening());
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    const auto window = x_.WaitForWindow(kMonitorTitle);
    ASSERT_TRUE(window);
    // The list shows the users in reverse order, the first row selected: "bert", then "anna".
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(dir_.file("log")).find("NEXTUSER") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x_.Tool("xdotool", {"windowactivate", "--sync", *window});
    x_.Tool("xdotool", {"key", "--window", *window, "Down"});
    x_.Tool("xdotool", {"key", "--window", *window, "ctrl+d"});
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(dir_.file("log")).find("CONNECT anna") != std::string::npos; }))
        << ReadFileBytes(dir_.file("log")).substr(0, 400);

    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

}  // namespace

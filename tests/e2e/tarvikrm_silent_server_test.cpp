// The monitor on a desktop against a server that stops answering, driven with the X tools as a
// user's keyboard would: the menu opens and Ctrl+X ends the program while a request still waits
// for the server, and the settings are saved.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::size_t Lines(const std::string& text)
{
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n';
    return lines;
}

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(TarvikrmOnADesktopAgainstASilentServer, TheMenuOpensAndCtrlXEndsTheProgramWhileARequestWaits)
{
    TempPipeRoot pipeRoot;
    XSession x(true);
    if (!x.Ready())
        GTEST_SKIP() << x.Why();
    TempDir dir;
    const std::string program = dir.file("tarvikrm");
    fs::copy_file(TARVIKRM_PATH, program);
    const std::string log = dir.file("log");
    SimProcess sim({"--faults-off", "--fault", "delay:3600000", "--log", log});
    ASSERT_TRUE(sim.Listening());
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program, {}));
    const auto window = x.WaitForWindow("^Tarvik Remote Monitor$");
    ASSERT_TRUE(window) << monitor.Stop(SIGTERM, 2000).err;
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(log).find("CHANNELSTATUS") != std::string::npos; }));

    // From the next request on the server answers nothing.
    ::kill(sim.Program().Pid(), SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t before = Lines(ReadFileBytes(log));
    ASSERT_TRUE(WaitFor([&] { return Lines(ReadFileBytes(log)) > before; }, 5000));
    const std::size_t waiting = Lines(ReadFileBytes(log));
    // Had the window waited for that request, the next one would be in the log before the menu
    // opened or the program ended: the reply time-out ends one request and the poll sends the next.
    const auto noNewRequest = [&] { return Lines(ReadFileBytes(log)) == waiting; };

    const auto visibleWindows = [&] {
        std::istringstream ids(x.Tool("xdotool", {"search", "--onlyvisible", "--class", "tarvikrm"}));
        std::size_t count = 0;
        for (std::string id; ids >> id;)
            ++count;
        return count;
    };
    const std::size_t shown = visibleWindows();
    x.Tool("xdotool", {"windowactivate", "--sync", *window});
    const auto pressed = Clock::now();
    x.Tool("xdotool", {"key", "--window", *window, "alt+f"});
    const bool menuOpened = WaitFor([&] { return visibleWindows() > shown; }, 5000);
    const long long menuMs = MsSince(pressed);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(noNewRequest()) << ReadFileBytes(log);
    x.Tool("xdotool", {"key", "Escape"});

    const auto quitPressed = Clock::now();
    x.Tool("xdotool", {"key", "ctrl+x"});
    const bool ended = WaitFor([&] { return !monitor.Running(); }, 5000);
    const long long quitMs = MsSince(quitPressed);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(noNewRequest()) << ReadFileBytes(log);
    std::printf("menu open %lld ms after Alt+F, program ended %lld ms after Ctrl+X\n", menuMs, quitMs);

    const ProgramResult result = monitor.Stop(SIGTERM, 2000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string profile = ReadFileBytes(dir.file("tarvikrm.INI"));
    const auto placement = profile.find("Main=hex:");
    ASSERT_NE(placement, std::string::npos) << profile;
    EXPECT_NE(profile.substr(placement + 9, 240), std::string(240, '0')) << profile;
}

}  // namespace

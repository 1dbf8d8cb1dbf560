// Desktop notifications of the running monitor on a private session bus: the server going away
// and coming back are told as Notify calls to the notification service, which a bus monitor sees.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kBusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kBusMonitor = "/usr/bin/dbus-monitor";

class TarvikrmNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kBusDaemon) || !fs::exists(kBusMonitor) || !HaveStdbuf())
            GTEST_SKIP() << "dbus-daemon, dbus-monitor or stdbuf is not installed (scripts/setup installs them)";
        fs::copy_file(TARVIKRM_PATH, program_);
        ASSERT_TRUE(bus_.Start(kBusDaemon, {"--session", "--nofork", "--nopidfile", "--address=" + address_}));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.file("bus")); }));
        // Line by line, so that the file holds each call as it is seen.
        ASSERT_TRUE(monitor_.Start("/bin/sh", {"-c", "exec stdbuf -oL " + std::string(kBusMonitor) + " --address " +
                                                         address_ + " \"interface='org.freedesktop.Notifications'\" > " +
                                                         dir_.file("calls")}));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.file("calls")); }));
    }
    static bool HaveStdbuf() { return fs::exists("/usr/bin/stdbuf"); }
    bool Told(const std::string& text)
    {
        return WaitFor([&] { return ReadFileBytes(dir_.file("calls")).find(text) != std::string::npos; }, 15000);
    }

    TempPipeRoot pipeRoot_;
    TempDir dir_;
    std::string address_ = "unix:path=" + dir_.file("bus");
    ScopedEnv busEnv_{"DBUS_SESSION_BUS_ADDRESS", address_};
    BackgroundProgram bus_;
    BackgroundProgram monitor_;
    std::string program_ = dir_.file("tarvikrm");
};

TEST_F(TarvikrmNotifications, AServerThatGoesAndComesBackIsToldOnTheSessionBus)
{
    std::optional<SimProcess> sim;
    sim.emplace(std::vector<std::string>{"--log", dir_.file("requests")});
    ASSERT_TRUE(sim->Listening());
    BackgroundProgram tarvikrm;
    ASSERT_TRUE(tarvikrm.Start(program_, {}));
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(dir_.file("requests")).find("CHANNELSTATUS") != std::string::npos; }));

    sim->Stop(SIGTERM);
    sim.reset();
    ASSERT_TRUE(Told("string \"Server nicht erreichbar\"")) << ReadFileBytes(dir_.file("calls"));
    EXPECT_NE(ReadFileBytes(dir_.file("calls")).find("member=Notify"), std::string::npos);
    sim.emplace();
    ASSERT_TRUE(sim->Listening());
    EXPECT_TRUE(Told("string \"Server wieder erreichbar\"")) << ReadFileBytes(dir_.file("calls"));
    EXPECT_EQ(tarvikrm.Stop(SIGTERM).exitCode, 0);
}

}  // namespace

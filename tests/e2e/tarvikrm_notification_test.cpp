// Desktop notifications of the running monitor on a private session bus: the server going away
// and coming back are told as Notify calls to the notification service, which a bus monitor sees.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class TarvikrmNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus_.Ready())
            GTEST_SKIP() << bus_.Why();
        fs::copy_file(TARVIKRM_PATH, program_);
        ASSERT_TRUE(bus_.Record("org.freedesktop.Notifications", dir_.file("calls")));
    }
    bool Told(const std::string& text)
    {
        return WaitFor([&] { return ReadFileBytes(dir_.file("calls")).find(text) != std::string::npos; }, 15000);
    }

    TempPipeRoot pipeRoot_;
    TempDir dir_;
    PrivateSessionBus bus_;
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

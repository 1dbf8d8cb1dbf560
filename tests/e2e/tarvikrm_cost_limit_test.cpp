// The daily cost limit against the simulated server: the first unit of a call reaches a limit of
// one unit, the monitor switches autodial off for every user and hangs nothing up, and a monitor
// started again the same day asks nobody twice.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/raw_pipe_client.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Until the file holds `times` of text, or the deadline.
bool WaitForCount(const std::string& path, const std::string& text, std::size_t times, int timeoutMs = 15000)
{
    return WaitFor([&] { return Count(ReadFileBytes(path), text) >= times; }, timeoutMs);
}

class TarvikrmCostLimit : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(TARVIKRM_PATH, program_); }

    TempPipeRoot pipeRoot_;
    TempDir dir_;
    std::string program_ = dir_.file("tarvikrm");
    std::string log_ = dir_.file("requests");
};

TEST_F(TarvikrmCostLimit, TheLimitSwitchesAutodialOffOnceADayAndHangsNothingUp)
{
    WriteFileBytes(dir_.file("users"), "Alpha 111 X.75 on\nBeta 222 X.75\n");
    WriteFileBytes(dir_.file("tarvikrm.INI"), "[Extras]\nDailyCostLimit=1\n");
    SimProcess sim({"--users", dir_.file("users"), "--log", log_, "--dial-time", "100"});
    ASSERT_TRUE(sim.Listening());

    {
        BackgroundProgram monitor;
        ASSERT_TRUE(monitor.Start(program_, {}));
        ASSERT_TRUE(WaitForCount(log_, "NEXTUSER", 2)) << ReadFileBytes(log_);
        RawPipeClient client(sim.SocketPath());
        ASSERT_EQ(client.Transact("CONNECT Alpha").value_or("?").rfind("OK", 0), 0u);
        ASSERT_TRUE(WaitForCount(log_, "CHANGEUSER Alpha AUTODIAL OFF", 1)) << ReadFileBytes(log_);
        ASSERT_TRUE(WaitForCount(log_, "CHANGEUSER Beta AUTODIAL OFF", 1)) << ReadFileBytes(log_);
        const ProgramResult result = monitor.Stop(SIGTERM);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    const std::string profile = ReadFileBytes(dir_.file("tarvikrm.INI"));
    EXPECT_NE(profile.find("Reached=TRUE"), std::string::npos) << profile;

    // Again the same day, the call still up: more polls, no second request, no hang-up.
    const std::size_t polls = Count(ReadFileBytes(log_), "CHANNELSTATUS 1");
    BackgroundProgram again;
    ASSERT_TRUE(again.Start(program_, {}));
    ASSERT_TRUE(WaitForCount(log_, "CHANNELSTATUS 1", polls + 3)) << ReadFileBytes(log_);
    EXPECT_EQ(again.Stop(SIGTERM).exitCode, 0);
    const std::string requests = ReadFileBytes(log_);
    EXPECT_EQ(Count(requests, "AUTODIAL OFF"), 2u) << requests;
    EXPECT_EQ(Count(requests, "DISCONNECT"), 0u) << requests;
}

}  // namespace

// The monitor program as a user runs it: beside a live server, ended by a signal or by itself,
// and what it leaves in its configuration file.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The program keeps its profile beside itself, so every test runs its own copy.
class TarvikrmProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(TARVIKRM_PATH, program_);
    }

    std::string ReadProfile() const { return ReadFileBytes(dir_.file("tarvikrm.INI")); }

    TempPipeRoot pipeRoot_;
    TempDir dir_;
    std::string program_ = dir_.file("tarvikrm");
};

TEST_F(TarvikrmProgram, ASignalClosesTheWindowTheOrdinaryWayAndTheSettingsAreSaved)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Listening());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(dir_.file("tarvikrm.INI"));
        BackgroundProgram monitor;
        ASSERT_TRUE(monitor.Start(program_, {}));
        // Wait until the monitor has polled: the server hears it then.
        usleep(1500 * 1000);
        ASSERT_TRUE(monitor.Running());
        const ProgramResult result = monitor.Stop(signal);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string profile = ReadProfile();
        EXPECT_NE(profile.find("Pipe=\\PIPE\\TARVIK.CMD"), std::string::npos) << profile;
        // The close handling stored the window's placement: the block is no longer all zero.
        const auto main = profile.find("Main=hex:");
        ASSERT_NE(main, std::string::npos) << profile;
        EXPECT_NE(profile.substr(main + 9, 240), std::string(240, '0')) << profile;
    }
}

TEST_F(TarvikrmProgram, KeepsTheUsersSettingsAcrossRuns)
{
    WriteFileBytes(dir_.file("tarvikrm.INI"),
                   "[Settings]\nPipe=\\PIPE\\ELSEWHERE\nColumns=2147483651\nAlways on top=FALSE\n");
    const ProgramResult result =
        RunProgram(program_, {"--screenshot", dir_.file("shot.png"), "--screenshot-after", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(dir_.file("shot.png")));
    const std::string profile = ReadProfile();
    for (const char* kept : {"Pipe=\\PIPE\\ELSEWHERE", "Columns=2147483651", "Always on top=FALSE",
                             "Major=1", "Minor=0"})
        EXPECT_NE(profile.find(kept), std::string::npos) << kept << "\n" << profile;
}

}  // namespace

// Starting the monitor program as a user does: a second start, the switches, --help and
// --version, no display, a run that was killed.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool StreamSocketAccepts(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

class TarvikrmStartup : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(TARVIKRM_PATH, program_); }

    std::string Profile() const { return dir_.file("tarvikrm.INI"); }
    std::string RunMarker() const { return pipeRoot_.runtimeDir() + "/queues/TARVIKRM.RUN"; }

    // The write test saves row by row; the last row is the product information's placement.
    bool ProfileComplete() const { return ReadFileBytes(Profile()).find("Productinfo=") != std::string::npos; }

    // Started, past its write test and holding the run marker.
    void StartMonitor(BackgroundProgram& monitor, const std::vector<std::string>& arguments = {})
    {
        ASSERT_TRUE(monitor.Start(program_, arguments));
        ASSERT_TRUE(WaitFor([&] {
            return (StreamSocketAccepts(RunMarker()) && ProfileComplete()) || !monitor.Running();
        }));
        ASSERT_TRUE(monitor.Running());
    }

    TempPipeRoot pipeRoot_;
    TempDir dir_;
    std::string program_ = dir_.file("tarvikrm");
};

TEST_F(TarvikrmStartup, ASecondStartEndsAndLeavesTheFirstAndItsProfileAlone)
{
    BackgroundProgram first;
    StartMonitor(first);
    const std::string profileBefore = ReadFileBytes(Profile());
    const auto writtenBefore = fs::last_write_time(Profile());

    // It looks at no switch of its own: the PIPE switch goes nowhere.
    const ProgramResult second = RunProgram(program_, {"/PIPE:\\PIPE\\OTHER.CMD", "/ICONIFY"}, 5000);
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(ReadFileBytes(Profile()), profileBefore);
    EXPECT_EQ(fs::last_write_time(Profile()), writtenBefore);

    const ProgramResult ended = first.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_NE(ReadFileBytes(Profile()).find("Pipe=\\PIPE\\TARVIK.CMD"), std::string::npos);
    EXPECT_FALSE(fs::exists(RunMarker())) << "released at shutdown";
}

TEST_F(TarvikrmStartup, APipeSwitchReachesThatServerAndIsSavedAtShutdown)
{
    const std::string log = dir_.file("requests");
    SimProcess sim({"--log", log}, "\\PIPE\\OTHER.CMD");
    ASSERT_TRUE(sim.Listening());
    WriteFileBytes(Profile(), "[Settings]\nPipe=\\PIPE\\STORED.CMD\n");

    BackgroundProgram monitor;
    StartMonitor(monitor, {"-pipe=\\PIPE\\OTHER.CMD"});
    EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(log).find("CHANNELSTATUS 0") != std::string::npos; }))
        << ReadFileBytes(log);
    // The write test ran before the switch was applied: the file still has the stored pipe.
    EXPECT_NE(ReadFileBytes(Profile()).find("Pipe=\\PIPE\\STORED.CMD"), std::string::npos);

    const ProgramResult ended = monitor.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_NE(ReadFileBytes(Profile()).find("Pipe=\\PIPE\\OTHER.CMD"), std::string::npos) << ReadFileBytes(Profile());
}

TEST_F(TarvikrmStartup, HelpAndVersionAnswerWithoutAWindowOrTheConfiguration)
{
    const struct {
        const char* option;
        std::vector<std::string> shown;
    } cases[] = {
        {"--version", {"tarvikrm 1.00.3\n"}},
        {"--help", {"/PIPE:NAME", "/ICONIFY", "--screenshot", "--version", "tarvikrm.INI", "INIPath",
                    "user-profile.ini", "TARVIKRM.RUN", "TARVIKRM.HLP", "TARVIKRM.ERR", "Wayland"}},
    };
    // Neither needs a display, nor looks at a running monitor.
    const ScopedEnv noPlatform("QT_QPA_PLATFORM", nullptr);
    const ScopedEnv noDisplay("DISPLAY", nullptr);
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const ProgramResult result = RunProgram(program_, {"/PIPE:x", c.option}, 5000);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        for (const std::string& text : c.shown)
            EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n" << result.out;
        if (std::string(c.option) == "--version") {
            EXPECT_EQ(result.out, c.shown.front());
        }
        EXPECT_FALSE(fs::exists(Profile()));
        EXPECT_FALSE(fs::exists(pipeRoot_.runtimeDir() + "/queues"));
    }
}

TEST_F(TarvikrmStartup, WithoutADisplayItEndsWith1AndOneLineAndTheNextStartRuns)
{
    const ScopedEnv noPlatform("QT_QPA_PLATFORM", nullptr);
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    // No display at all, and one that nobody serves.
    for (const char* display : {static_cast<const char*>(nullptr), ":1999"}) {
        SCOPED_TRACE(display ? display : "(unset)");
        const ScopedEnv displayEnv("DISPLAY", display);
        const ProgramResult result = RunProgram(program_, {}, 10000);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.termSignal, 0) << "no abort";
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(result.err.rfind("tarvikrm: ", 0), 0u) << result.err;
        EXPECT_FALSE(fs::exists(Profile()));
        EXPECT_FALSE(fs::exists(RunMarker())) << "the marker goes with the failed start";
    }
}

TEST_F(TarvikrmStartup, AFirstRunKilledWithSigkillDoesNotBlockTheNextStart)
{
    BackgroundProgram first;
    StartMonitor(first);
    const ProgramResult killed = first.Stop(SIGKILL);
    EXPECT_EQ(killed.termSignal, SIGKILL);
    ASSERT_TRUE(fs::exists(RunMarker())) << "a killed run leaves its socket";

    BackgroundProgram next;
    StartMonitor(next);
    const ProgramResult ended = next.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
}

TEST_F(TarvikrmStartup, AQueueRootOthersCanWriteRunsWithoutTheGuaranteeAndSaysSo)
{
    const std::string root = pipeRoot_.runtimeDir() + "/queues";
    fs::create_directory(root);
    fs::permissions(root, fs::perms::all);
    const ProgramResult result =
        RunProgram(program_, {"--screenshot", dir_.file("shot.png"), "--screenshot-after", "0"}, 20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(dir_.file("shot.png"))) << "it ran all the same";
    EXPECT_NE(result.err.find("tarvikrm: läuft ohne Schutz vor einem zweiten Monitor"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(root), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(RunMarker()));
}

// Others who can write the configuration's directory can change the configuration, and with
// "[Log] File" send the call log anywhere: the monitor keeps it there but says so, once.
TEST_F(TarvikrmStartup, AConfigurationDirectoryOthersCanWriteIsUsedAndSaidOnce)
{
    const std::string notice = "tarvikrm: andere Benutzer dürfen in " + dir_.path() + " schreiben";
    for (const mode_t mode : {0775, 0755}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(dir_.path().c_str(), mode), 0);
        const ProgramResult result =
            RunProgram(program_, {"--screenshot", dir_.file("shot.png"), "--screenshot-after", "0"}, 20000);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(ProfileComplete()) << "the configuration is kept there";
        const std::size_t said = result.err.find(notice);
        if (mode == 0755) {
            EXPECT_EQ(said, std::string::npos) << result.err;
            continue;
        }
        ASSERT_NE(said, std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(notice, said + 1), std::string::npos) << "once: " << result.err;
        EXPECT_NE(result.err.find("[Log] File", said), std::string::npos) << result.err;
    }
}

}  // namespace

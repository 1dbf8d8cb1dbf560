// The monitor program as a user runs it: beside a live server, ended by a signal or by itself,
// and what it leaves in its configuration file.
#include "support/file_bytes.h"
#include "support/picture_texts.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Until the file holds text after its first `from` bytes, or the deadline.
bool WaitForText(const std::string& path, const std::string& text, std::size_t from = 0, int timeoutMs = 10000)
{
    return WaitFor([&] { return ReadFileBytes(path).find(text, from) != std::string::npos; }, timeoutMs);
}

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
    const std::string log = dir_.file("requests");
    SimProcess sim({"--log", log});
    ASSERT_TRUE(sim.Listening());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(dir_.file("tarvikrm.INI"));
        const std::size_t heard = ReadFileBytes(log).size();
        BackgroundProgram monitor;
        ASSERT_TRUE(monitor.Start(program_, {}));
        // The window is up and running once the server hears its poll.
        ASSERT_TRUE(WaitForText(log, "CHANNELSTATUS", heard)) << ReadFileBytes(log);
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

// A file-size limit makes the save fail, as any failed write does: the program is not killed by
// the limit's signal in the middle of it, and the old file stays whole with no temporary left.
// The limit comes once the program runs, since its start proves with a save that it can write.
TEST_F(TarvikrmProgram, ASaveBeyondTheFileSizeLimitFailsAndLeavesTheOldFile)
{
    const std::string log = dir_.file("requests");
    SimProcess sim({"--log", log});
    ASSERT_TRUE(sim.Listening());
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    ASSERT_TRUE(WaitForText(log, "CHANNELSTATUS")) << ReadFileBytes(log);
    const std::string before = ReadProfile();
    ASSERT_GT(before.size(), 100u);

    const rlimit limit{100, 100};
    ASSERT_EQ(::prlimit(monitor.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    const ProgramResult result = monitor.Stop(SIGTERM);
    EXPECT_EQ(result.termSignal, 0) << "ended by signal " << result.termSignal;
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(ReadProfile(), before);
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tarvikrm.INI.")) << entry.path();
}

// A save that fails at the end is said on standard error, one line for each, with the file and
// the reason; the program ends as it always does. The configuration lives in a directory of its
// own (the shared profile's "INIPath"), which becomes a file while the monitor runs: a fault that
// stops the superuser as well.
TEST_F(TarvikrmProgram, ASaveThatFailsAtTheEndIsSaidOnStandardError)
{
    const std::string config = dir_.file("cfg");
    const std::string profile = config + "/tarvikrm.INI";
    fs::create_directories(config);
    fs::create_directories(pipeRoot_.configHome() + "/tarvikrm");
    WriteFileBytes(pipeRoot_.configHome() + "/tarvikrm/user-profile.ini", "[TARVIKRM]\nINIPath=" + config + "/\n");
    const ScopedEnv locale("LC_ALL", "C.UTF-8");  // the reason in the words of this process's strerror
    const std::string log = dir_.file("requests");
    SimProcess sim({"--log", log});
    ASSERT_TRUE(sim.Listening());

    {
        BackgroundProgram monitor;
        ASSERT_TRUE(monitor.Start(program_, {}));
        ASSERT_TRUE(WaitForText(log, "CHANNELSTATUS")) << ReadFileBytes(log);
        const ProgramResult result = monitor.Stop(SIGTERM);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("nicht speichern"), std::string::npos) << "saves that work say nothing\n"
                                                                         << result.err;
        ASSERT_NE(ReadFileBytes(profile).find("[Settings]"), std::string::npos) << "the profile is there";
    }

    const std::size_t heard = ReadFileBytes(log).size();
    BackgroundProgram monitor;
    ASSERT_TRUE(monitor.Start(program_, {}));
    ASSERT_TRUE(WaitForText(log, "CHANNELSTATUS", heard)) << ReadFileBytes(log);
    fs::remove_all(config);
    WriteFileBytes(config, "a file now\n");
    const ProgramResult result = monitor.Stop(SIGTERM);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.termSignal, 0);
    for (const std::string what : {"die Konfiguration", "die Einstellungen", "die Kosten des Tages"}) {
        const std::string line =
            "tarvikrm: kann " + what + " nicht speichern: " + profile + ": " + std::strerror(ENOTDIR) + "\n";
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "is not in\n" << result.err;
    }
    EXPECT_EQ(ReadFileBytes(config), "a file now\n");
}

TEST_F(TarvikrmProgram, ProductInformationReadsTheProgramsOwnVersion)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Listening());
    const ProgramResult result = RunProgram(
        program_, {"--screenshot", dir_.file("info.png"), "--screenshot-after", "1", "--screenshot-command", "266"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string texts = PictureTexts(dir_.file("info.png"));
    EXPECT_NE(texts.find("Produktinformation\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("\nVersion 1.00.3\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("\nTarvik Remote Monitor\n"), std::string::npos) << texts;
}

// The language follows the user's settings as Qt reads them: English for any language but German,
// German for German or when no language is named.
TEST_F(TarvikrmProgram, SpeaksTheLanguageTheUsersSettingsName)
{
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* language;
        bool english;
    };
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", nullptr, true},
        {nullptr, "de_DE.UTF-8", nullptr, false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, "C", nullptr, false},
        {nullptr, "fr_FR.UTF-8", nullptr, true},
        {nullptr, "de_DE.UTF-8", "en:de", true},     // LANGUAGE comes first
        {"de_AT.UTF-8", "en_US.UTF-8", nullptr, false},  // and LC_ALL before LANG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-") + " " +
                     (c.language ? c.language : "-"));
        const ScopedEnv lcAll("LC_ALL", c.lcAll);
        const ScopedEnv lcMessages("LC_MESSAGES", nullptr);
        const ScopedEnv lang("LANG", c.lang);
        const ScopedEnv language("LANGUAGE", c.language);
        const ProgramResult result = RunProgram(program_, {"--help"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out.rfind(c.english ? "Usage: tarvikrm" : "Aufruf: tarvikrm", 0), 0u) << result.out;
    }
}

TEST_F(TarvikrmProgram, InEnglishTheWindowAndItsDialogsAreEnglish)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Listening());
    const ScopedEnv lcAll("LC_ALL", nullptr);
    const ScopedEnv lang("LANG", "en_US.UTF-8");
    ProgramResult result = RunProgram(program_, {"--screenshot", dir_.file("window.png"), "--screenshot-after", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string window = PictureTexts(dir_.file("window.png"));
    for (const char* shown : {"Tarvik Remote Monitor\n", "\n Chan. 1\n", "\n Chan. 2\n", "\nAutodial"})
        EXPECT_NE(window.find(shown), std::string::npos) << shown << " in " << window;
    EXPECT_EQ(window.find("Kanal"), std::string::npos) << window;

    result = RunProgram(program_, {"--screenshot", dir_.file("info.png"), "--screenshot-after", "1",
                                   "--screenshot-command", "266"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string info = PictureTexts(dir_.file("info.png"));
    EXPECT_NE(info.find("Product information\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nfor OS/2 Presentation Manager"), std::string::npos) << info;
}

}  // namespace

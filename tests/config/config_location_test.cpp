// Finding, loading and proving the configuration profile, over a program directory and a shared
// profile of a temporary directory.
#include "config/config_location.h"

#include "config/settings_store.h"
#include "platform/os/profile.h"
#include "support/file_bytes.h"
#include "support/ordinary_user.h"
#include "support/scoped_env.h"
#include "support/scoped_working_directory.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kOk = 1;
constexpr int kCancel = 2;

class ConfigLocationTest : public ::testing::Test {
protected:
    ConfigLocationTest()
    {
        fs::create_directories(dir_.file("prog"));
        fs::create_directories(dir_.file("cfg"));
    }

    std::string T(const std::string& rest) const { return dir_.path() + rest; }

    void StoreIniPath(const std::string& value)
    {
        ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, kSharedProfileApplication, kIniPathKey, value.c_str()));
    }
    std::optional<std::string> StoredIniPath() const
    {
        char buffer[4096];
        if (PrfQueryProfileString(HINI_PROFILE, kSharedProfileApplication, kIniPathKey, nullptr, buffer,
                                  sizeof buffer) == 0)
            return std::nullopt;
        return std::string(buffer);
    }
    bool SharedProfileHasApplication() const
    {
        return ReadFileBytes(SharedProfilePath()).find("[TARVIKRM]") != std::string::npos;
    }
    // A place where the profile cannot be written, also for root: a directory stands there.
    void BlockProfileAt(const std::string& path) { fs::create_directories(path); }

    // Start-up's steps with a dialog that answers from a script, recording what each pass showed.
    ConfigOutcome Settle(const std::string& program, std::vector<std::optional<std::string>> answers = {})
    {
        location_ = FindConfigLocation(program, "unused");
        settings_ = Settings{};
        shown_.clear();
        std::size_t pass = 0;
        return SettleConfiguration(settings_, location_, [&](ConfigLocation& location) {
            location.configDirectory = ProposedConfigDirectory(location);
            shown_.push_back(location.configDirectory);
            if (pass >= answers.size() || !answers[pass])
                return kCancel;
            TakeChosenDirectory(location, *answers[pass++]);
            return kOk;
        });
    }

    // "$" at the start of a text stands for the temporary directory.
    std::string Expand(const char* text) const
    {
        const std::string s = text;
        return s.starts_with('$') ? dir_.path() + s.substr(1) : s;
    }

    TempDir dir_;
    ScopedEnv configHome_{"XDG_CONFIG_HOME", dir_.file("config")};
    ScopedEnv home_{"HOME", dir_.file("home")};
    ConfigLocation location_;
    Settings settings_;
    std::vector<std::string> shown_;
};

TEST_F(ConfigLocationTest, IniPathDecidesWhereTheProfileIsAndIsKeptOnlyWhenItIsElsewhere)
{
    const struct {
        const char* iniPath;  // "$" stands for the temporary directory; null: no key
        const char* profile;
        const char* iniPathAfter;  // null: the whole application is gone
    } cases[] = {
        {nullptr, "$/prog/tarvikrm.INI", nullptr},
        {"$/cfg/", "$/cfg/tarvikrm.INI", "$/cfg/"},
        {"$/cfg", "$/tarvikrm.INI", "$/cfg"},  // without a trailing '/', "cfg" is a base name
        {"$/cfg/ANY.INI", "$/cfg/tarvikrm.INI", "$/cfg/ANY.INI"},
        {"$/prog/", "$/prog/tarvikrm.INI", nullptr},  // a left-over naming the program's own directory
        {"$/prog/other.name", "$/prog/tarvikrm.INI", nullptr},
        // File names tell letter case apart: another directory, so the key stays.
        {"$/PROG/", "$/PROG/tarvikrm.INI", "$/PROG/"},
    };
    fs::create_directories(T("/PROG"));
    const auto expand = [&](const char* text) { return Expand(text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iniPath ? c.iniPath : "(none)");
        fs::remove(SharedProfilePath());
        if (c.iniPath)
            StoreIniPath(expand(c.iniPath));
        ASSERT_EQ(Settle(T("/prog/tarvikrm")), ConfigOutcome::settled);
        EXPECT_EQ(location_.configFilePath, expand(c.profile));
        EXPECT_TRUE(fs::is_regular_file(expand(c.profile))) << "the write test saved it";
        EXPECT_TRUE(shown_.empty());
        if (c.iniPathAfter) {
            EXPECT_EQ(StoredIniPath(), expand(c.iniPathAfter));
        } else {
            EXPECT_FALSE(SharedProfileHasApplication()) << ReadFileBytes(SharedProfilePath());
        }
        fs::remove(expand(c.profile));
    }
}

TEST_F(ConfigLocationTest, RemovingTheKeyRemovesTheWholeApplicationAndKeepsOthers)
{
    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, kSharedProfileApplication, "Other", "x"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_PROFILE, "ELSE", "Key", "kept"));
    StoreIniPath(T("/prog/"));
    ASSERT_EQ(Settle(T("/prog/tarvikrm")), ConfigOutcome::settled);
    EXPECT_FALSE(SharedProfileHasApplication());
    char buffer[16];
    PrfQueryProfileString(HINI_PROFILE, "ELSE", "Key", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(ConfigLocationTest, CurrentDirectoryNeedsNoIniPath)
{
    {
        const ScopedWorkingDirectory inCfg(dir_.file("cfg"));
        ASSERT_TRUE(inCfg.Entered());
        StoreIniPath("./");
        ASSERT_EQ(Settle(T("/prog/tarvikrm")), ConfigOutcome::settled);
    }
    EXPECT_EQ(location_.configFilePath, "./tarvikrm.INI");
    EXPECT_TRUE(fs::is_regular_file(T("/cfg/tarvikrm.INI")));
    EXPECT_FALSE(SharedProfileHasApplication());
}

TEST_F(ConfigLocationTest, ProfileAndLogFileFollowTheProgramsName)
{
    ASSERT_EQ(Settle(T("/prog/mon")), ConfigOutcome::settled);
    EXPECT_EQ(location_.programPath, T("/prog/mon"));
    EXPECT_EQ(location_.configFilePath, T("/prog/mon.INI"));
    EXPECT_STREQ(settings_.logFile, "TARVIKRM.LOG") << "a new profile has the table's log file";

    // Only an empty stored value becomes the program's name with "LOG" beside the profile.
    WriteFileBytes(T("/prog/mon.INI"), "[Log]\nFile=\n");
    ASSERT_EQ(Settle(T("/prog/mon")), ConfigOutcome::settled);
    EXPECT_EQ(std::string(settings_.logFile), T("/prog/mon.LOG"));

    // With no path from the system, argument 0 names the program.
    const ConfigLocation fromArgument = FindConfigLocation("", "relative/bin/mon.exe");
    EXPECT_EQ(fromArgument.programPath, "relative/bin/mon.exe");
    EXPECT_EQ(fromArgument.configDirectory, "relative/bin/");
    EXPECT_EQ(fromArgument.configFilePath, "relative/bin/mon.INI");
}

TEST_F(ConfigLocationTest, UnwritableProgramDirectoryAsksUntilASaveSucceeds)
{
    BlockProfileAt(T("/prog/tarvikrm.INI"));
    BlockProfileAt(T("/cfg/blocked/tarvikrm.INI"));
    ASSERT_EQ(Settle(T("/prog/tarvikrm"), {T("/cfg/blocked/"), T("/cfg/")}), ConfigOutcome::settled);
    // Each pass shows the directory that was just tried.
    EXPECT_EQ(shown_, (std::vector<std::string>{T("/prog/"), T("/cfg/blocked/")}));
    EXPECT_EQ(location_.configFilePath, T("/cfg/tarvikrm.INI"));
    EXPECT_EQ(StoredIniPath(), T("/cfg/"));
    // The log file's default stays with the location found before the dialog.
    WriteFileBytes(T("/cfg/tarvikrm.INI"), "[Log]\nFile=\n");
    ASSERT_EQ(Settle(T("/prog/tarvikrm")), ConfigOutcome::settled);
    EXPECT_TRUE(shown_.empty()) << "the next start goes there without the dialog";
    EXPECT_EQ(location_.configFilePath, T("/cfg/tarvikrm.INI"));
    EXPECT_EQ(std::string(settings_.logFile), T("/cfg/tarvikrm.LOG"));
}

TEST_F(ConfigLocationTest, AFilePathTypedInTheDialogUsesOnlyItsDirectory)
{
    BlockProfileAt(T("/prog/tarvikrm.INI"));
    ASSERT_EQ(Settle(T("/prog/tarvikrm"), {T("/cfg/ANY.INI")}), ConfigOutcome::settled);
    EXPECT_EQ(location_.configFilePath, T("/cfg/tarvikrm.INI"));
    EXPECT_EQ(StoredIniPath(), T("/cfg/ANY.INI"));
    ASSERT_EQ(Settle(T("/prog/tarvikrm")), ConfigOutcome::settled);
    EXPECT_EQ(location_.configFilePath, T("/cfg/tarvikrm.INI"));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigLocationTest, TheDialogOffersTheFailedDirectoryWhileItIsTheUsersElseTheirOwnConfiguration)
{
    const struct {
        const char* failedProfile;
        const char* configHome;  // XDG_CONFIG_HOME; null: unset
        const char* offered;
    } cases[] = {
        {"$/prog/tarvikrm.INI", "$/config", "$/prog/"},
        {"$/prog/to/be/made/tarvikrm.INI", "$/config", "$/prog/to/be/made/"},  // made in the user's
        {"$/prog/tarvikrm.INI/below/tarvikrm.INI", "$/config", "$/prog/tarvikrm.INI/below/"},
        // The system's: root's and not writable for an ordinary user.
        {"/tarvikrm.INI", "$/config", "$/config/tarvikrm/"},
        {"/no-such-directory/cfg/tarvikrm.INI", "$/config/", "$/config/tarvikrm/"},
        {"/tarvikrm.INI", nullptr, "$/home/.config/tarvikrm/"},
        {"/tarvikrm.INI", "relative/config", "$/home/.config/tarvikrm/"},  // only an absolute one counts
    };
    WriteFileBytes(T("/prog/tarvikrm.INI"), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failedProfile);
        const ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome ? Expand(c.configHome).c_str() : nullptr);
        const ConfigLocation failed{T("/prog/tarvikrm"), T("/prog/"), Expand(c.failedProfile)};
        std::string offered;
        if (c.failedProfile[0] == '$') {
            offered = ProposedConfigDirectory(failed);
        } else {
            const ScopedOrdinaryUser ordinary;
            ASSERT_TRUE(ordinary.Ready()) << "root could not act as nobody";
            offered = ProposedConfigDirectory(failed);
        }
        EXPECT_EQ(offered, Expand(c.offered));
    }
    EXPECT_FALSE(fs::exists(T("/prog/to"))) << "offering makes nothing";
}

TEST_F(ConfigLocationTest, OkMakesTheTypedDirectoryForTheUserAloneAndTakesALeadingTildeForHome)
{
    const struct {
        const char* typed;
        const char* profile;
        const char* iniPath;
        std::vector<const char*> made;  // each with mode 0700
    } cases[] = {
        {"~/.config/tarvikrm/", "$/home/.config/tarvikrm/tarvikrm.INI", "$/home/.config/tarvikrm/",
         {"$/home", "$/home/.config", "$/home/.config/tarvikrm"}},
        {"~/cfg/ANY.INI", "$/home/cfg/tarvikrm.INI", "$/home/cfg/ANY.INI", {"$/home/cfg"}},
        {"~\\win\\", "$/home/win\\tarvikrm.INI", "$/home/win\\", {"$/home/win"}},
        {"$/~/cfg/", "$/~/cfg/tarvikrm.INI", "$/~/cfg/", {"$/~", "$/~/cfg"}},  // a '~' inside is a name
        {"$/cfg/", "$/cfg/tarvikrm.INI", "$/cfg/", {}},  // there already: left as it is
    };
    BlockProfileAt(T("/prog/tarvikrm.INI"));
    fs::permissions(T("/cfg"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fs::remove(SharedProfilePath());
        ASSERT_EQ(Settle(T("/prog/tarvikrm"), {Expand(c.typed)}), ConfigOutcome::settled);
        EXPECT_EQ(shown_.size(), 1u);
        EXPECT_EQ(location_.configFilePath, Expand(c.profile));
        std::string onDisk = Expand(c.profile);
        std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
        EXPECT_TRUE(fs::is_regular_file(onDisk)) << "saved there";
        // In full, so that the next start finds it whatever its home.
        EXPECT_EQ(StoredIniPath(), Expand(c.iniPath));
        for (const char* directory : c.made)
            EXPECT_EQ(fs::status(Expand(directory)).permissions(), fs::perms::owner_all) << directory;
    }
    EXPECT_EQ(fs::status(T("/cfg")).permissions() & fs::perms::group_read, fs::perms::group_read);
}

TEST_F(ConfigLocationTest, ADirectoryThatCannotBeMadeBringsTheDialogBackWithIt)
{
    BlockProfileAt(T("/prog/tarvikrm.INI"));
    WriteFileBytes(T("/cfg/file"), "x");
    EXPECT_EQ(Settle(T("/prog/tarvikrm"), {T("/cfg/file/sub/"), std::nullopt}), ConfigOutcome::cancelled);
    EXPECT_EQ(shown_, (std::vector<std::string>{T("/prog/"), T("/cfg/file/sub/")}));
    EXPECT_EQ(ReadFileBytes(T("/cfg/file")), "x");
    EXPECT_FALSE(fs::exists(SharedProfilePath()));
}

TEST_F(ConfigLocationTest, CancelInTheDialogEndsWithoutWritingAnything)
{
    BlockProfileAt(T("/prog/tarvikrm.INI"));
    EXPECT_EQ(Settle(T("/prog/tarvikrm"), {std::nullopt}), ConfigOutcome::cancelled);
    EXPECT_EQ(shown_, (std::vector<std::string>{T("/prog/")}));
    EXPECT_FALSE(fs::exists(SharedProfilePath()));
    EXPECT_TRUE(fs::is_empty(T("/cfg")));
}

TEST_F(ConfigLocationTest, AProfileThatCannotBeOpenedGivesTheDefaultsAndTheNewPlaceGetsThem)
{
    BlockProfileAt(T("/prog/tarvikrm.INI"));
    ASSERT_EQ(Settle(T("/prog/tarvikrm"), {T("/cfg/")}), ConfigOutcome::settled);
    EXPECT_STREQ(settings_.pipeName, "\\PIPE\\TARVIK.CMD");
    EXPECT_EQ(settings_.columns, 4294967295u);
    EXPECT_EQ(settings_.alwaysOnTop, 1u);
    Settings reread;
    ASSERT_EQ(SettingsLoad(reread, T("/cfg/tarvikrm.INI")), 1);
    EXPECT_STREQ(reread.pipeName, "\\PIPE\\TARVIK.CMD");
    EXPECT_EQ(reread.columns, 4294967295u);
}

TEST_F(ConfigLocationTest, SettingsInMemoryAreWhatTheNewPlaceHolds)
{
    // A profile that reads but cannot be replaced: its directory cannot take the new file.
    WriteFileBytes(T("/prog/tarvikrm.INI"), "[Settings]\nPipe=\\PIPE\\MINE\n");
    fs::permissions(T("/prog"), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(T("/prog").c_str(), W_OK) == 0)
        GTEST_SKIP() << "mode bits do not stop this user from writing";
    const ConfigOutcome outcome = Settle(T("/prog/tarvikrm"), {T("/cfg/")});
    fs::permissions(T("/prog"), fs::perms::owner_all);
    ASSERT_EQ(outcome, ConfigOutcome::settled);
    Settings reread;
    ASSERT_EQ(SettingsLoad(reread, T("/cfg/tarvikrm.INI")), 1);
    EXPECT_STREQ(reread.pipeName, "\\PIPE\\MINE");
}

}  // namespace

// The autostart entry: where it goes, what it says, and that the desktop reads back the program
// it names, whatever characters that program's path holds.
#include "desktop/autostart_entry.h"

#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The arguments of an Exec value as the desktop entry rules read it: the string escapes undone
// first, then the quoting, then the field codes.
std::vector<std::string> ExecArguments(const std::string& exec)
{
    std::string value;
    for (std::size_t at = 0; at < exec.size(); ++at) {
        if (exec[at] == '\\' && at + 1 < exec.size()) {
            const char next = exec[++at];
            value += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            value += exec[at];
        }
    }
    std::vector<std::string> arguments;
    std::string argument;
    bool quoted = false;
    bool started = false;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (quoted && c == '\\' && at + 1 < value.size()) {
            argument += value[++at];
        } else if (c == '"') {
            quoted = !quoted;
            started = true;
        } else if (c == ' ' && !quoted) {
            if (started)
                arguments.push_back(argument);
            argument.clear();
            started = false;
        } else {
            argument += c;
            started = true;
        }
    }
    if (started)
        arguments.push_back(argument);
    for (std::string& each : arguments) {
        for (std::size_t at = each.find("%%"); at != std::string::npos; at = each.find("%%", at + 1))
            each.erase(at, 1);
    }
    return arguments;
}

std::string ValueOf(const std::string& entry, const std::string& key)
{
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    }
    return {};
}

class AutostartEntry : public ::testing::Test {
protected:
    std::string Entry() const { return config_.file("autostart/org.tarvikrm.Monitor.desktop"); }

    TempDir config_;
    ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path()};
};

TEST_F(AutostartEntry, LivesInTheAutostartDirectoryOfTheUsersConfiguration)
{
    EXPECT_EQ(AutostartEntryPath(), Entry());
    const ScopedEnv home("HOME", "/home/anna");
    for (const char* configHome : {static_cast<const char*>(nullptr), "relative/config"}) {
        const ScopedEnv unset("XDG_CONFIG_HOME", configHome);
        EXPECT_EQ(AutostartEntryPath(), "/home/anna/.config/autostart/org.tarvikrm.Monitor.desktop");
    }
}

TEST_F(AutostartEntry, StartsTheProgramInTheTrayAndTheDesktopReadsBackItsPath)
{
    const char* validator = TARVIK_DESKTOP_FILE_VALIDATE;
    for (const std::string program : {"/usr/bin/tarvikrm", "/opt/Tarvik Monitor/tarvikrm",
                                      "/home/jörg/bin/\"tar$vik`\\rm 100%", "/tmp/a~b/it's (#1);&|<>*?"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(SetAutostartEntry(Entry(), program, true).saved());
        const std::string entry = ReadFileBytes(Entry());
        EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n")) << entry;
        EXPECT_EQ(ValueOf(entry, "Type"), "Application");
        EXPECT_EQ(ValueOf(entry, "Name"), "Tarvik Remote Monitor");
        EXPECT_EQ(ExecArguments(ValueOf(entry, "Exec")), (std::vector<std::string>{program, "ICONIFY"}))
            << ValueOf(entry, "Exec");
        if (validator[0] != '\0') {
            const ProgramResult validated = RunProgram(validator, {Entry()});
            EXPECT_EQ(validated.exitCode, 0) << validated.out << validated.err;
            EXPECT_EQ(validated.out + validated.err, "") << "every line is a finding";
        }
    }
    // Owner-only, the directory made for the user alone.
    EXPECT_EQ(fs::status(Entry()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(config_.file("autostart")).permissions(), fs::perms::owner_all);
    if (validator[0] == '\0')
        GTEST_SKIP() << "desktop-file-validate is not installed; the entries were not validated";
}

TEST_F(AutostartEntry, APathTheDesktopCannotRunIsRefusedAndNothingIsWritten)
{
    for (const std::string program : {"tarvikrm", "./bin/tarvikrm", "/opt/new\nline", "/opt/\xff", ""}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(AutostartEntryText(program));
        const SaveResult result = SetAutostartEntry(Entry(), program, true);
        EXPECT_EQ(result.error(), EINVAL);
        EXPECT_FALSE(fs::exists(config_.file("autostart")));
    }
}

TEST_F(AutostartEntry, OffRemovesTheEntryAndIsNoFailureWhenItIsNotThere)
{
    EXPECT_FALSE(AutostartEntryExists(Entry()));
    EXPECT_TRUE(SetAutostartEntry(Entry(), "/usr/bin/tarvikrm", false).saved());
    ASSERT_TRUE(SetAutostartEntry(Entry(), "/usr/bin/tarvikrm", true).saved());
    EXPECT_TRUE(AutostartEntryExists(Entry()));
    EXPECT_TRUE(SetAutostartEntry(Entry(), "/usr/bin/tarvikrm", false).saved());
    EXPECT_FALSE(fs::exists(Entry()));

    // A directory where the entry belongs is no entry, and cannot be written over or removed.
    fs::create_directories(Entry());
    EXPECT_FALSE(AutostartEntryExists(Entry()));
    EXPECT_EQ(SetAutostartEntry(Entry(), "/usr/bin/tarvikrm", true).error(), EISDIR);
    EXPECT_FALSE(SetAutostartEntry(Entry(), "/usr/bin/tarvikrm", false).saved());
    EXPECT_TRUE(fs::is_directory(Entry()));
}

}  // namespace

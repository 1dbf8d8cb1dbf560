// The programs as a package installs them: `cmake --install --strip` into a temporary DESTDIR,
// then the installed monitor run beside the installed server, finding its data in share/tarvikrm.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/scoped_working_directory.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSignature = std::string("@#Kelmerstandhoff:1.00.3#@Tarvik Remote Monitor") + '\0';

// Which of the watched files some process opened while the watch was on.
class OpenWatch {
public:
    OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool Watch(const std::string& path)
    {
        const int wd = inotify_add_watch(fd_, path.c_str(), IN_OPEN);
        if (wd < 0)
            return false;
        paths_[wd] = path;
        return true;
    }

    std::set<std::string> Opened()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_OPEN)
                    opened_.insert(paths_[event->wd]);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened_;
    }

private:
    int fd_;
    std::map<int, std::string> paths_;
    std::set<std::string> opened_;
};

class InstalledPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ScopedEnv destdir("DESTDIR", destdir_.path().c_str());
        const ProgramResult install =
            RunProgram(CMAKE_COMMAND, {"--install", TARVIK_BUILD_DIR, "--prefix", "/usr", "--strip"}, 60000);
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }

    std::string Installed(const std::string& path) const { return destdir_.path() + "/usr/" + path; }

    TempDir destdir_;
};

TEST_F(InstalledPrograms, EveryFileLandsWhereTheDesktopAndTheProgramsLook)
{
    std::vector<std::string> expected = {
        "bin/tarvikrm", "bin/tarviksim", "bin/tarvikctl", "bin/tarvikrelay", "bin/tarvik-exporter",
        "share/tarvikrm/TARVIKRM.HLP", "share/tarvikrm/TARVIKRM.ERR",
        "share/applications/" TARVIK_APP_ID ".desktop",
        "share/metainfo/" TARVIK_APP_ID ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" TARVIK_APP_ID ".svg",
        "share/man/man1/tarvikrm.1.gz", "share/man/man1/tarviksim.1.gz", "share/man/man1/tarvikctl.1.gz",
        "share/man/man1/tarvikrelay.1.gz",
        "share/man/man1/tarvik-exporter.1.gz",
        "lib/systemd/user/tarvik-exporter.service", "lib/systemd/system/tarvik-exporter@.service",
        "share/doc/tarvikrm/copyright", "share/doc/tarvikrm/changelog.gz",
        "share/tarvikrm/prometheus/tarvik-rules.yml", "share/tarvikrm/prometheus/prometheus-example.yml",
        "share/tarvikrm/grafana/tarvik-dashboard.json",
    };
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256"})
        expected.push_back(std::string("share/icons/hicolor/") + size + "x" + size + "/apps/" TARVIK_APP_ID ".png");
    for (const std::string& path : expected)
        EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
    for (const char* program : {"bin/tarvikrm", "bin/tarviksim", "bin/tarvikctl", "bin/tarvikrelay", "bin/tarvik-exporter"})
        EXPECT_NE(fs::status(Installed(program)).permissions() & fs::perms::others_exec, fs::perms::none) << program;

    // The entry names what was installed: its program, its icon; the metainfo names the entry.
    const std::string entry = ReadFileBytes(Installed("share/applications/" TARVIK_APP_ID ".desktop"));
    const auto value = [&entry](const std::string& key) {
        const auto at = entry.find("\n" + key + "=");
        return at == std::string::npos ? std::string() : entry.substr(at + key.size() + 2, entry.find('\n', at + 1) - at - key.size() - 2);
    };
    EXPECT_TRUE(fs::is_regular_file(Installed("bin/" + value("Exec")))) << value("Exec");
    EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/48x48/apps/" + value("Icon") + ".png"))) << value("Icon");
    EXPECT_NE(ReadFileBytes(Installed("share/metainfo/" TARVIK_APP_ID ".metainfo.xml"))
                  .find("<launchable type=\"desktop-id\">" TARVIK_APP_ID ".desktop</launchable>"),
              std::string::npos);
    // The exporter's units start the program where this install put it.
    for (const char* unit : {"lib/systemd/user/tarvik-exporter.service", "lib/systemd/system/tarvik-exporter@.service"})
        EXPECT_NE(ReadFileBytes(Installed(unit)).find("\nExecStart=/usr/bin/tarvik-exporter $ARGS\n"), std::string::npos)
            << unit;
}

TEST_F(InstalledPrograms, TheStrippedMonitorStillEndsWithItsSignature)
{
    const std::string monitor = Installed("bin/tarvikrm");
    const std::string bytes = ReadFileBytes(monitor);
    ASSERT_GT(bytes.size(), 256u);
    // Stripped: no symbol table is left, so the install's strip really ran before the check.
    EXPECT_EQ(bytes.find(std::string(".symtab") + '\0'), std::string::npos);
    const std::string lastBlock = bytes.substr(bytes.size() - 256);
    EXPECT_EQ(lastBlock.substr(256 - kSignature.size()), kSignature);
    EXPECT_EQ(lastBlock.find("@#Kelmerstandhoff"), 256 - kSignature.size()) << "one signature only";

    // Signing again, as a second install does, leaves the file as it is.
    const ProgramResult again =
        RunProgram(CMAKE_COMMAND, {"-DFILE=" + monitor, "-DVERSION=1.00.3", "-DDESCRIPTION=Tarvik Remote Monitor", "-P",
                                   TARVIK_SOURCE_DIR "/cmake/AppendBuildSignature.cmake"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadFileBytes(monitor), bytes);
}

TEST_F(InstalledPrograms, TheMonitorFindsItsHelpAndCapiTextsInShareTarvikrm)
{
    TempPipeRoot pipeRoot;
    TempDir home;
    fs::create_directories(pipeRoot.configHome() + "/tarvikrm");
    fs::create_directories(home.file("cfg"));
    const ScopedEnv help("HELP", nullptr);
    // Where a user of an installed monitor keeps the configuration, as the path dialog stores it.
    WriteFileBytes(pipeRoot.configHome() + "/tarvikrm/user-profile.ini", "[TARVIKRM]\nINIPath=" + home.file("cfg/") + "\n");

    BackgroundProgram sim;
    ASSERT_TRUE(sim.Start(Installed("bin/tarviksim"), {}));
    ASSERT_TRUE(sim.WaitForSocket(pipeRoot.root() + "/TARVIK.CMD"));
    const ProgramResult connect = RunProgram(Installed("bin/tarvikctl"), {"connect", "Zentrale"});
    ASSERT_EQ(connect.exitCode, 0) << connect.err;

    OpenWatch watch;
    const std::string helpLibrary = Installed("share/tarvikrm/TARVIKRM.HLP");
    const std::string capiTexts = Installed("share/tarvikrm/TARVIKRM.ERR");
    ASSERT_TRUE(watch.Watch(helpLibrary));
    ASSERT_TRUE(watch.Watch(capiTexts));

    // Run from a directory without data files, so only the installed ones can be found.
    ProgramResult monitor;
    {
        const ScopedWorkingDirectory inHome(home.path());
        ASSERT_TRUE(inHome.Entered());
        monitor = RunProgram(Installed("bin/tarvikrm"), {"--screenshot", home.file("shot.png"), "--screenshot-after", "3"});
    }

    EXPECT_EQ(monitor.exitCode, 0) << monitor.err;
    EXPECT_TRUE(fs::exists(home.file("shot.png")));
    EXPECT_TRUE(fs::exists(home.file("cfg/tarvikrm.INI")));
    EXPECT_FALSE(fs::exists(Installed("bin/tarvikrm.INI")));
    const std::set<std::string> opened = watch.Opened();
    EXPECT_TRUE(opened.contains(helpLibrary)) << "help library not read from share/tarvikrm";
    EXPECT_TRUE(opened.contains(capiTexts)) << "CAPI texts not read from share/tarvikrm";
}

// --help and the manual page must not drift apart: every option or switch that the help text
// lists (the entries indented by two blanks) is in the page.
TEST_F(InstalledPrograms, EveryOptionOfTheHelpTextIsInTheManualPage)
{
    for (const char* program : {"tarvikrm", "tarviksim", "tarvikctl", "tarvikrelay", "tarvik-exporter"}) {
        SCOPED_TRACE(program);
        const ProgramResult usage = RunProgram(Installed(std::string("bin/") + program), {"--help"});
        ASSERT_EQ(usage.exitCode, 0) << usage.err;
        std::string page = ReadFileBytes(std::string(TARVIK_SOURCE_DIR "/data/man/") + program + ".1");
        // In the page's source a hyphen is "\\-"; the text is read without that escape.
        for (std::size_t at; (at = page.find("\\-")) != std::string::npos;)
            page.erase(at, 1);
        int options = 0;
        std::istringstream lines(usage.out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t start = line.find_first_not_of(' ');
            if (start != 2 || (line[start] != '-' && line[start] != '/'))
                continue;
            const std::string name = line.substr(start, line.find_first_of(" :=[", start) - start);
            ++options;
            EXPECT_NE(page.find(name), std::string::npos) << name << " is missing from " << program << ".1";
        }
        EXPECT_GE(options, 2);
    }
}

}  // namespace

// The first start of an installed monitor as an ordinary user meets it: the program in a /usr/bin
// of root's that the user cannot write, a home of the user's own with no configuration yet, a
// private X display with a window manager. Pressing Enter in the path dialog must be all it takes.
// Root installs and then runs the program as "nobody"; another user cannot do either.
#include "support/file_bytes.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kMonitorTitle = "^Tarvik Remote Monitor$";
constexpr const char* kPathDialogTitle = "^Pfad für INI-Datei wählen$";

constexpr fs::perms kReadAndSearch = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

class InstalledFirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "installing as root and starting as another user needs root";
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "there is no user nobody";
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        if (!HaveTool("setpriv"))
            GTEST_SKIP() << "setpriv is not installed";
        if (!x_.Ready())
            GTEST_SKIP() << x_.Why();

        // Root's /usr/bin, as a package leaves it: mode 0755, nobody else may write there.
        const ScopedEnv destdir("DESTDIR", destdir_.path().c_str());
        const ProgramResult install = RunProgram(CMAKE_COMMAND, {"--install", TARVIK_BUILD_DIR, "--prefix", "/usr"}, 60000);
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        fs::permissions(destdir_.path(), kReadAndSearch);
        fs::permissions(user_.path(), kReadAndSearch);
        for (const std::string& own : {Home(), Runtime()}) {
            fs::create_directory(own);
            ASSERT_EQ(::chown(own.c_str(), uid_, gid_), 0) << own;
            fs::permissions(own, fs::perms::owner_all);
        }
    }

    std::string Program() const { return destdir_.path() + "/usr/bin/tarvikrm"; }
    std::string Home() const { return user_.file("home"); }
    std::string Runtime() const { return user_.file("run"); }
    std::string ConfigDirectory() const { return Home() + "/.config/tarvikrm"; }

    // The installed monitor as the user's menu entry starts it: the user's ids and no other
    // groups, a plain environment of the session (XDG_CONFIG_HOME unset, so its default holds).
    bool StartAsTheUser(BackgroundProgram& monitor)
    {
        std::vector<std::string> arguments = {
            "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_), "--clear-groups", "--",
            "env", "-i", "HOME=" + Home(), "XDG_RUNTIME_DIR=" + Runtime(), "TARVIK_PIPE_DIR=" + Runtime() + "/pipe",
            "DISPLAY=" + std::string(std::getenv("DISPLAY")), "PATH=/usr/bin:/bin",
            // A session has a locale; in the C locale the window titles do not reach the X tools as UTF-8.
            std::string("LANG=") + (std::getenv("LANG") ? std::getenv("LANG") : "C.UTF-8")};
        for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* options = std::getenv(sanitizer))
                arguments.push_back(std::string(sanitizer) + "=" + options);
        }
        arguments.push_back(Program());
        return monitor.Start("/usr/bin/setpriv", arguments);
    }

    uid_t uid_ = 0;
    gid_t gid_ = 0;
    XSession x_{true};
    TempDir destdir_;
    TempDir user_;
};

// The owner and the permission bits of path.
std::pair<uid_t, fs::perms> OwnerAndMode(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {static_cast<uid_t>(-1), fs::perms::unknown};
    return {status.st_uid, static_cast<fs::perms>(status.st_mode & 07777)};
}

TEST_F(InstalledFirstStart, EnterOnTheOfferedDirectoryMakesItSavesThereAndTheNextStartGoesStraightOn)
{
    BackgroundProgram first;
    ASSERT_TRUE(StartAsTheUser(first));
    const auto dialog = x_.WaitForWindow(kPathDialogTitle);
    ASSERT_TRUE(dialog) << first.Stop(SIGTERM).err;
    EXPECT_FALSE(fs::exists(Home() + "/.config")) << "nothing is made before OK";

    // The user types nothing: Enter takes what the entry field offers.
    x_.Tool("xdotool", {"windowactivate", "--sync", *dialog});
    x_.Tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(x_.WaitForWindow(kMonitorTitle))
        << (x_.WaitForWindow(kPathDialogTitle, 0) ? "the path dialog came back" : first.Stop(SIGTERM).err);

    EXPECT_TRUE(fs::is_regular_file(ConfigDirectory() + "/tarvikrm.INI"));
    for (const std::string& made : {Home() + "/.config", ConfigDirectory()})
        EXPECT_EQ(OwnerAndMode(made), std::make_pair(uid_, fs::perms::owner_all)) << made;
    // What the entry field offered is what OK stored: the user's configuration directory in full.
    EXPECT_NE(ReadFileBytes(ConfigDirectory() + "/user-profile.ini").find("\nINIPath=" + ConfigDirectory() + "/\n"),
              std::string::npos)
        << ReadFileBytes(ConfigDirectory() + "/user-profile.ini");
    EXPECT_FALSE(fs::exists(destdir_.path() + "/usr/bin/tarvikrm.INI"));
    const ProgramResult ended = first.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;

    // A dialog would hold the monitor window back until it was answered.
    BackgroundProgram next;
    ASSERT_TRUE(StartAsTheUser(next));
    EXPECT_TRUE(x_.WaitForWindow(kMonitorTitle)) << next.Stop(SIGTERM).err;
    EXPECT_FALSE(x_.WaitForWindow(kPathDialogTitle, 0, true));
    const ProgramResult nextEnded = next.Stop(SIGTERM);
    EXPECT_EQ(nextEnded.exitCode, 0) << nextEnded.err;
}

}  // namespace

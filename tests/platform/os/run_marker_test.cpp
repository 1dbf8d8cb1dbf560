#include "platform/os/run_marker.h"

#include "support/scoped_env.h"
#include "support/stranger.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class RunMarkerTest : public ::testing::Test {
protected:
    RunMarkerTest() { fs::permissions(runtime_.path(), fs::perms::owner_all); }

    std::string Root() const { return runtime_.file("queues"); }
    std::string SocketPath() const { return Root() + "/TARVIKRM.RUN"; }

    TempDir runtime_;
    ScopedEnv runtimeDir_{"XDG_RUNTIME_DIR", runtime_.path()};
};

// Waits for a peer of the listener and reads what it sends, as the running monitor does.
SwitchRequest HearOnePeer(const RunMarker& marker)
{
    pollfd listening{marker.ListenSocket(), POLLIN, 0};
    if (::poll(&listening, 1, 2000) <= 0)
        return SwitchRequest::pending;
    const int peer = marker.AcceptOwnPeer();
    if (peer < 0)
        return SwitchRequest::pending;
    pollfd readable{peer, POLLIN, 0};
    ::poll(&readable, 1, 2000);
    const SwitchRequest request = ReadSwitchRequest(peer);
    ::close(peer);
    return request;
}

void LeaveStaleSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // bound, never listened: connections are refused
}

TEST_F(RunMarkerTest, TheFirstStartHoldsTheMarkerAndTheNextAsksItToTheFront)
{
    EXPECT_EQ(RunMarkerRoot(), Root());
    RunMarker running;
    ASSERT_EQ(running.OpenOrCreate(), RunMarkerStatus::created) << running.Reason();
    struct stat info {};
    ASSERT_EQ(::stat(Root().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(SocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is the user's alone";

    RunMarker second;
    ASSERT_EQ(second.OpenOrCreate(), RunMarkerStatus::anotherRuns) << second.Reason();
    EXPECT_EQ(second.RunningPid(), ::getpid());
    EXPECT_TRUE(second.SwitchToRunning());
    EXPECT_EQ(HearOnePeer(running), SwitchRequest::received);

    // A peer that hangs up without the request asks for nothing.
    RunMarker silent;
    ASSERT_EQ(silent.OpenOrCreate(), RunMarkerStatus::anotherRuns);
    silent.Release();
    EXPECT_EQ(HearOnePeer(running), SwitchRequest::ended);

    running.Release();
    EXPECT_FALSE(fs::exists(SocketPath()));
    RunMarker next;
    EXPECT_EQ(next.OpenOrCreate(), RunMarkerStatus::created) << "a new start runs once the marker is released";
}

TEST_F(RunMarkerTest, ASocketLeftByACrashedRunIsTakenOver)
{
    fs::create_directory(Root());
    fs::permissions(Root(), fs::perms::owner_all);
    LeaveStaleSocket(SocketPath());
    RunMarker marker;
    ASSERT_EQ(marker.OpenOrCreate(), RunMarkerStatus::created) << marker.Reason();
    RunMarker second;
    EXPECT_EQ(second.OpenOrCreate(), RunMarkerStatus::anotherRuns);
}

TEST_F(RunMarkerTest, ReleaseLeavesASuccessorsSocketAlone)
{
    RunMarker first;
    ASSERT_EQ(first.OpenOrCreate(), RunMarkerStatus::created);
    // The first is gone as far as others can tell (its socket removed), and a new run took over.
    fs::remove(SocketPath());
    RunMarker successor;
    ASSERT_EQ(successor.OpenOrCreate(), RunMarkerStatus::created);
    first.Release();
    EXPECT_TRUE(fs::exists(SocketPath()));
    RunMarker third;
    EXPECT_EQ(third.OpenOrCreate(), RunMarkerStatus::anotherRuns);
}

TEST_F(RunMarkerTest, AnUnsafeRootOrSomethingInTheWayRunsWithoutTheGuaranteeAndSaysWhy)
{
    const struct {
        const char* what;
        void (*prepare)(const std::string& root);
        const char* reasonNames;  // a part of the reason
    } cases[] = {
        {"others may write", [](const std::string& root) {
             fs::create_directory(root);
             fs::permissions(root, fs::perms::owner_all | fs::perms::others_all);
         }, "schreiben"},
        {"the group may write", [](const std::string& root) {
             fs::create_directory(root);
             fs::permissions(root, fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec);
         }, "schreiben"},
        {"a symlink", [](const std::string& root) {
             fs::create_directory(root + "-elsewhere");
             fs::permissions(root + "-elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(root + "-elsewhere", root);
         }, "kein Verzeichnis"},
        {"a file", [](const std::string& root) { std::fclose(std::fopen(root.c_str(), "w")); }, "kein Verzeichnis"},
        {"not a socket in the way", [](const std::string& root) {
             fs::create_directory(root);
             fs::permissions(root, fs::perms::owner_all);
             std::fclose(std::fopen((root + "/TARVIKRM.RUN").c_str(), "w"));
         }, "kein Socket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir runtime;
        const std::string root = runtime.file("queues");
        c.prepare(root);
        RunMarker marker;
        EXPECT_EQ(marker.OpenOrCreate(root), RunMarkerStatus::unguarded);
        EXPECT_NE(marker.Reason().find(c.reasonNames), std::string::npos) << marker.Reason();
        EXPECT_NE(marker.Reason().find(root), std::string::npos) << "the reason names the path";
        EXPECT_EQ(marker.ListenSocket(), -1);
    }
}

TEST_F(RunMarkerTest, AnotherUsersRootIsNotTrusted)
{
    WhereAStrangerCanBePlayed([this] {
        const std::string foreignRoot = runtime_.file("foreign");
        fs::create_directory(foreignRoot);
        fs::permissions(foreignRoot, fs::perms::owner_all);
        const StrangersOwn theirs(foreignRoot);
        RunMarker marker;
        EXPECT_EQ(marker.OpenOrCreate(foreignRoot), RunMarkerStatus::unguarded);
        EXPECT_NE(marker.Reason().find("gehört einem anderen Benutzer (uid " + std::to_string(StrangerUid()) + ")"),
                  std::string::npos)
            << marker.Reason();
        EXPECT_EQ(marker.ListenSocket(), -1);
    });
}

// A listener of another user in our own root (which only root could have put there). The kernel
// gives every process of an ordinary user that user's uid, in any user namespace it makes, and
// the peer credentials carry that uid: only the superuser can start one of another uid.
TEST_F(RunMarkerTest, AnotherUsersListenerIsNotTrusted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a listener of another user needs the superuser to start";
    constexpr uid_t kNobody = 65534;

    fs::permissions(runtime_.path(), fs::perms::owner_all | fs::perms::others_exec);
    fs::create_directory(Root());
    fs::permissions(Root(), fs::perms::owner_all | fs::perms::others_all);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, (Root() + "/TARVIKRM.RUN").c_str());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            ::_exit(3);
        [[maybe_unused]] const auto written = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!listening) {
        ::waitpid(child, nullptr, 0);
        FAIL() << "the other user's listener did not start";
    }
    fs::permissions(Root(), fs::perms::owner_all);
    RunMarker againstForeign;
    EXPECT_EQ(againstForeign.OpenOrCreate(), RunMarkerStatus::unguarded);
    EXPECT_NE(againstForeign.Reason().find("anderen Benutzer"), std::string::npos) << againstForeign.Reason();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(RunMarkerTest, WithoutARuntimeDirectoryTheRootIsTheUsersOwnInTmp)
{
    const ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(RunMarkerRoot(), "/tmp/queues-" + std::to_string(::geteuid()));
    const ScopedEnv relative("XDG_RUNTIME_DIR", "relative/dir");
    EXPECT_EQ(RunMarkerRoot(), "/tmp/queues-" + std::to_string(::geteuid()));
}

}  // namespace

#include "platform/os/named_pipe.h"
#include "platform/os/pipe_names.h"
#include "support/scripted_pipe_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;
using Server = ScriptedPipeServer;

constexpr auto kShortTimeout = 100ms;

int BoundSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Socket descriptors of this process by what they refer to, so that a descriptor number used by
// something else before is not mistaken for the same object.
std::map<std::string, int> OpenSockets()
{
    std::map<std::string, int> sockets;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            char target[128] = {};
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            if (entry->d_name[0] != '.' && ::readlink(link.c_str(), target, sizeof target - 1) > 0
                && std::string_view(target).starts_with("socket:"))
                sockets[target] = std::stoi(entry->d_name);
        }
        ::closedir(dir);
    }
    return sockets;
}

struct Exchange {
    os2::Result result;
    std::string reply;
};

Exchange Transact(HPIPE pipe, std::string_view request, std::chrono::milliseconds timeout = kShortTimeout)
{
    char buffer[256];
    std::size_t received = 0;
    const os2::Result result = DosTransactNPipe(pipe, request, buffer, sizeof buffer, &received, timeout);
    return {result, result == 0 ? std::string(buffer, received) : std::string()};
}

TEST(NamedPipe, OpenFailsWithoutAListeningEndpoint)
{
    TempPipeRoot pipeRoot;
    const auto stalePath = PipeSocketPath("\\PIPE\\STALE");
    ASSERT_TRUE(stalePath && EnsureSocketDirectory(*stalePath));
    ::close(BoundSocket(*stalePath));  // the file stays, nobody listens

    const struct {
        const char* name;
        os2::Result expected;
    } cases[] = {
        {"\\PIPE\\ABSENT", os2::ERROR_FILE_NOT_FOUND},
        {"\\PIPE\\STALE", os2::ERROR_FILE_NOT_FOUND},
        {"TARVIK.CMD", os2::ERROR_INVALID_NAME},
        {"\\PIPE\\", os2::ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HPIPE pipe = 12345;
        EXPECT_EQ(DosOpen(c.name, &pipe), c.expected);
        EXPECT_EQ(pipe, 12345u);
    }
}

TEST(NamedPipe, ABusyEndpointIsNotWaitedFor)
{
    TempPipeRoot pipeRoot;
    const auto path = PipeSocketPath("\\PIPE\\BUSY");
    ASSERT_TRUE(path && EnsureSocketDirectory(*path));
    const int listener = BoundSocket(*path);
    ASSERT_EQ(::listen(listener, 0), 0);  // one pending connection, never accepted

    HPIPE first = 0;
    HPIPE second = 0;
    EXPECT_EQ(DosOpen("\\PIPE\\BUSY", &first), 0u);
    EXPECT_EQ(DosOpen("\\PIPE\\BUSY", &second), os2::ERROR_PIPE_BUSY);
    EXPECT_EQ(DosClose(first), 0u);
    ::close(listener);
}

TEST(NamedPipe, RepliesUpToTheBufferSizeArriveWholeAndLongerOnesFail)
{
    TempPipeRoot pipeRoot;
    Server server;
    const struct {
        std::string sent;
        os2::Result expected;
    } cases[] = {
        {"", 0},
        {std::string("A\0B", 3), 0},
        {std::string(256, 'x'), 0},
        {std::string(257, 'x'), os2::ERROR_MORE_DATA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.size());
        HPIPE pipe = 0;
        ASSERT_EQ(DosOpen(server.pipeName(), &pipe), 0u);
        server.Push(Server::Text(c.sent));
        const Exchange exchange = Transact(pipe, "Q");
        EXPECT_EQ(exchange.result, c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(exchange.reply, c.sent);
        }
        EXPECT_EQ(DosClose(pipe), 0u);
    }
}

TEST(NamedPipe, AnEmptyReplyIsToldApartFromAHangUp)
{
    TempPipeRoot pipeRoot;
    Server server;
    HPIPE pipe = 0;
    ASSERT_EQ(DosOpen(server.pipeName(), &pipe), 0u);
    server.Push({Server::Text(""), Server::TextThenHangUp(""), Server::Silence()});
    EXPECT_EQ(Transact(pipe, "A").result, 0u);
    // The empty reply and the end of the connection are both waiting when the read starts.
    EXPECT_EQ(Transact(pipe, "B").result, 0u);
    EXPECT_EQ(Transact(pipe, "C").result, os2::ERROR_BROKEN_PIPE);
    EXPECT_EQ(DosClose(pipe), 0u);
}

TEST(NamedPipe, LostPeersAndSilentServersFailTheExchange)
{
    TempPipeRoot pipeRoot;
    Server server;
    HPIPE silent = 0;
    HPIPE hangingUp = 0;
    HPIPE stopped = 0;
    ASSERT_EQ(DosOpen(server.pipeName(), &silent), 0u);
    server.Push(Server::Silence());
    EXPECT_EQ(Transact(silent, "A").result, os2::ERROR_TIMEOUT);

    ASSERT_EQ(DosOpen(server.pipeName(), &hangingUp), 0u);
    server.Push(Server::HangUp());
    EXPECT_EQ(Transact(hangingUp, "B").result, os2::ERROR_BROKEN_PIPE);

    ASSERT_EQ(DosOpen(server.pipeName(), &stopped), 0u);
    server.Stop();
    // Sending to a closed peer must be a result, not a signal that ends the program.
    EXPECT_EQ(Transact(stopped, "C").result, os2::ERROR_BROKEN_PIPE);
    EXPECT_EQ(Transact(stopped, "D").result, os2::ERROR_BROKEN_PIPE);

    for (const HPIPE pipe : {silent, hangingUp, stopped})
        EXPECT_EQ(DosClose(pipe), 0u);
}

TEST(NamedPipe, HandlesAreNonZeroNeverReusedAndDeadAfterClose)
{
    TempPipeRoot pipeRoot;
    Server server;
    std::set<HPIPE> seen;
    for (int i = 0; i < 3; ++i) {
        HPIPE pipe = 0;
        ASSERT_EQ(DosOpen(server.pipeName(), &pipe), 0u);
        EXPECT_NE(pipe, 0u);
        EXPECT_TRUE(seen.insert(pipe).second) << "handle value came back: " << pipe;
        EXPECT_EQ(DosClose(pipe), 0u);
        EXPECT_EQ(DosClose(pipe), os2::ERROR_INVALID_HANDLE);
        EXPECT_EQ(Transact(pipe, "A").result, os2::ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(DosClose(0), os2::ERROR_INVALID_HANDLE);
}

TEST(NamedPipe, TheSocketIsNotInheritedByStartedPrograms)
{
    TempPipeRoot pipeRoot;
    Server server;
    const auto before = OpenSockets();
    HPIPE pipe = 0;
    ASSERT_EQ(DosOpen(server.pipeName(), &pipe), 0u);
    int checked = 0;
    for (const auto& [target, fd] : OpenSockets()) {
        if (before.count(target))
            continue;
        std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
        std::string key;
        std::string value;
        while (info >> key >> value)
            if (key == "flags:") {
                EXPECT_NE(std::stoul(value, nullptr, 8) & 02000000u, 0u) << target;  // O_CLOEXEC
                ++checked;
            }
    }
    EXPECT_GE(checked, 1);
    EXPECT_EQ(DosClose(pipe), 0u);
}

}  // namespace

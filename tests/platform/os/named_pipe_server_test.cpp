#include "platform/os/named_pipe_server.h"
#include "platform/os/pipe_names.h"
#include "support/raw_pipe_client.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

constexpr char kPipe[] = "\\PIPE\\TARVIK.CMD";

// Accepts the one client that has just connected.
int AcceptOne(NamedPipeServer& server)
{
    pollfd ready{server.ListenDescriptor(), POLLIN, 0};
    if (::poll(&ready, 1, 2000) <= 0)
        return -1;
    return server.Accept();
}

PipeReceive ReceiveWaiting(int fd, std::string& message, std::size_t limit = kPipeRequestLimit)
{
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, 2000);
    return ReceivePipeMessage(fd, message, limit);
}

// A socket file that nobody listens on, as a crashed server leaves it.
void LeaveStaleSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(NamedPipeServer, ListensInAPrivatePipeRootAndRemovesItsSocketOnClose)
{
    TempPipeRoot root;
    NamedPipeServer server;
    ASSERT_EQ(server.Create("\\pipe\\tarvik.cmd"), os2::NO_ERROR);
    EXPECT_EQ(server.SocketPath(), root.root() + "/TARVIK.CMD");
    struct stat info {};
    ASSERT_EQ(::stat(root.root().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    RawPipeClient client(server.SocketPath());
    ASSERT_TRUE(client.Connected());
    const std::string path = server.SocketPath();
    server.Close();
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST(NamedPipeServer, RefusesANameALiveServerHoldsAndTakesOverAStaleSocket)
{
    TempPipeRoot root;
    NamedPipeServer first;
    ASSERT_EQ(first.Create(kPipe), os2::NO_ERROR);
    NamedPipeServer second;
    EXPECT_EQ(second.Create(kPipe), os2::ERROR_PIPE_BUSY);
    EXPECT_TRUE(RawPipeClient(first.SocketPath()).Connected());  // the first one is unharmed

    const std::string stalePath = root.root() + "/STALE";
    LeaveStaleSocket(stalePath);
    NamedPipeServer taker;
    ASSERT_EQ(taker.Create("\\PIPE\\STALE"), os2::NO_ERROR);
    EXPECT_TRUE(RawPipeClient(stalePath).Connected());
}

TEST(NamedPipeServer, LeavesOtherFilesAndNewerServersAlone)
{
    TempPipeRoot root;
    ASSERT_TRUE(EnsureSocketDirectory(root.root() + "/FILE"));
    std::ofstream(root.root() + "/FILE") << "keep";
    NamedPipeServer server;
    EXPECT_EQ(server.Create("\\PIPE\\FILE"), os2::ERROR_ACCESS_DENIED);
    std::string kept;
    std::ifstream(root.root() + "/FILE") >> kept;
    EXPECT_EQ(kept, "keep");

    EXPECT_EQ(server.Create("NOPIPE"), os2::ERROR_INVALID_NAME);

    // A server whose socket was replaced by a newer server must not remove the newer one's.
    NamedPipeServer old;
    ASSERT_EQ(old.Create(kPipe), os2::NO_ERROR);
    const std::string path = old.SocketPath();
    ::unlink(path.c_str());
    NamedPipeServer newer;
    ASSERT_EQ(newer.Create(kPipe), os2::NO_ERROR);
    old.Close();
    EXPECT_TRUE(RawPipeClient(path).Connected());
}

TEST(NamedPipeServer, KeepsMessageBoundariesAndTellsAnEmptyMessageFromAHangUp)
{
    TempPipeRoot root;
    NamedPipeServer server;
    ASSERT_EQ(server.Create(kPipe), os2::NO_ERROR);
    const int client = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    server.SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const int peer = AcceptOne(server);
    ASSERT_GE(peer, 0);

    std::string message;
    EXPECT_EQ(ReceivePipeMessage(peer, message), PipeReceive::WouldBlock);
    ::send(client, "CHANNELSTATUS 0", 15, 0);
    ::send(client, "", 0, 0);
    ::send(client, "FIRSTUSER", 9, 0);
    ::send(client, std::string(40, 'x').data(), 40, 0);
    EXPECT_EQ(ReceiveWaiting(peer, message), PipeReceive::Message);
    EXPECT_EQ(message, "CHANNELSTATUS 0");
    EXPECT_EQ(ReceiveWaiting(peer, message), PipeReceive::Message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(ReceiveWaiting(peer, message), PipeReceive::Message);
    EXPECT_EQ(message, "FIRSTUSER");
    EXPECT_EQ(ReceiveWaiting(peer, message, 39), PipeReceive::TooLong);

    EXPECT_EQ(SendPipeMessage(peer, "OK"), os2::NO_ERROR);
    EXPECT_EQ(SendPipeMessage(peer, ""), os2::NO_ERROR);
    char reply[16];
    EXPECT_EQ(::recv(client, reply, sizeof reply, 0), 2);
    EXPECT_EQ(::recv(client, reply, sizeof reply, 0), 0);

    ::close(client);
    EXPECT_EQ(ReceiveWaiting(peer, message), PipeReceive::HungUp);
    EXPECT_EQ(SendPipeMessage(peer, "late"), os2::ERROR_BROKEN_PIPE);
    ::close(peer);
}

}  // namespace

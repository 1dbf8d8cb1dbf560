#pragma once
// The server end of a command pipe: a listening SEQPACKET socket at the place the pipe name maps
// to. One message is one request or one reply, boundaries kept.
#include "platform/os/os2_codes.h"

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// One waiting client of listenFd (a listening Unix socket of any type) as a non-blocking
// descriptor, or -1 when none waits. Peers of another user are turned away; the last one turned
// away is named in refusedUid when it is given.
int AcceptFromThisUser(int listenFd, uid_t* refusedUid = nullptr);

// Requests of the protocol have at most 63 characters; anything far beyond that is not a request.
inline constexpr std::size_t kPipeRequestLimit = 1024;

class NamedPipeServer {
public:
    NamedPipeServer() = default;
    ~NamedPipeServer();
    NamedPipeServer(const NamedPipeServer&) = delete;
    NamedPipeServer& operator=(const NamedPipeServer&) = delete;

    // Listens under pipeName. 0; ERROR_INVALID_NAME when the name is no pipe name; ERROR_PIPE_BUSY
    // when a live server holds it; ERROR_ACCESS_DENIED when something other than a socket sits
    // there, the directory cannot be made or the pipe root is not trusted (pipe_trust.h); another
    // code with errno set when the system refuses.
    // A socket file nobody answers on (left by a crashed server) is taken over. The socket is
    // made 0600 whatever the umask.
    os2::Result Create(std::string_view pipeName);

    // Stops listening and removes the socket file, unless another server has replaced it since.
    void Close();

    bool IsListening() const { return listenFd_ >= 0; }
    int ListenDescriptor() const { return listenFd_; }
    const std::string& SocketPath() const { return socketPath_; }

    // One waiting client as a non-blocking descriptor, or -1 when none waits. Peers of another
    // user are turned away.
    int Accept();

private:
    int listenFd_ = -1;
    std::string socketPath_;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
};

enum class PipeReceive {
    Message,     // a request (possibly empty) is in the buffer
    HungUp,      // the peer closed its end
    TooLong,     // a message longer than the limit arrived; it is discarded
    WouldBlock,  // nothing to read yet
    Failed,      // the connection is unusable
};

// Reads one message from a connected descriptor.
PipeReceive ReceivePipeMessage(int fd, std::string& message, std::size_t limit = kPipeRequestLimit);

// Sends one message; 0, ERROR_BROKEN_PIPE when the peer is gone, or another code.
os2::Result SendPipeMessage(int fd, std::string_view message);

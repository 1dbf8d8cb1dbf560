#include "platform/os/named_pipe_server.h"

#include "platform/os/pipe_names.h"
#include "platform/os/pipe_trust.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Whether a server answers at path right now.
bool SomeoneListens(const std::string& path)
{
    // Non-blocking, so that a live server with a full backlog answers EAGAIN instead of a wait.
    const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const sockaddr_un address = AddressOf(path);
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return answered;
}

os2::Result ResultOfErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return os2::ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return os2::ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
    case ENOBUFS:
        return os2::ERROR_NOT_ENOUGH_MEMORY;
    default:
        return os2::ERROR_BAD_PIPE;
    }
}

}  // namespace

NamedPipeServer::~NamedPipeServer()
{
    Close();
}

os2::Result NamedPipeServer::Create(std::string_view pipeName)
{
    Close();
    const auto path = PipeSocketPath(pipeName);
    if (!path) {
        errno = EINVAL;
        return os2::ERROR_INVALID_NAME;
    }
    if (!EnsureSocketDirectory(*path))
        return ResultOfErrno(errno);
    if (PipeRootProblemFor(pipeName)) {
        errno = EACCES;
        return os2::ERROR_ACCESS_DENIED;
    }

    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return ResultOfErrno(errno);
    const sockaddr_un address = AddressOf(*path);
    auto bindOnce = [&] {
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    if (!bindOnce()) {
        if (errno != EADDRINUSE) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return ResultOfErrno(error);
        }
        struct stat existing {};
        if (::lstat(path->c_str(), &existing) == 0 && !S_ISSOCK(existing.st_mode)) {
            ::close(fd);
            errno = ENOTSOCK;
            return os2::ERROR_ACCESS_DENIED;
        }
        if (SomeoneListens(*path)) {
            ::close(fd);
            errno = EADDRINUSE;
            return os2::ERROR_PIPE_BUSY;
        }
        // Left behind by a server that did not end cleanly: nobody answers there any more.
        ::unlink(path->c_str());
        if (!bindOnce()) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return error == EADDRINUSE ? os2::ERROR_PIPE_BUSY : ResultOfErrno(error);
        }
    }
    // Only this user may connect, whatever the umask; nobody can connect before the listen.
    if (::chmod(path->c_str(), 0600) != 0 || ::listen(fd, 64) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path->c_str());
        errno = error;
        return ResultOfErrno(error);
    }
    struct stat bound {};
    ::stat(path->c_str(), &bound);
    listenFd_ = fd;
    socketPath_ = *path;
    socketDevice_ = bound.st_dev;
    socketInode_ = bound.st_ino;
    return os2::NO_ERROR;
}

void NamedPipeServer::Close()
{
    if (listenFd_ < 0)
        return;
    // A server that took the name over after us owns the file now; leave it alone.
    struct stat current {};
    if (::stat(socketPath_.c_str(), &current) == 0 && current.st_dev == socketDevice_ &&
        current.st_ino == socketInode_)
        ::unlink(socketPath_.c_str());
    ::close(listenFd_);
    listenFd_ = -1;
    socketPath_.clear();
}

int AcceptFromThisUser(int listenFd, uid_t* refusedUid)
{
    if (listenFd < 0)
        return -1;
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return -1;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid())
            return fd;
        if (refusedUid)
            *refusedUid = peer.uid;
        ::close(fd);  // another user's process: not ours to serve
    }
}

int NamedPipeServer::Accept() { return AcceptFromThisUser(listenFd_); }

PipeReceive ReceivePipeMessage(int fd, std::string& message, std::size_t limit)
{
    std::vector<char> buffer(limit + 1);
    iovec part{buffer.data(), buffer.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    const ssize_t got = ::recvmsg(fd, &header, MSG_DONTWAIT);
    if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return PipeReceive::WouldBlock;
        return errno == ECONNRESET ? PipeReceive::HungUp : PipeReceive::Failed;
    }
    if ((header.msg_flags & MSG_TRUNC) || static_cast<std::size_t>(got) > limit)
        return PipeReceive::TooLong;
    if (got == 0) {
        // An empty message and the end of the connection both read as nothing; only a hung-up
        // peer leaves the descriptor in the hang-up state.
        pollfd state{fd, POLLRDHUP, 0};
        if (::poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return PipeReceive::HungUp;
    }
    message.assign(buffer.data(), static_cast<std::size_t>(got));
    return PipeReceive::Message;
}

os2::Result SendPipeMessage(int fd, std::string_view message)
{
    for (;;) {
        const ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent >= 0)
            return os2::NO_ERROR;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The client has not read its previous reply yet; wait for room briefly.
            pollfd room{fd, POLLOUT, 0};
            if (::poll(&room, 1, 1000) > 0 && (room.revents & POLLOUT))
                continue;
            return os2::ERROR_PIPE_BUSY;
        }
        if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN)
            return os2::ERROR_BROKEN_PIPE;
        if (errno == EMSGSIZE)
            return os2::ERROR_MORE_DATA;
        return os2::ERROR_BAD_PIPE;
    }
}

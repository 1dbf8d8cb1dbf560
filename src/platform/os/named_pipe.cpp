#include "platform/os/named_pipe.h"

#include "platform/os/pipe_names.h"
#include "platform/os/pipe_trust.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Handles are not file descriptors: a descriptor number comes back at once after a close, so a
// stale handle could act on a socket opened later. A handle value is never given out twice.
struct OpenPipe {
    int fd = -1;
    std::chrono::milliseconds timeout{-1};  // what SO_RCVTIMEO/SO_SNDTIMEO hold now; -1: not set
};

struct PipeTable {
    std::mutex mutex;
    std::unordered_map<HPIPE, OpenPipe> pipes;
    HPIPE lastHandle = 0;
};

PipeTable& Pipes()
{
    static PipeTable table;
    return table;
}

HPIPE Register(int fd)
{
    auto& table = Pipes();
    std::lock_guard lock(table.mutex);
    HPIPE handle = table.lastHandle;
    do {
        ++handle;
    } while (handle == 0 || table.pipes.count(handle) != 0);
    table.lastHandle = handle;
    table.pipes.emplace(handle, OpenPipe{fd});
    return handle;
}

OpenPipe* Find(PipeTable& table, HPIPE handle)
{
    const auto it = table.pipes.find(handle);
    return it == table.pipes.end() ? nullptr : &it->second;
}

// Waits of zero would mean "for ever" to the socket layer; the shortest wait is one millisecond.
bool SetTimeouts(int fd, std::chrono::milliseconds timeout)
{
    const auto ms = timeout.count() < 1 ? 1 : timeout.count();
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0
        && ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
}

// A server may pass descriptors along with a reply; none of them is wanted here.
void CloseSentDescriptors(msghdr& message)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            ::close(fd);
        }
    }
}

bool CarriesCredentials(msghdr& message)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS)
            return true;
    return false;
}

}  // namespace

os2::Result PipeResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return os2::NO_ERROR;
    case ENOENT:
    case ENOTDIR:
    case ECONNREFUSED:
        return os2::ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return os2::ERROR_ACCESS_DENIED;
    case EBADF:
    case ENOTSOCK:
        return os2::ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return os2::ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
    case ENOBUFS:
        return os2::ERROR_NOT_ENOUGH_MEMORY;
    case EPIPE:
    case ECONNRESET:
    case ENOTCONN:
        return os2::ERROR_BROKEN_PIPE;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
        return os2::ERROR_TIMEOUT;
    case ENAMETOOLONG:
        return os2::ERROR_FILENAME_EXCED_RANGE;
    case EMSGSIZE:
        return os2::ERROR_BUFFER_OVERFLOW;
    default:
        return os2::ERROR_GEN_FAILURE;
    }
}

os2::Result DosOpen(std::string_view pipeName, HPIPE* pipe)
{
    if (!pipe)
        return os2::ERROR_INVALID_PARAMETER;
    const auto path = PipeSocketPath(pipeName);
    if (!path)
        return os2::ERROR_INVALID_NAME;
    if (PipeRootProblemFor(pipeName))
        return os2::ERROR_ACCESS_DENIED;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->data(), path->size());

    // Non-blocking only for the connect: a local socket either takes the connection at once or
    // its backlog is full, and a busy pipe is not waited for.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return PipeResultFromErrno(errno);
    // With credentials passed, every message received carries a control message, even an empty
    // one; the end of the connection carries none. That is how an empty reply is told apart.
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        const int error = errno;
        ::close(fd);
        return PipeResultFromErrno(error);
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EAGAIN ? os2::ERROR_PIPE_BUSY : PipeResultFromErrno(error);
    }
    // Whoever bound the socket: another user's server is not talked to.
    if (PeerProblem(fd)) {
        ::close(fd);
        return os2::ERROR_ACCESS_DENIED;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return PipeResultFromErrno(error);
    }
    *pipe = Register(fd);
    return os2::NO_ERROR;
}

namespace {

// The descriptor of an open handle, with the socket time-outs set to timeout unless that is -1.
os2::Result DescriptorOf(HPIPE pipe, std::chrono::milliseconds timeout, int* fd)
{
    auto& table = Pipes();
    std::lock_guard lock(table.mutex);
    OpenPipe* open = Find(table, pipe);
    if (!open)
        return os2::ERROR_INVALID_HANDLE;
    if (timeout.count() >= 0 && open->timeout != timeout) {
        if (!SetTimeouts(open->fd, timeout))
            return PipeResultFromErrno(errno);
        open->timeout = timeout;
    }
    *fd = open->fd;
    return os2::NO_ERROR;
}

// flags MSG_DONTWAIT: ERROR_NO_DATA instead of waiting.
os2::Result SendRequest(int fd, std::string_view request, int flags)
{
    ssize_t sent = -1;
    do {
        sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL | flags);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0 && (flags & MSG_DONTWAIT) && (errno == EAGAIN || errno == EWOULDBLOCK))
        return os2::ERROR_NO_DATA;
    return sent < 0 ? PipeResultFromErrno(errno) : os2::NO_ERROR;
}

os2::Result ReceiveReply(int fd, char* reply, std::size_t replySize, std::size_t* bytesRead, int flags)
{
    iovec part{reply, replySize};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message{};
    ssize_t received = -1;
    do {
        message = msghdr{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        received = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC | flags);
    } while (received < 0 && errno == EINTR);
    if (received < 0 && (flags & MSG_DONTWAIT) && (errno == EAGAIN || errno == EWOULDBLOCK))
        return os2::ERROR_NO_DATA;
    if (received < 0)
        return PipeResultFromErrno(errno);
    CloseSentDescriptors(message);
    if (received == 0 && !CarriesCredentials(message))
        return os2::ERROR_BROKEN_PIPE;
    if (message.msg_flags & MSG_TRUNC)
        return os2::ERROR_MORE_DATA;
    *bytesRead = static_cast<std::size_t>(received);
    return os2::NO_ERROR;
}

}  // namespace

os2::Result DosTransactNPipe(HPIPE pipe, std::string_view request, char* reply, std::size_t replySize,
                             std::size_t* bytesRead, std::chrono::milliseconds timeout)
{
    if (!reply || !bytesRead)
        return os2::ERROR_INVALID_PARAMETER;
    int fd = -1;
    if (const os2::Result result = DescriptorOf(pipe, std::max(timeout, std::chrono::milliseconds{0}), &fd))
        return result;
    if (const os2::Result result = SendRequest(fd, request, 0))
        return result;
    return ReceiveReply(fd, reply, replySize, bytesRead, 0);
}

os2::Result PipeSendNoWait(HPIPE pipe, std::string_view request)
{
    int fd = -1;
    if (const os2::Result result = DescriptorOf(pipe, std::chrono::milliseconds{-1}, &fd))
        return result;
    return SendRequest(fd, request, MSG_DONTWAIT);
}

os2::Result PipeReceiveNoWait(HPIPE pipe, char* reply, std::size_t replySize, std::size_t* bytesRead)
{
    if (!reply || !bytesRead)
        return os2::ERROR_INVALID_PARAMETER;
    int fd = -1;
    if (const os2::Result result = DescriptorOf(pipe, std::chrono::milliseconds{-1}, &fd))
        return result;
    return ReceiveReply(fd, reply, replySize, bytesRead, MSG_DONTWAIT);
}

int PipeDescriptor(HPIPE pipe)
{
    int fd = -1;
    return DescriptorOf(pipe, std::chrono::milliseconds{-1}, &fd) == os2::NO_ERROR ? fd : -1;
}

os2::Result DosClose(HPIPE pipe)
{
    int fd = -1;
    {
        auto& table = Pipes();
        std::lock_guard lock(table.mutex);
        const auto it = table.pipes.find(pipe);
        if (it == table.pipes.end())
            return os2::ERROR_INVALID_HANDLE;
        fd = it->second.fd;
        table.pipes.erase(it);
    }
    // Linux releases the descriptor even when close reports an error; there is nothing to retry.
    return ::close(fd) == 0 || errno == EINTR ? os2::NO_ERROR : PipeResultFromErrno(errno);
}

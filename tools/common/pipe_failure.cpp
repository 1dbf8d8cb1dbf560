#include "pipe_failure.h"

#include "platform/os/pipe_names.h"
#include "platform/os/pipe_trust.h"
#include "unix_address.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string DescribeResult(os2::Result result)
{
    switch (result) {
    case os2::NO_ERROR:
        return "success";
    case os2::ERROR_INVALID_PARAMETER:
        return "invalid parameter";
    case os2::ERROR_BROKEN_PIPE:
        return "the server closed the pipe";
    case os2::ERROR_BUFFER_OVERFLOW:
        return "the request is too long for the protocol's 63 characters";
    case os2::ERROR_INVALID_LIST_FORMAT:
        return "the reply has too few tokens";
    case os2::ERROR_BAD_PIPE:
        return "the command pipe cannot be opened";
    case os2::ERROR_PIPE_BUSY:
        return "the pipe is busy";
    case os2::ERROR_NO_DATA:
        return "no data";
    case os2::ERROR_PIPE_NOT_CONNECTED:
        return "the pipe is not connected";
    case os2::ERROR_MORE_DATA:
        return "the reply is longer than 256 bytes";
    case os2::ERROR_TIMEOUT:
        return "the server answered TIMEOUT: the command failed, or no answer came in time";
    default:
        return "system error";
    }
}

namespace {

// Whether path is a listening stream socket: a command pipe's connect fails there with
// EPROTOTYPE. That is what ssh binds for a forwarded socket.
bool IsStreamSocket(const std::string& path)
{
    const int probe = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const sockaddr_un address = UnixSocketAddress(path);
    const bool stream = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                        errno == EPROTOTYPE;
    ::close(probe);
    return stream;
}

}  // namespace

std::string FailureMessage(std::string_view what, os2::Result result, std::string_view pipeName)
{
    std::string message = std::string(what) + " failed with result " + std::to_string(result) + " (" +
                          DescribeResult(result) + ")";
    const auto path = PipeSocketPath(pipeName);
    if (!path)
        return message + "; \"" + std::string(pipeName) +
               "\" is not a pipe name (\\PIPE\\NAME or an absolute socket path)";
    message += "; socket " + *path;
    if (result == os2::ERROR_BAD_PIPE) {
        struct stat info {};
        if (const auto refused = PipeTrustProblem(pipeName))
            message += ": refused, " + *refused;
        else if (::stat(path->c_str(), &info) != 0)
            message += ": nothing listens there (no such socket)";
        else if (!S_ISSOCK(info.st_mode))
            message += ": that is not a socket";
        else if (IsStreamSocket(*path))
            message += ": a stream socket listens there, not a command pipe (a socket that ssh forwards is "
                       "reached through tarvikrelay)";
        else
            message += ": nothing listens there (connection refused)";
    }
    return message;
}

#include "relay_sockets.h"

#include "platform/os/named_pipe_server.h"
#include "platform/os/pipe_trust.h"
#include "unix_address.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SystemError(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

// A stream connection to path that connect() took, or -1 with errno set.
int ConnectedStream(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = UnixSocketAddress(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> PrepareSocketDirectory(const std::string& socketPath)
{
    const std::string directory = DirectoryOf(socketPath);
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return SystemError("cannot make the directory " + directory, errno);
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0)
        return SystemError("cannot look at the directory " + directory, errno);
    if (!S_ISDIR(info.st_mode))
        return directory + " is not a directory";
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return "the directory " + directory + " belongs to uid " + std::to_string(info.st_uid) +
               ", not to this user";
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return "the directory " + directory + " can be written by others (mode " + mode + ")";
    }
    return std::nullopt;
}

StreamListener::~StreamListener()
{
    if (fd_ < 0)
        return;
    struct stat current {};
    if (::stat(path_.c_str(), &current) == 0 && current.st_dev == device_ && current.st_ino == inode_)
        ::unlink(path_.c_str());
    ::close(fd_);
}

bool StreamListener::Listen(const std::string& path, std::string& error)
{
    if (const auto refused = PrepareSocketDirectory(path)) {
        error = "refused, " + *refused;
        return false;
    }
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            error = path + " is there and is not a socket";
            return false;
        }
        if (const int live = ConnectedStream(path); live >= 0 || errno == EAGAIN) {
            if (live >= 0)
                ::close(live);
            error = "another program already listens on " + path;
            return false;
        }
        // Left behind by a relay that did not end cleanly.
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = UnixSocketAddress(path);
    // Only this user may connect, whatever the umask; nobody can connect before the listen.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 || ::stat(path.c_str(), &existing) != 0) {
        error = SystemError("cannot listen on " + path, errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    device_ = existing.st_dev;
    inode_ = existing.st_ino;
    return true;
}

int StreamListener::Accept(std::optional<uid_t>& refusedUid)
{
    constexpr uid_t kNobodyTurnedAway = static_cast<uid_t>(-1);  // no process has this uid
    uid_t refused = kNobodyTurnedAway;
    const int fd = AcceptFromThisUser(fd_, &refused);
    if (refused != kNobodyTurnedAway)
        refusedUid = refused;
    return fd;
}

int ConnectToStream(const std::string& path, std::string& error)
{
    if (const auto refused = PrepareSocketDirectory(path)) {
        error = "refused, " + *refused;
        return -1;
    }
    const int fd = ConnectedStream(path);
    if (fd < 0) {
        const int cause = errno;
        error = cause == ENOENT || cause == ECONNREFUSED
                    ? "nothing listens on " + path + " (is the ssh forwarding up?)"
                    : SystemError("cannot connect to " + path, cause);
        return -1;
    }
    if (const auto refused = PeerProblem(fd)) {
        ::close(fd);
        error = "refused " + path + ", " + *refused;
        return -1;
    }
    return fd;
}

#include "platform/os/run_marker.h"

#include "platform/os/ui_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr const char* kMarkerName = "TARVIKRM.RUN";
constexpr const char* kSwitchMessage = "SWITCH\n";
constexpr std::size_t kSwitchMessageLength = 7;

std::string ErrnoText() { return std::strerror(errno); }

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::optional<sockaddr_un> AddressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

std::optional<ucred> PeerCredentials(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials;
}

// A reason in the user's language: pattern (marked with UI_TEXT_NOOP under "RunMarker") with path
// for %1 and detail for %2. Its arguments are taken before anything can change errno again.
std::string Said(const char* pattern, std::string_view path, std::string_view detail = {})
{
    return FillIn(TranslatedUiText("RunMarker", pattern), {path, detail});
}

// Makes the root when it is missing (0700) and checks that it is a directory of the user's (or
// root's) that nobody else can write. Returns the reason it cannot be used, or nothing.
std::optional<std::string> CheckRoot(const std::string& root)
{
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        return Said(UI_TEXT_NOOP("RunMarker", "das Verzeichnis %1 lässt sich nicht anlegen: %2"), root, ErrnoText());
    struct stat info {};
    if (::lstat(root.c_str(), &info) != 0)
        return Said(UI_TEXT_NOOP("RunMarker", "%1 lässt sich nicht lesen: %2"), root, ErrnoText());
    if (!S_ISDIR(info.st_mode))
        return Said(UI_TEXT_NOOP("RunMarker", "%1 ist kein Verzeichnis"), root);
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return Said(UI_TEXT_NOOP("RunMarker", "%1 gehört einem anderen Benutzer (uid %2)"),
                    root, std::to_string(info.st_uid));
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Said(UI_TEXT_NOOP("RunMarker", "andere dürfen in %1 schreiben"), root);
    return std::nullopt;
}

}  // namespace

std::string RunMarkerRoot()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return std::string(runtime) + "/queues";
    return "/tmp/queues-" + std::to_string(::geteuid());
}

RunMarkerStatus RunMarker::Unguarded(std::string reason)
{
    reason_ = std::move(reason);
    return RunMarkerStatus::unguarded;
}

RunMarkerStatus RunMarker::OpenOrCreate(const std::string& givenRoot)
{
    Release();
    const std::string root = givenRoot.empty() ? RunMarkerRoot() : givenRoot;
    if (const auto unusable = CheckRoot(root))
        return Unguarded(*unusable);
    const std::string socketPath = root + "/" + kMarkerName;
    const auto address = AddressOf(socketPath);
    if (!address)
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "der Pfad %1 ist zu lang für einen Socket"), socketPath));

    // Two starts at the same moment must not both take a left-over socket for their own.
    const std::string lockPath = socketPath + ".lock";
    FdGuard lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0)
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "die Sperre %1 lässt sich nicht setzen: %2"),
                              lockPath, ErrnoText()));

    FdGuard client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (client.get() < 0)
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "kein Socket: %1"), ErrnoText()));
    if (::connect(client.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        const auto peer = PeerCredentials(client.get());
        if (!peer || peer->uid != ::geteuid())
            return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "die Laufmarke %1 gehört einem anderen Benutzer"),
                                  socketPath));
        runningPid_ = peer->pid;
        clientFd_ = client.release();
        return RunMarkerStatus::anotherRuns;
    }
    if (errno == EAGAIN) {
        // A listener too busy to take us: a monitor runs. Its socket file tells whose it is.
        struct stat info {};
        if (::lstat(socketPath.c_str(), &info) != 0 || info.st_uid != ::geteuid())
            return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "die Laufmarke %1 gehört einem anderen Benutzer"),
                                  socketPath));
        return RunMarkerStatus::anotherRuns;
    }
    if (errno == ECONNREFUSED) {
        // Nobody listens: a crashed run left its socket. Only a socket is taken over.
        struct stat info {};
        if (::lstat(socketPath.c_str(), &info) == 0 && !S_ISSOCK(info.st_mode))
            return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "%1 ist kein Socket und steht im Weg"), socketPath));
        ::unlink(socketPath.c_str());
    } else if (errno != ENOENT) {
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "die Laufmarke %1 ist nicht erreichbar: %2"),
                              socketPath, ErrnoText()));
    }
    return Create(socketPath);
}

RunMarkerStatus RunMarker::Create(const std::string& socketPath)
{
    const auto address = AddressOf(socketPath);
    FdGuard listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0)
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "kein Socket: %1"), ErrnoText()));
    // The socket file is the user's alone, whatever the umask.
    const mode_t previousMask = ::umask(0077);
    const int bound = ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    const int bindError = errno;
    ::umask(previousMask);
    if (bound != 0) {
        errno = bindError;
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "die Laufmarke %1 lässt sich nicht anlegen: %2"),
                              socketPath, ErrnoText()));
    }
    struct stat info {};
    if (::listen(listener.get(), 8) != 0 || ::lstat(socketPath.c_str(), &info) != 0) {
        const std::string failure = ErrnoText();
        ::unlink(socketPath.c_str());
        return Unguarded(Said(UI_TEXT_NOOP("RunMarker", "die Laufmarke %1 lässt sich nicht anlegen: %2"),
                              socketPath, failure));
    }
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    socketPath_ = socketPath;
    listenFd_ = listener.release();
    return RunMarkerStatus::created;
}

bool RunMarker::SwitchToRunning()
{
    if (clientFd_ < 0)
        return false;
    const bool sent = ::send(clientFd_, kSwitchMessage, kSwitchMessageLength, MSG_NOSIGNAL | MSG_DONTWAIT) ==
                      static_cast<ssize_t>(kSwitchMessageLength);
    ::close(clientFd_);
    clientFd_ = -1;
    return sent;
}

int RunMarker::AcceptOwnPeer() const
{
    if (listenFd_ < 0)
        return -1;
    for (;;) {
        const int peer = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            return -1;
        const auto credentials = PeerCredentials(peer);
        if (credentials && credentials->uid == ::geteuid())
            return peer;
        ::close(peer);
    }
}

void RunMarker::Release()
{
    if (clientFd_ >= 0) {
        ::close(clientFd_);
        clientFd_ = -1;
    }
    if (listenFd_ < 0)
        return;
    // A later run may have taken the path over already; its socket is not ours to remove.
    struct stat info {};
    if (::lstat(socketPath_.c_str(), &info) == 0 && info.st_dev == socketDevice_ && info.st_ino == socketInode_)
        ::unlink(socketPath_.c_str());
    ::close(listenFd_);
    listenFd_ = -1;
    socketPath_.clear();
}

SwitchRequest ReadSwitchRequest(int peerFd)
{
    // The request is one short message and arrives whole; anything else ends the conversation.
    char buffer[kSwitchMessageLength + 1];
    const ssize_t got = ::recv(peerFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? SwitchRequest::pending
                                                                        : SwitchRequest::ended;
    if (static_cast<std::size_t>(got) == kSwitchMessageLength &&
        std::memcmp(buffer, kSwitchMessage, kSwitchMessageLength) == 0)
        return SwitchRequest::received;
    return SwitchRequest::ended;
}

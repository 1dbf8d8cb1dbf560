#include "platform/os/pipe_trust.h"

#include "platform/os/pipe_names.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A uid number as TARVIK_PIPE_OWNER gives it: digits only, and a uid the system can have. The
// uid_t would take a larger number modulo 2^32 (4294972008 is uid 4712), and (uid_t)-1 is no
// user but the "unchanged" of chown and setreuid.
std::optional<uid_t> UidNumber(std::string_view text)
{
    std::uintmax_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() ||
        number >= static_cast<std::uintmax_t>(static_cast<uid_t>(-1)))
        return std::nullopt;
    return static_cast<uid_t>(number);
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The uid that TARVIK_PIPE_OWNER names, if it names one.
std::optional<uid_t> NamedOwner()
{
    const char* name = std::getenv(kPipeOwnerVariable);
    if (!name || !*name)
        return std::nullopt;
    if (IsDigits(name))
        return UidNumber(name);
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(name, &entry, scratch.data(), scratch.size(), &found) == 0 && found)
        return found->pw_uid;
    return std::nullopt;
}

std::string Octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string UntrustedHint()
{
    std::string hint = std::string(" (trusted are this user, root and the user that ") + kPipeOwnerVariable + " names";
    if (const auto problem = PipeOwnerProblem())
        hint += "; " + *problem;
    return hint + ")";
}

}  // namespace

std::optional<std::string> PipeOwnerProblem()
{
    const char* name = std::getenv(kPipeOwnerVariable);
    if (!name || !IsDigits(name) || UidNumber(name))
        return std::nullopt;
    return std::string(kPipeOwnerVariable) + "=" + name + " is no user id (0 to " +
           std::to_string(static_cast<uid_t>(-1) - 1) + "), so it trusts nobody";
}

bool IsTrustedPipeOwner(uid_t uid)
{
    if (uid == ::geteuid() || uid == 0)
        return true;
    const auto named = NamedOwner();
    return named && *named == uid;
}

std::optional<std::string> PipeRootProblem(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;  // made by the server when it starts
    if (S_ISLNK(info.st_mode) && !IsTrustedPipeOwner(info.st_uid))
        return "the pipe root " + path + " is a link of uid " + std::to_string(info.st_uid) + UntrustedHint();
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return "the pipe root " + path + " is not a directory";
    if (!IsTrustedPipeOwner(info.st_uid))
        return "the pipe root " + path + " belongs to uid " + std::to_string(info.st_uid) + UntrustedHint();
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "the pipe root " + path + " can be written by others (mode " + Octal(info.st_mode) + ")";
    return std::nullopt;
}

std::optional<std::string> PipeRootProblemFor(std::string_view pipeName)
{
    if (!IsPipeRootName(pipeName))
        return std::nullopt;
    return PipeRootProblem(PipeRootDirectory());
}

std::optional<std::string> PeerProblem(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::string("the server's user cannot be told");
    if (IsTrustedPipeOwner(peer.uid))
        return std::nullopt;
    return "the server there runs as uid " + std::to_string(peer.uid) + UntrustedHint();
}

std::optional<std::string> PipeTrustProblem(std::string_view pipeName)
{
    if (auto root = PipeRootProblemFor(pipeName))
        return root;
    const auto path = PipeSocketPath(pipeName);
    if (!path)
        return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    std::optional<std::string> problem;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        problem = PeerProblem(fd);
    ::close(fd);
    return problem;
}

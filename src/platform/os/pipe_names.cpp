#include "platform/os/pipe_names.h"

#include "platform/os/ascii_text.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr std::string_view kPipePrefix = "\\PIPE\\";

bool HasPipePrefix(std::string_view name)
{
    if (name.size() < kPipePrefix.size())
        return false;
    for (std::size_t i = 0; i < kPipePrefix.size(); ++i) {
        const char c = name[i];
        const char want = kPipePrefix[i];
        if (want == '\\' ? (c != '\\' && c != '/') : AsciiUpper(c) != want)
            return false;
    }
    return true;
}

bool MakeDirectory(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    struct stat info {};
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string PipeRootDirectory()
{
    std::string root;
    if (const char* dir = std::getenv("TARVIK_PIPE_DIR"); dir && *dir)
        root = dir;
    else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        root = std::string(runtime) + "/pipe";
    else
        root = "/tmp/pipe-" + std::to_string(::getuid());
    // "/run/x/" is the directory "/run/x": it gets the root's mode like any other spelling.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

bool IsPipeRootName(std::string_view pipeName)
{
    return HasPipePrefix(pipeName);
}

std::optional<std::string> PipeSocketPath(std::string_view pipeName)
{
    std::string path;
    // The pipe prefix is tried first: "/PIPE/X" is the pipe X, not a socket at /PIPE/X.
    if (HasPipePrefix(pipeName)) {
        std::string rest(pipeName.substr(kPipePrefix.size()));
        if (rest.empty())
            return std::nullopt;
        for (char& c : rest)
            c = c == '\\' ? '/' : AsciiUpper(c);
        path = PipeRootDirectory() + "/" + rest;
    } else if (!pipeName.empty() && pipeName.front() == '/') {
        path = pipeName;
    } else {
        return std::nullopt;
    }
    if (path.find('\0') != std::string::npos || path.size() >= sizeof(sockaddr_un{}.sun_path))
        return std::nullopt;
    return path;
}

bool EnsureSocketDirectory(const std::string& socketPath)
{
    const std::string root = PipeRootDirectory();
    const auto slash = socketPath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string parent = socketPath.substr(0, slash);
    for (std::size_t pos = 1; pos <= parent.size(); ++pos) {
        if (pos != parent.size() && parent[pos] != '/')
            continue;
        const std::string step = parent.substr(0, pos);
        const bool isRoot = step == root;
        if (!MakeDirectory(step, isRoot ? 0700 : 0755))
            return false;
    }
    return true;
}

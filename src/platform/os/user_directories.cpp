#include "platform/os/user_directories.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string FileSystemPath(const std::string& path)
{
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted.empty() ? std::string(".") : converted;
}

// The path one directory up: "/a/b/" gives "/a", "a" gives ".", "/" stays "/".
std::string Above(const std::string& path)
{
    const std::string trimmed = WithoutTrailingSlashes(path);
    const std::size_t slash = trimmed.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : trimmed.substr(0, slash);
}

// True when a directory stands at path; false with errno set (ENOTDIR for anything else).
bool DirectoryStandsAt(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
        return true;
    errno = ENOTDIR;
    return false;
}

}  // namespace

std::string HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> scratch(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string ConfigHome()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return WithoutTrailingSlashes(config);
    const std::string home = WithoutTrailingSlashes(HomeDirectory());
    if (home.empty())
        return {};
    return (home == "/" ? std::string() : home) + "/.config";
}

bool MakePrivateDirectories(const std::string& path)
{
    const std::string target = WithoutTrailingSlashes(FileSystemPath(path));
    if (DirectoryStandsAt(target))
        return true;
    if (errno != ENOENT)
        return false;
    const std::string parent = Above(target);
    if (parent != target && !MakePrivateDirectories(parent))
        return false;
    // Someone else may have made it meanwhile; a directory is all that is asked for.
    if (::mkdir(target.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return DirectoryStandsAt(target);
}

bool IsUsersDirectory(const std::string& path)
{
    std::string at = WithoutTrailingSlashes(FileSystemPath(path));
    for (;;) {
        struct stat status {};
        if (::stat(at.c_str(), &status) == 0)
            return status.st_uid == ::geteuid() || ::faccessat(AT_FDCWD, at.c_str(), W_OK, AT_EACCESS) == 0;
        // A name that is missing, or stands below a file, is made (or refused) where the path
        // still exists.
        const std::string parent = Above(at);
        if ((errno != ENOENT && errno != ENOTDIR) || parent == at)
            return false;
        at = parent;
    }
}

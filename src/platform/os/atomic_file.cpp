#include "platform/os/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any profile; a larger file is something else, and reading it whole could exhaust
// the memory.
constexpr off_t kLargestReadableFile = 16 * 1024 * 1024;

std::string ParentDirectory(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Replacing a symbolic link's target keeps the link, so a profile linked elsewhere stays linked.
std::string ResolvedTarget(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

bool ReadOpenFile(int fd, std::string& contents)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (status.st_size > kLargestReadableFile) {
        errno = EFBIG;
        return false;
    }
    std::string data;
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        data.append(chunk, static_cast<std::size_t>(got));
    }
    contents = std::move(data);
    return true;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Closes and removes the temporary file of a failed write, keeping the errno of the failure.
bool Abandon(int fd, const std::string& temporaryPath)
{
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    ::unlink(temporaryPath.c_str());
    errno = failure;
    return false;
}

void SyncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool IsWriteProtected(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) == 0;
}

bool ReadWholeFile(const std::string& path, bool create, std::string& contents)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool read = ReadOpenFile(fd, contents);
            const int failure = errno;
            ::close(fd);
            errno = failure;
            return read;
        }
        if (errno != ENOENT)
            return false;
        if (!create) {
            contents.clear();
            return true;
        }
        if (IsWriteProtected(ParentDirectory(path))) {
            errno = EACCES;
            return false;
        }
        const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (created >= 0) {
            ::close(created);
            contents.clear();
            return true;
        }
        if (errno != EEXIST)  // else someone else created it meanwhile: read theirs
            return false;
    }
    return false;
}

bool ReplaceFileContents(const std::string& path, std::string_view contents)
{
    const std::string target = ResolvedTarget(path);
    const std::string directory = ParentDirectory(target);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if ((old.st_mode & 0222) == 0) {
            errno = EACCES;
            return false;
        }
        if (::access(target.c_str(), W_OK) != 0)
            return false;
    }
    if (IsWriteProtected(directory)) {
        errno = EACCES;
        return false;
    }

    std::string temporaryPath = directory + "/." + FileName(target) + ".XXXXXX";
    const int fd = ::mkstemp(temporaryPath.data());
    if (fd < 0)
        return false;
    if (exists) {
        ::fchmod(fd, old.st_mode & 07777);
        const bool otherOwner = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
        if (otherOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the new file stays with its writer.
        }
    }
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0)
        return Abandon(fd, temporaryPath);
    if (::close(fd) != 0)
        return Abandon(-1, temporaryPath);
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0)
        return Abandon(-1, temporaryPath);
    SyncDirectory(directory);
    return true;
}

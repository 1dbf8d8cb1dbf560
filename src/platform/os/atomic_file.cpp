#include "platform/os/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any profile; a larger file is something else, and reading it whole could exhaust
// the memory.
constexpr std::size_t kLargestReadableFile = 16 * 1024 * 1024;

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
// A link is followed only when it is the writer's own or the superuser's, as the kernel's
// protected-symlinks rule has it: in a directory that others can write, a link placed by another
// user would otherwise turn the save into a write over any file of the writer's. False (EACCES)
// for a link that is not to be followed, or a chain of links that does not end.
bool ResolveTarget(const std::string& path, std::string& target)
{
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = at;
            return true;
        }
        if (status.st_uid != ::geteuid() && status.st_uid != 0) {
            errno = EACCES;
            return false;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), link, sizeof link - 1);
        if (length < 0)
            return false;
        const std::string next(link, static_cast<std::size_t>(length));
        at = next.starts_with('/') ? next : ParentDirectory(at) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// A file that grows while it is read is held to the limit too.
bool ReadOpenFile(int fd, std::size_t limit, std::string& contents)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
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
        if (data.size() + static_cast<std::size_t>(got) > limit) {
            errno = EFBIG;
            return false;
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    contents = std::move(data);
    return true;
}

bool ReadFileDescriptor(int fd, std::size_t limit, std::string& contents)
{
    const bool read = ReadOpenFile(fd, limit, contents);
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return read;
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

// Whether name is a temporary file of target's pattern: ".<file name>." and the six characters
// that mkstemp puts in.
bool IsTemporaryOf(const std::string& name, const std::string& fileName)
{
    const std::string prefix = "." + fileName + ".";
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (std::size_t at = prefix.size(); at < name.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(name[at]);
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

// Removes what earlier writes of target left behind when they were killed part-way: our own
// temporary files that nobody holds locked, since a writer locks its file until it is renamed
// or removed. Only regular files of this user are touched, never followed through a link.
void RemoveAbandonedTemporaries(const std::string& directory, const std::string& fileName)
{
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryOf(name, fileName))
            continue;
        const std::string path = directory + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

// A new temporary file beside the target, locked for as long as it is open. A file that an
// abandoned-file sweep removed between its creation and the lock is given up for another.
int CreateLockedTemporary(const std::string& directory, const std::string& fileName, std::string& path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = directory + "/." + fileName + ".XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd < 0)
            return -1;
        struct stat status {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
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
        if (fd >= 0)
            return ReadFileDescriptor(fd, kLargestReadableFile, contents);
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

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    return fd >= 0 && ReadFileDescriptor(fd, limit, contents);
}

void LetWritesFailAtTheFileSizeLimit()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

bool ReplaceFileContents(const std::string& path, std::string_view contents)
{
    std::string target;
    if (!ResolveTarget(path, target))
        return false;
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

    RemoveAbandonedTemporaries(directory, FileName(target));
    std::string temporaryPath;
    const int fd = CreateLockedTemporary(directory, FileName(target), temporaryPath);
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

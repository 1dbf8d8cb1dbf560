#include "platform/os/atomic_file.h"

#include "platform/os/careful_file.h"

#include <cctype>
#include <cerrno>
#include <csignal>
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

// The configuration may lie in a directory that others can write (beside the program).
constexpr OutsideFileLimits kProfileLimits{kLargestReadableFile};

// What a temporary file's name holds after ".<file name>": a word of its own that nobody gives
// a file of theirs, then the six letters or digits that mkstemp puts in.
constexpr std::string_view kTemporaryMark = ".tarvik-tmp-";
constexpr std::size_t kTemporaryRandomLength = 6;

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& fileName)
{
    return "." + fileName + std::string(kTemporaryMark);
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

// Whether name is a temporary file of target's: ".<file name>.tarvik-tmp-" and the six
// characters that mkstemp puts in.
bool IsTemporaryOf(const std::string& name, const std::string& fileName)
{
    const std::string prefix = TemporaryPrefix(fileName);
    if (name.size() != prefix.size() + kTemporaryRandomLength || !name.starts_with(prefix))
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
        path = directory + "/" + TemporaryPrefix(fileName) + std::string(kTemporaryRandomLength, 'X');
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
        if (ReadOutsideFile(path, kProfileLimits, contents))
            return true;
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
        // A profile holds where the call log goes: for its owner alone, like every file the
        // program makes.
        const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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

void LetWritesFailAtTheFileSizeLimit()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

bool ReplaceFileContents(const std::string& path, std::string_view contents)
{
    std::string target;
    if (!FollowTrustedLinks(path, target))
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

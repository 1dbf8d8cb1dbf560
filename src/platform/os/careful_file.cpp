#include "platform/os/careful_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

namespace {

// More hops than any real chain of links has; the kernel's own limit.
constexpr int kMostLinkHops = 40;

enum class LinkRule { anyLink, trustedLinksOnly };

struct Walked {
    std::string target;                   // where the chain of links ends
    bool othersCanWriteOnTheWay = false;  // a directory named on the way is open to others
    bool missing = false;                 // nothing is there (ENOENT)
};

// Follows the symbolic links at path one hop at a time, so that each link, and the directory it
// lies in, can be looked at.
bool Walk(const std::string& path, LinkRule rule, Walked& walked)
{
    std::string at = path;
    walked = Walked{};
    for (int hops = 0; hops < kMostLinkHops; ++hops) {
        struct stat status {};
        const bool there = ::lstat(at.c_str(), &status) == 0;
        // Nothing there: its directory needs no look, and an open could only fail the same way.
        // A reader looks for its files in several places, most of them empty, again and again.
        if (!there && errno == ENOENT) {
            walked.missing = true;
            walked.target = at;
            return true;
        }
        walked.othersCanWriteOnTheWay = walked.othersCanWriteOnTheWay || OthersCanWriteDirectory(ParentDirectory(at));
        if (!there || !S_ISLNK(status.st_mode)) {
            walked.target = at;
            return true;
        }
        if (rule == LinkRule::trustedLinksOnly && !IsTrustedFileOwner(status.st_uid)) {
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

bool WriteOnce(int fd, std::string_view bytes)
{
    ssize_t written;
    do
        written = ::write(fd, bytes.data(), bytes.size());
    while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size()))
        return true;
    if (written >= 0)
        errno = ENOSPC;  // a short write: the rest did not fit
    return false;
}

}  // namespace

bool IsTrustedFileOwner(uid_t uid)
{
    return uid == ::geteuid() || uid == 0;
}

bool OthersCanWriteDirectory(const std::string& directory)
{
    struct stat status {};
    return ::stat(directory.c_str(), &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string ParentDirectory(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool FollowTrustedLinks(const std::string& path, std::string& target)
{
    Walked walked;
    if (!Walk(path, LinkRule::trustedLinksOnly, walked))
        return false;
    target = std::move(walked.target);
    return true;
}

OutsideFile::~OutsideFile() { Close(); }

void OutsideFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool OpenOutsideFile(const std::string& path, const OutsideFileLimits& limits, OutsideFile& file)
{
    file.Close();
    const bool streams = limits.streams == OutsideFileLimits::Streams::read;
    const bool checksOwner = limits.owner == OutsideFileLimits::Owner::trustedWhereOthersWrite;
    // Where the owner counts, the links are walked first to see which directories lead to the
    // file, and the file found is opened without following a link again: a link put in its place
    // meanwhile fails the open instead of leading elsewhere. A file of the user's own choice is
    // opened as named (a shell's <(...) is a link into /proc that a walk cannot follow).
    Walked walked;
    walked.target = path;
    if (checksOwner && !Walk(path, LinkRule::anyLink, walked))
        return false;
    if (walked.missing) {
        errno = ENOENT;
        return false;
    }
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
    if (!streams)
        flags |= O_NONBLOCK;
    if (checksOwner)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(walked.target.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    file.fd_ = fd;
    file.limits_ = limits;
    const auto refuse = [&file](int error) {
        file.Close();
        errno = error;
        return false;
    };
    if (::fstat(fd, &file.status_) != 0)
        return refuse(errno);
    const mode_t type = file.status_.st_mode & S_IFMT;
    if (type == S_IFDIR)
        return refuse(EISDIR);
    if (type != S_IFREG && !streams)
        return refuse(EINVAL);
    if (type == S_IFREG && limits.larger == OutsideFileLimits::Larger::refused &&
        static_cast<std::uintmax_t>(file.status_.st_size) > limits.largest)
        return refuse(EFBIG);
    if (checksOwner && walked.othersCanWriteOnTheWay && !IsTrustedFileOwner(file.status_.st_uid))
        return refuse(EACCES);
    return true;
}

bool OutsideFile::Read(std::string& bytes, off_t offset, std::size_t length) const
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    std::string data;
    if (S_ISREG(status_.st_mode)) {
        // Up to the size the file had when it was opened: what is appended meanwhile waits for
        // the next reading, and a file that grows without end cannot hold the reader.
        const off_t size = status_.st_size;
        const std::uintmax_t rest = offset >= size ? 0 : static_cast<std::uintmax_t>(size - offset);
        data.resize(static_cast<std::size_t>(std::min<std::uintmax_t>({rest, limits_.largest, length})));
        std::size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::pread(fd_, data.data() + got, data.size() - got, offset + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;  // cut short since it was opened
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
        bytes = std::move(data);
        return true;
    }
    // A stream: one byte more than the limit shows that it holds more.
    const std::size_t wanted = std::min(limits_.largest, length);
    const bool checksLimit = wanted == limits_.largest && wanted < SIZE_MAX;
    const std::size_t most = checksLimit ? wanted + 1 : wanted;
    char chunk[8192];
    while (data.size() < most) {
        const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, most - data.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    if (data.size() > wanted) {
        if (limits_.larger == OutsideFileLimits::Larger::refused) {
            errno = EFBIG;
            return false;
        }
        data.resize(wanted);
    }
    bytes = std::move(data);
    return true;
}

bool ReadOutsideFile(const std::string& path, const OutsideFileLimits& limits, std::string& contents)
{
    OutsideFile file;
    if (!OpenOutsideFile(path, limits, file))
        return false;
    return file.Read(contents);
}

bool AppendToFile(const std::string& path, std::string_view headerOfEmpty, std::string_view bytes)
{
    std::string target;
    if (!FollowTrustedLinks(path, target))
        return false;
    int fd;
    do
        fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                    0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat status {};
    std::string record;
    if (::fstat(fd, &status) == 0 && status.st_size == 0)
        record = headerOfEmpty;
    record += bytes;
    const bool written = WriteOnce(fd, record);
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return written;
}

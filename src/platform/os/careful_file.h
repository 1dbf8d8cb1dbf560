#pragma once
// The one careful way to files the program did not write itself in this run. Anyone may have put
// something else in their place: a named pipe that stops a reader until someone writes to it, a
// device or sparse file that never ends, a file or link of another user in a directory that
// others can write. Every reader of such files opens them here, and the call log's appends write
// here, so that the checks are made in one place (docs/decisions.md, "Outside input").
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What one reader takes. Every file is opened without waiting and must be a regular file.
struct OutsideFileLimits {
    // The largest file taken, in bytes.
    std::size_t largest = 0;
    // A larger regular file is refused (EFBIG), or read only as far as largest.
    enum class Larger { refused, cut } larger = Larger::refused;
    // Where others can write the directory the file is named in (or that a link on the way leads
    // into), only a file of the user's or root's is taken (EACCES); anyone's when it is the
    // user's own choice of file.
    enum class Owner { trustedWhereOthersWrite, anyone } owner = Owner::trustedWhereOthersWrite;
    // Whether a pipe or device is read, as a stream of at most largest bytes (EFBIG beyond it),
    // waited for as the user who named it expects; otherwise it is refused (EINVAL).
    enum class Streams { refused, read } streams = Streams::refused;
};

// A file opened through the checks, closed with the object.
class OutsideFile {
public:
    OutsideFile() = default;
    ~OutsideFile();
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    // What fstat said of the file when it was opened.
    const struct stat& Status() const { return status_; }

    // What the file holds from offset on (a stream: from where it stands), at most length bytes:
    // a regular file up to the size it had when it was opened and no further than the limit.
    // False with errno set.
    [[nodiscard]] bool Read(std::string& bytes, off_t offset = 0, std::size_t length = SIZE_MAX) const;

private:
    friend bool OpenOutsideFile(const std::string& path, const OutsideFileLimits& limits, OutsideFile& file);
    void Close();

    int fd_ = -1;
    struct stat status_ {};
    OutsideFileLimits limits_;
};

// Opens path for reading by the limits. False with errno set: ENOENT when there is nothing
// there, EINVAL (EISDIR) for what is not a regular file, EFBIG for one that is too large,
// EACCES for an untrusted owner, or what open said.
[[nodiscard]] bool OpenOutsideFile(const std::string& path, const OutsideFileLimits& limits, OutsideFile& file);

// The whole file (see OutsideFile::Read). False with errno set, contents untouched.
[[nodiscard]] bool ReadOutsideFile(const std::string& path, const OutsideFileLimits& limits, std::string& contents);

// Whether uid may own what the program takes from a place that others can write: the user's
// own uid or root's.
bool IsTrustedFileOwner(uid_t uid);

// Whether users other than the owner may create, replace or remove files in directory: its group
// or others may write it (the sticky bit notwithstanding). False when it cannot be looked at.
bool OthersCanWriteDirectory(const std::string& directory);

// The directory part of path: "." for a bare name, "/" for a name in the root.
std::string ParentDirectory(const std::string& path);

// The link rule of every write: a symbolic link at path is followed only when it is the user's
// own or root's, hop by hop, as the kernel's protected-symlinks rule has it; in a directory that
// others can write, a link placed by another user would otherwise turn the write into one over
// any file of the user's. Gives the path the chain ends at. False with EACCES for a link not to
// be followed, ELOOP for a chain that does not end.
[[nodiscard]] bool FollowTrustedLinks(const std::string& path, std::string& target);

// Appends bytes to the file at path in one write() on a descriptor opened with O_APPEND, so
// that a record is never torn apart by another writer; an empty file gets headerOfEmpty first,
// in the same write. Links are followed by the link rule; a new file is made with mode 0600;
// opening never waits (a named pipe without a reader in the file's place fails the
// append). False with errno set when not all of it was written.
[[nodiscard]] bool AppendToFile(const std::string& path, std::string_view headerOfEmpty, std::string_view bytes);

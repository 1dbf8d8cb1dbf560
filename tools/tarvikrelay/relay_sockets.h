#pragma once
// The stream end of the relay: the Unix stream socket that ssh forwards to on the server's
// machine, and the one ssh binds on the watching machine. Only this user's processes may use
// either: the socket is 0600 in a directory nobody else can write, and the peer's credentials
// are checked on every connection.
#include <sys/types.h>

#include <optional>
#include <string>

// Why the directory that holds a stream socket must not be used (not a directory, another
// user's, writable by others); nothing when it is sound. A missing directory is made with mode
// 0700 (its parent must exist); nothing is said then either.
std::optional<std::string> PrepareSocketDirectory(const std::string& socketPath);

// A listening stream socket at path, non-blocking; removes itself at the end unless another
// program has put its own socket there since.
class StreamListener {
public:
    StreamListener() = default;
    ~StreamListener();
    StreamListener(const StreamListener&) = delete;
    StreamListener& operator=(const StreamListener&) = delete;

    // False with the reason: the directory is refused, a live listener holds the path, something
    // other than a socket is there, or the system refuses. A socket nobody answers on is taken over.
    bool Listen(const std::string& path, std::string& error);
    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    // One waiting connection as a non-blocking descriptor, or -1 when none waits; a peer of
    // another user is turned away, and its uid is put in refusedUid.
    int Accept(std::optional<uid_t>& refusedUid);

private:
    int fd_ = -1;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// A non-blocking connection to the stream socket at path, or -1 with the reason: nothing listens,
// the directory is refused, or the listener runs as an untrusted user.
int ConnectToStream(const std::string& path, std::string& error);

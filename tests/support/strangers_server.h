#pragma once
// A listening socket bound and served by a process of another user (uid kStranger), for the
// tests of who may serve a pipe. Needs the superuser; Listening() is false otherwise.
#include <sys/socket.h>
#include <sys/types.h>

#include <string>

inline constexpr uid_t kStranger = 54321;

class StrangersServer {
public:
    // type: SOCK_SEQPACKET as a command pipe, SOCK_STREAM as ssh's forwarded socket.
    explicit StrangersServer(const std::string& path, int type = SOCK_SEQPACKET);
    ~StrangersServer();
    StrangersServer(const StrangersServer&) = delete;
    StrangersServer& operator=(const StrangersServer&) = delete;
    bool Listening() const { return listening_; }

private:
    pid_t pid_ = -1;
    bool listening_ = false;
};

#pragma once
// The baseline of the pipe benchmarks: a plain SEQPACKET connection to the server, one send and
// one receive per round trip, none of the client's own work.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

// A plain connection to the server at socketPath.
class BareConnection {
public:
    explicit BareConnection(const std::string& socketPath)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
        fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to " + socketPath);
    }
    ~BareConnection() { ::close(fd_); }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    bool RoundTrip(std::string_view request)
    {
        char reply[256];
        return ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) >= 0 && ::recv(fd_, reply, sizeof reply, 0) >= 0;
    }

private:
    int fd_ = -1;
};


#include "support/raw_pipe_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

RawPipeClient::~RawPipeClient()
{
    Close();
}

bool RawPipeClient::Connect(const std::string& socketPath)
{
    Close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Close();
    return Connected();
}

void RawPipeClient::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::optional<std::string> RawPipeClient::Transact(std::string_view request, int timeoutMs)
{
    if (!Send(request))
        return std::nullopt;
    return Receive(timeoutMs);
}

bool RawPipeClient::Send(std::string_view request)
{
    return fd_ >= 0 && ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) >= 0;
}

std::optional<std::string> RawPipeClient::Receive(int timeoutMs)
{
    pollfd ready{fd_, POLLIN, 0};
    if (fd_ < 0 || ::poll(&ready, 1, timeoutMs) <= 0)
        return std::nullopt;
    const ssize_t got = ::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (got < 0 || (got == 0 && HungUp()))
        return std::nullopt;
    return std::string(buffer_.data(), static_cast<std::size_t>(got));
}

bool RawPipeClient::HungUp()
{
    pollfd state{fd_, POLLRDHUP, 0};
    return fd_ < 0 || (::poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP)));
}

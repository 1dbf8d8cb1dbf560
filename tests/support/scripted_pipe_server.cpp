#include "support/scripted_pipe_server.h"

#include "platform/os/pipe_names.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

ScriptedPipeServer::ScriptedPipeServer(std::string pipeName, bool logRequests)
    : ScriptedPipeServer(std::move(pipeName), Responder{}, logRequests)
{
}

ScriptedPipeServer::ScriptedPipeServer(std::string pipeName, Responder responder, bool logRequests)
    : pipeName_(std::move(pipeName)), logRequests_(logRequests), responder_(std::move(responder))
{
    const auto path = PipeSocketPath(pipeName_);
    if (!path || !EnsureSocketDirectory(*path))
        throw std::runtime_error("no socket path for " + pipeName_);
    socketPath_ = *path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath_.data(), socketPath_.size());
    ::unlink(socketPath_.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot listen at " + socketPath_);
    thread_ = std::thread([this] { Run(); });
}

ScriptedPipeServer::~ScriptedPipeServer()
{
    Stop();
    for (const int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

void ScriptedPipeServer::Push(Reply reply)
{
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(reply));
}

void ScriptedPipeServer::SetDefaultReply(std::string bytes)
{
    std::lock_guard lock(mutex_);
    defaultReply_ = std::move(bytes);
}

void ScriptedPipeServer::Push(std::initializer_list<Reply> replies)
{
    for (const auto& reply : replies)
        Push(reply);
}

void ScriptedPipeServer::Stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    stopped_.notify_all();
    const char byte = 0;
    [[maybe_unused]] const auto ignored = ::write(wake_[1], &byte, 1);
    if (thread_.joinable())
        thread_.join();
}

std::vector<std::string> ScriptedPipeServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t ScriptedPipeServer::Connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

bool ScriptedPipeServer::SleepUnlessStopped(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

bool ScriptedPipeServer::Answer(int fd, const std::string& request)
{
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        if (logRequests_)
            requests_.push_back(request);
        if (!responder_) {
            reply = Text(defaultReply_);
            if (!script_.empty()) {
                reply = std::move(script_.front());
                script_.pop_front();
            }
        }
    }
    if (responder_)
        reply = responder_(request);
    if (reply.delay.count() > 0 && !SleepUnlessStopped(reply.delay))
        return false;
    if (reply.bytes)
        ::send(fd, reply.bytes->data(), reply.bytes->size(), MSG_NOSIGNAL);
    return !reply.hangUp;
}

std::optional<short> ScriptedPipeServer::WaitUnlessStopped(int fd) const
{
    pollfd waits[] = {{wake_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0) {
        // interrupted: wait again
    }
    if (waits[0].revents)
        return std::nullopt;
    return waits[1].revents;
}

void ScriptedPipeServer::Serve(int fd)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const auto events = WaitUnlessStopped(fd);
        if (!events)
            break;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 || (n == 0 && (*events & (POLLHUP | POLLERR))))
            break;
        if (!Answer(fd, std::string(buffer.data(), static_cast<std::size_t>(n))))
            break;
    }
    ::close(fd);
}

void ScriptedPipeServer::Run()
{
    std::vector<std::thread> connections;
    while (WaitUnlessStopped(listener_)) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            std::lock_guard lock(mutex_);
            ++connections_;
        }
        connections.emplace_back([this, client] { Serve(client); });
    }
    ::close(listener_);
    ::unlink(socketPath_.c_str());
    for (auto& connection : connections)
        connection.join();
}

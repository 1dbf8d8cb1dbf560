#pragma once
// A server on a real SEQPACKET pipe socket whose answers a test writes: users, the two channel
// lines and the replies to dial and autodial requests, all changeable while it runs. It answers
// on its own thread, so the monitor's synchronous requests meet a live peer.
#include "platform/pipe_names.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace monitor_test {

struct ChannelLine {
    std::string user = "-";
    char state = 'R';
    std::uint32_t txBytes = 0, txPackets = 0, rxBytes = 0, rxPackets = 0;
    std::int32_t seconds = 0;
    std::uint32_t costs = 0;
    std::uint32_t capi = 0;
};

class ScriptedServer {
public:
    explicit ScriptedServer(std::string pipeName = "\\PIPE\\TARVIK.CMD") : pipeName_(std::move(pipeName)) {}
    ~ScriptedServer() { Stop(); }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool Start()
    {
        const auto path = PipeSocketPath(pipeName_);
        if (!path || !EnsureSocketDirectory(*path))
            return false;
        path_ = *path;
        ::unlink(path_.c_str());
        listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 || ::pipe(wake_) != 0)
            return false;
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    // Ends the server: open connections are closed and the socket file goes away.
    void Stop()
    {
        if (!thread_.joinable())
            return;
        stopping_ = true;
        [[maybe_unused]] auto written = ::write(wake_[1], "x", 1);
        thread_.join();
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
        ::unlink(path_.c_str());
        listener_ = -1;
    }

    void SetUsers(std::vector<std::string> names)
    {
        std::lock_guard lock(mutex_);
        users_ = std::move(names);
    }
    void SetChannel(int channel, const ChannelLine& line)
    {
        std::lock_guard lock(mutex_);
        channels_[static_cast<std::size_t>(channel)] = line;
    }
    void SetCommandReply(std::string reply)
    {
        std::lock_guard lock(mutex_);
        commandReply_ = std::move(reply);
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Requests other than the poll's channel queries, in order.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> commands;
        for (const std::string& request : Requests()) {
            if (request.rfind("CHANNELSTATUS", 0) != 0)
                commands.push_back(request);
        }
        return commands;
    }
    void ClearRequests()
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    std::string Answer(const std::string& request)
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (request == "FIRSTUSER")
            nextUser_ = 0;
        if (request == "FIRSTUSER" || request == "NEXTUSER") {
            if (nextUser_ >= users_.size())
                return "";
            const std::string& name = users_[nextUser_++];
            return "USER " + name + " 0301" + std::to_string(nextUser_) + " X.75";
        }
        if (request.rfind("CHANNELSTATUS ", 0) == 0) {
            const int channel = request.back() == '1' ? 1 : 0;
            const ChannelLine& c = channels_[static_cast<std::size_t>(channel)];
            char reply[256];
            std::snprintf(reply, sizeof reply, "CHANNEL %d %s %c %u %u %u %u %d %u CAPI %X", channel, c.user.c_str(),
                          c.state, c.txBytes, c.txPackets, c.rxBytes, c.rxPackets, c.seconds, c.costs, c.capi);
            return reply;
        }
        return commandReply_;
    }

    void Run()
    {
        std::vector<int> clients;
        while (!stopping_) {
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (int client : clients)
                fds.push_back({client, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 1000) <= 0)
                continue;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0)
                    clients.push_back(client);
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents)
                    continue;
                char buffer[512];
                const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    ::close(fds[i].fd);
                    std::erase(clients, fds[i].fd);
                    continue;
                }
                const std::string reply = Answer(std::string(buffer, static_cast<std::size_t>(got)));
                ::send(fds[i].fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
        for (int client : clients)
            ::close(client);
    }

    std::string pipeName_;
    std::string path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> users_;
    std::size_t nextUser_ = 0;
    std::array<ChannelLine, 2> channels_;
    std::string commandReply_ = "OK";
    std::vector<std::string> requests_;
};

}  // namespace monitor_test

#pragma once
// A server on a real SEQPACKET pipe socket whose answers a test writes: users, the two channel
// lines and the replies to dial and autodial requests, all changeable while it runs. It answers
// on threads of its own, so the monitor's synchronous requests meet a live peer.
#include "support/scripted_pipe_server.h"
#include "support/test_pipe_name.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
    explicit ScriptedServer(std::string pipeName = kTestPipeName) : pipeName_(std::move(pipeName)) {}
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    bool Start()
    {
        socket_.reset();
        try {
            socket_.emplace(
                pipeName_, [this](std::string_view request) { return ScriptedPipeServer::Text(Answer(request)); },
                false);
        } catch (const std::runtime_error&) {
            return false;
        }
        return true;
    }

    // Ends the server: open connections are closed and the socket file goes away.
    void Stop() { socket_.reset(); }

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
    std::string Answer(std::string_view request)
    {
        std::lock_guard lock(mutex_);
        requests_.emplace_back(request);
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

    std::string pipeName_;
    std::mutex mutex_;
    std::vector<std::string> users_;
    std::size_t nextUser_ = 0;
    std::array<ChannelLine, 2> channels_;
    std::string commandReply_ = "OK";
    std::vector<std::string> requests_;
    // Last, so that it stops answering before the state it answers from goes away.
    std::optional<ScriptedPipeServer> socket_;
};

}  // namespace monitor_test

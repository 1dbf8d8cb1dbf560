#pragma once
// The one-second poll: both channels' samples from the server, taken in together, then the rows,
// LEDs and meters they change, the call log and the traffic history they feed, and the pipe LED.
// When the pipe was opened or closed since the last poll, the server's user list is read again
// before the poll ends.
#include "calllog/call_log_writer.h"
#include "calllog/traffic_history.h"
#include "config/program_state.h"
#include "monitor/connection_list.h"
#include "monitor/lamp_panel.h"
#include "pipe/pipe_request_queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Equal for the poll: every field but the time the sample was taken.
bool SameSample(const ChannelStatus& a, const ChannelStatus& b);

// What the poll tells the window beyond the lamps and the list.
class PollDisplay {
public:
    virtual ~PollDisplay() = default;
    // A poll added its points to the traffic history.
    virtual void TrafficHistoryChanged() {}
};

class ChannelPoll {
public:
    struct Parts {
        LampPanel& lamps;
        ConnectionList& list;
        CallLogWriter& callLog;
        TrafficHistory& traffic;
    };
    // state.channelSamples are the live samples: each answer replaces its channel's.
    ChannelPoll(ProgramState& state, PipeRequestQueue& requests, Parts parts, PollDisplay& display);

    // The first poll takes the pipe as it finds it; the ones after compare with the poll before.
    void Start() { firstPoll_ = true; }
    // The poll timer (100). A tick that comes while the previous one still waits is skipped.
    void Poll();
    bool Pending() const { return pending_; }
    // Runs once at the end of every poll, after the LEDs and any rebuild the poll caused.
    void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void QueryChannel(int channel, std::shared_ptr<const ChannelSamples> previous, bool firstSampled = false);
    void TakeInSample(int channel, const ChannelStatus& previous, bool sampled);
    void ChannelSampled(int channel, const ChannelStatus& previous);
    void FollowConnection(int channel, bool sampled);
    void Answered();
    void DescribePipeLamp(bool answers);
    void Finished();

    ProgramState& state_;
    PipeRequestQueue& requests_;
    Parts parts_;
    PollDisplay& display_;
    bool firstPoll_ = false;
    bool pending_ = false;
    std::uint64_t pipeSeen_ = 0;  // the pipe's opening at the end of the last poll
    // While the server does not answer: the calendar seconds of its last answer, if it gave one.
    bool silent_ = false;
    std::optional<std::int64_t> lastAnswer_;
    std::function<void()> observer_;
};

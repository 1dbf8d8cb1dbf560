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

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Equal for the poll: every field but the time the sample was taken.
bool SameSample(const ChannelStatus& a, const ChannelStatus& b);

// What the poll tells the window beyond the lamps and the list.
class PollDisplay {
public:
    virtual ~PollDisplay() = default;
    // A poll added its points to the traffic history.
    virtual void TrafficHistoryChanged() {}
    // A poll has ended: its answers are taken in, the LEDs set, any rebuild done.
    virtual void PollFinished() {}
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
    // The lamps' words are told afresh from then on.
    void Start()
    {
        firstPoll_ = true;
        toldAnswering_ = false;
        lampWordsOf_ = {};
    }
    // The poll timer (100). A tick that comes while the previous one still waits is skipped.
    void Poll();
    bool Pending() const { return pending_; }
    // Runs once at the end of every poll, after the LEDs and any rebuild the poll caused.
    void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    void QueryChannel(int channel, bool firstSampled = false);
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
    bool toldAnswering_ = false;  // the pipe LED's words say that the server answers
    std::function<void()> observer_;
    // The samples from before the tick; one poll runs at a time.
    ChannelSamples previous_{};
    // What each channel LED's words were made of last: they change only with the state or user.
    struct LampWordsOf {
        char state = 0;
        std::string userName;
    };
    std::array<std::optional<LampWordsOf>, kChannelCount> lampWordsOf_;
};

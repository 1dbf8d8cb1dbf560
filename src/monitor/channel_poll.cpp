#include "monitor/channel_poll.h"

#include "monitor/state_words.h"
#include "pipe/monitor_protocol.h"

#include <chrono>

bool SameSample(const ChannelStatus& a, const ChannelStatus& b)
{
    return a.state == b.state && a.userName == b.userName && a.channel == b.channel && a.rxBytes == b.rxBytes &&
           a.txBytes == b.txBytes && a.rxPackets == b.rxPackets && a.txPackets == b.txPackets &&
           a.seconds == b.seconds && a.bytesPerSecond == b.bytesPerSecond && a.costs == b.costs &&
           a.capiStatus == b.capiStatus;
}

ChannelPoll::ChannelPoll(ProgramState& state, PipeRequestQueue& requests, Parts parts, PollDisplay& display)
    : state_(state), requests_(requests), parts_(parts), display_(display)
{
}

void ChannelPoll::Poll()
{
    if (pending_)
        return;
    pending_ = true;
    parts_.lamps.TellBlinkWork();  // whether raising by hand is needed may have changed with the desktop
    previous_ = state_.channelSamples;
    QueryChannel(0);
}

// The previous samples are the ones from before the tick: each answer replaces its live sample.
// What channel 0's answer changes is taken in once channel 1 has answered too, in the same order
// as before, so that the window repaints a poll's rows, LEDs and meters once, not once for each
// answer (every repaint wakes the program again when the X server reports it done).
void ChannelPoll::QueryChannel(int channel, bool firstSampled)
{
    const auto index = static_cast<std::size_t>(channel);
    AskChannelStatus(requests_, state_.clock, channel, state_.channelSamples[index],
                     [this, channel, index, firstSampled](os2::Result result, const ChannelStatus& sample) {
                         // A failed query leaves the sample as it was.
                         const bool sampled = result == os2::NO_ERROR;
                         if (sampled)
                             state_.channelSamples[index] = sample;
                         if (channel == 0) {
                             QueryChannel(1, sampled);
                             return;
                         }
                         TakeInSample(0, previous_[0], firstSampled);
                         TakeInSample(1, previous_[1], sampled);
                         Answered();
                     });
}

// A failed query changes nothing for its channel.
void ChannelPoll::TakeInSample(int channel, const ChannelStatus& previous, bool sampled)
{
    if (sampled)
        ChannelSampled(channel, previous);
    FollowConnection(channel, sampled);
}

void ChannelPoll::ChannelSampled(int channel, const ChannelStatus& previous)
{
    const ChannelStatus& live = state_.channelSamples[static_cast<std::size_t>(channel)];
    if (SameSample(live, previous))
        return;
    parts_.list.UpdateRow(channel);
    // A state without a picture leaves the LED as it was.
    if (const auto bitmap = LedBitmapForState(live.state))
        parts_.lamps.Set(ChannelLed(channel), *bitmap, *bitmap == kLedGreen);
    std::optional<LampWordsOf>& wordsOf = lampWordsOf_[static_cast<std::size_t>(channel)];
    if (!wordsOf || wordsOf->state != live.state || wordsOf->userName != live.userName) {
        wordsOf = LampWordsOf{live.state, live.userName};
        if (auto words = ChannelLampText(live.state, live.userName))
            parts_.lamps.Describe(ChannelLed(channel), std::move(*words));
    }
    parts_.lamps.ShowLoad(channel, live.bytesPerSecond);
}

// The call log and the traffic history see every sample the poll takes.
void ChannelPoll::FollowConnection(int channel, bool sampled)
{
    ChannelTraffic& traffic = parts_.traffic.channels[static_cast<std::size_t>(channel)];
    if (!sampled) {
        parts_.callLog.QueryFailed(channel);
        traffic.Failed(state_.clock());
        return;
    }
    const ChannelStatus& live = state_.channelSamples[static_cast<std::size_t>(channel)];
    traffic.Sampled(live);
    parts_.callLog.Sampled(channel, live);
    // Number and protocol are the user list's: taken from the row while the connection runs, so
    // that a row gone by the end (a rebuild) leaves them known.
    LoggedConnection* running = parts_.callLog.Running(channel);
    if (running && running->number.empty() && running->protocol.empty()) {
        if (const ConnectionRecord* row = parts_.list.FirstRowOf(running->name)) {
            running->number = row->number;
            running->protocol = row->protocol;
        }
    }
}

// The pipe LED shows whether the pipe is open. Any change of it since the last poll (opened,
// closed, or closed and opened again) may mean another server, or one that knows other users:
// the list is read again, as part of this tick, so the next one waits until it is read.
void ChannelPoll::Answered()
{
    display_.TrafficHistoryChanged();
    if (requests_.Pipe().IsOpen())
        parts_.lamps.Set(kPipeLed, kLedGreen, false);
    else
        parts_.lamps.Set(kPipeLed, kLedRed, true);
    DescribePipeLamp(requests_.Pipe().IsOpen());

    if (firstPoll_) {
        firstPoll_ = false;
        pipeSeen_ = requests_.Pipe().Opening();
    }
    if (pipeSeen_ == requests_.Pipe().Opening()) {
        Finished();
        return;
    }
    parts_.list.Rebuild([this] {
        pipeSeen_ = requests_.Pipe().Opening();
        Finished();
    });
}

// The time of the last answer is taken once, when the silence begins: worked out again at every
// poll, the steady and the calendar clock would let it wander by a second, and each change is
// announced.
void ChannelPoll::DescribePipeLamp(bool answers)
{
    if (answers) {
        silent_ = false;
        if (!toldAnswering_)
            parts_.lamps.Describe(kPipeLed, PipeLampText(true, std::nullopt, state_.clock()));
        toldAnswering_ = true;
        return;
    }
    toldAnswering_ = false;
    const std::int64_t now = state_.clock();
    if (!silent_) {
        silent_ = true;
        lastAnswer_.reset();
        if (const auto age = requests_.Health().LastGoodReplyAge(PipeHealth::Clock::now()))
            lastAnswer_ = now - std::chrono::duration_cast<std::chrono::seconds>(*age).count();
    }
    parts_.lamps.Describe(kPipeLed, PipeLampText(false, lastAnswer_, now));
}

void ChannelPoll::Finished()
{
    pending_ = false;
    display_.PollFinished();
    if (observer_)
        observer_();
}

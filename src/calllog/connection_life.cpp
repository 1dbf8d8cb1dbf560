#include "calllog/connection_life.h"

namespace {

bool Up(const ChannelStatus& sample)
{
    return (sample.state == 'Y' || sample.state == 'G') && !sample.userName.empty();
}

// The same user again, but with a fresh count or dialling after being up: a hang-up and a new
// call fell between two polls.
bool NewCallOfSameUser(const ChannelStatus& last, const ChannelStatus& sample)
{
    return sample.seconds < last.seconds || (last.state == 'G' && sample.state == 'Y');
}

}  // namespace

ConnectionLife::Open ConnectionLife::Begin(const ChannelStatus& sample)
{
    Open open;
    open.last = sample;
    // A call found already running (the monitor started during it) began its seconds earlier.
    open.record.start = static_cast<std::int64_t>(sample.sampleTime) - (sample.seconds > 0 ? sample.seconds : 0);
    open.record.name = sample.userName;
    return open;
}

LoggedConnection ConnectionLife::Finish(Open& open, const ChannelStatus& values, std::int64_t end)
{
    LoggedConnection record = std::move(open.record);
    record.end = end;
    record.bChannel = static_cast<std::int64_t>(values.channel) + 1;
    record.seconds = values.seconds;
    record.rxBytes = values.rxBytes;
    record.txBytes = values.txBytes;
    record.costs = values.costs;
    record.capiStatus = values.capiStatus;
    return record;
}

std::optional<LoggedConnection> ConnectionLife::Sampled(int channel, const ChannelStatus& sample)
{
    auto& open = open_[static_cast<std::size_t>(channel)];
    std::optional<LoggedConnection> ended;
    if (open) {
        if (sample.userName == open->record.name) {
            if (sample.state == 'R') {
                // The sample that shows the end carries the final counters and the end's CAPI status.
                ended = Finish(*open, sample, sample.sampleTime);
                open.reset();
                return ended;
            }
            if (!Up(sample) || !NewCallOfSameUser(open->last, sample)) {
                open->last = sample;  // goes on (a state letter without meaning changes nothing else)
                return std::nullopt;
            }
        }
        ended = Finish(*open, open->last, sample.sampleTime);
        open.reset();
    }
    if (Up(sample))
        open = Begin(sample);
    return ended;
}

void ConnectionLife::QueryFailed(int channel)
{
    if (auto& open = open_[static_cast<std::size_t>(channel)])
        open->record.serverLost = true;
}

std::vector<LoggedConnection> ConnectionLife::MonitorEnds(std::int64_t now)
{
    std::vector<LoggedConnection> ended;
    for (auto& open : open_) {
        if (!open)
            continue;
        ended.push_back(Finish(*open, open->last, now));
        ended.back().monitorEnded = true;
        open.reset();
    }
    return ended;
}

LoggedConnection* ConnectionLife::Running(int channel)
{
    auto& open = open_[static_cast<std::size_t>(channel)];
    return open ? &open->record : nullptr;
}

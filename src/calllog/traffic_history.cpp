#include "calllog/traffic_history.h"

#include <algorithm>

namespace {

bool SameConnection(const ChannelStatus& a, const ChannelStatus& b)
{
    return a.state == 'G' && b.state == 'G' && a.userName == b.userName && b.seconds >= a.seconds &&
           b.rxBytes >= a.rxBytes && b.txBytes >= a.txBytes;
}

std::uint32_t Rate(std::uint32_t before, std::uint32_t after, std::int32_t seconds)
{
    return static_cast<std::uint32_t>((after - before) / static_cast<std::uint32_t>(seconds));
}

}  // namespace

void ChannelTraffic::Sampled(const ChannelStatus& sample)
{
    TrafficPoint point;
    point.time = sample.sampleTime;
    point.known = true;
    // The server's own count of seconds says how long the counters ran between the samples; the
    // sample times could be a poll late.
    if (previous_ && SameConnection(*previous_, sample)) {
        const std::int32_t seconds = sample.seconds - previous_->seconds;
        if (seconds > 0) {
            point.rxRate = Rate(previous_->rxBytes, sample.rxBytes, seconds);
            point.txRate = Rate(previous_->txBytes, sample.txBytes, seconds);
        } else if (added_ > 0 && Newest().known) {
            // The server's second has not turned yet: the rate stays what it was.
            point.rxRate = Newest().rxRate;
            point.txRate = Newest().txRate;
        }
    }
    previous_ = sample;
    Add(point);
}

void ChannelTraffic::Failed(std::int32_t now)
{
    TrafficPoint point;
    point.time = now;
    previous_.reset();
    Add(point);
}

void ChannelTraffic::Add(const TrafficPoint& point)
{
    points_[added_ % kTrafficHistoryPoints] = point;
    ++added_;
}

std::uint32_t ChannelTraffic::Peak() const
{
    std::uint32_t peak = 0;
    for (std::size_t i = 0; i < Size(); ++i)
        peak = std::max({peak, At(i).rxRate, At(i).txRate});
    return peak;
}

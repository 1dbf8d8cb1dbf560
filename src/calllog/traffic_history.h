#pragma once
// The last quarter of an hour of each B channel's receive and send rate, one point a poll, in a
// ring of fixed size: nothing grows however long the monitor runs. Rates come from the counters
// of consecutive samples of one connection, so that receiving and sending are told apart; a
// failed query leaves a gap.
#include "pipe/server_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr std::size_t kTrafficHistoryPoints = 900;  // 15 minutes of one-second polls
inline constexpr std::uint32_t kBChannelCapacity = 8000;

struct TrafficPoint {
    std::int32_t time = 0;  // calendar seconds
    bool known = false;     // false: the query failed
    std::uint32_t rxRate = 0;  // bytes per second
    std::uint32_t txRate = 0;
};

class ChannelTraffic {
public:
    void Sampled(const ChannelStatus& sample);
    void Failed(std::int32_t now);

    std::size_t Size() const { return static_cast<std::size_t>(std::min<std::uint64_t>(added_, kTrafficHistoryPoints)); }
    // Oldest first.
    const TrafficPoint& At(std::size_t i) const { return points_[(added_ - Size() + i) % kTrafficHistoryPoints]; }
    const TrafficPoint& Newest() const { return At(Size() - 1); }
    // Counts every point ever added: a view compares it to tell what is new.
    std::uint64_t Added() const { return added_; }
    // The highest rate among the points kept.
    std::uint32_t Peak() const;

private:
    void Add(const TrafficPoint& point);

    // Point n of all ever added lies at n modulo the ring's size.
    std::array<TrafficPoint, kTrafficHistoryPoints> points_{};
    std::uint64_t added_ = 0;
    std::optional<ChannelStatus> previous_;
};

struct TrafficHistory {
    std::array<ChannelTraffic, kChannelCount> channels;
};

#pragma once
// The last quarter of an hour of each B channel's receive and send rate, one point a poll, in a
// ring of fixed size: nothing grows however long the monitor runs. Rates come from the counters
// of consecutive samples of one connection, so that receiving and sending are told apart; a
// failed query leaves a gap.
#include "pipe/server_records.h"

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

    std::size_t Size() const { return size_; }
    // Oldest first.
    const TrafficPoint& At(std::size_t i) const { return points_[(head_ + i) % kTrafficHistoryPoints]; }
    const TrafficPoint& Newest() const { return At(size_ - 1); }
    // Counts every point ever added: a view compares it to tell what is new.
    std::uint64_t Added() const { return added_; }
    // The highest rate among the points kept.
    std::uint32_t Peak() const;

private:
    void Add(const TrafficPoint& point);

    std::array<TrafficPoint, kTrafficHistoryPoints> points_{};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::uint64_t added_ = 0;
    std::optional<ChannelStatus> previous_;
};

struct TrafficHistory {
    std::array<ChannelTraffic, 2> channels;
};

#pragma once
// The records that carry the server's answers: a channel sample and a user of the server. The
// program-wide state keeps them, the protocol fills them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The B channels of the server's line; the server numbers them from 0 in its requests.
inline constexpr std::size_t kChannelCount = 2;

// One sample of one B channel. Texts are code page 850 bytes as the server sent them.
struct ChannelStatus {
    char state = 0;
    std::string userName;
    std::int32_t channel = 0;
    std::uint32_t rxBytes = 0;
    std::uint32_t txBytes = 0;
    std::uint32_t rxPackets = 0;
    std::uint32_t txPackets = 0;
    std::int32_t seconds = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t costs = 0;
    std::int32_t capiStatus = 0;
    std::int32_t sampleTime = 0;

    bool operator==(const ChannelStatus&) const = default;
};

// The last sample of each channel, channel 0 first.
using ChannelSamples = std::array<ChannelStatus, kChannelCount>;

// One user (connection) the server knows.
struct UserEntry {
    std::string name;
    std::string number;
    std::string protocol;

    bool operator==(const UserEntry&) const = default;
};

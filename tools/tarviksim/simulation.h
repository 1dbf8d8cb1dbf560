#pragma once
// The simulated server's world: its users and two B channels that dial, carry traffic, cost
// money and hang up. Time comes in from outside, so the life of a channel can be stepped by hand.
#include "pipe/server_records.h"
#include "sim_users.h"

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using SimMillis = std::int64_t;
inline constexpr SimMillis kNever = std::numeric_limits<SimMillis>::max();

// CAPI status codes the channels leave behind.
namespace capi {
inline constexpr std::int32_t kNoError = 0x0000;
inline constexpr std::int32_t kLayer1Error = 0x3301;
inline constexpr std::int32_t kLayer2Error = 0x3302;
inline constexpr std::int32_t kNormalClearing = 0x3490;
inline constexpr std::int32_t kUserBusy = 0x3491;
inline constexpr std::int32_t kNoChannelAvailable = 0x34A2;
}  // namespace capi

inline constexpr std::uint32_t kBChannelBytesPerSecond = 8000;  // 64 kbit/s each way

struct LifeSettings {
    SimMillis dialMillis = 1500;       // how long a channel shows 'Y' before it is up
    SimMillis redialMillis = 4000;     // pause before an autodial user is dialled again
    std::int64_t lineHangupSeconds = 0;  // the line drops a connection after this long; 0: never
    int busyPercent = 0;               // share of dial attempts the far end answers busy
    std::int32_t secondsPerCostUnit = 15;  // one unit at the start and one each period after
};

struct SimChannel {
    char state = 'R';
    std::string userName = "-";  // '-' until a first user was on the channel
    std::uint32_t rxBytes = 0;
    std::uint32_t txBytes = 0;
    std::uint32_t rxPackets = 0;
    std::uint32_t txPackets = 0;
    std::int32_t seconds = 0;
    std::uint32_t costs = 0;
    std::int32_t capiStatus = capi::kNoError;

    // Life: when dialling ends, when the next second of traffic is due, when the line drops.
    SimMillis dialDoneAt = kNever;
    SimMillis nextSecondAt = kNever;
    SimMillis lineDropAt = kNever;
    double activity = 0.5;
};

struct SimUserState {
    SimUser user;
    SimMillis redialAt = kNever;  // set while an autodial user waits to be dialled again
};

class Simulation {
public:
    Simulation(std::vector<SimUser> users, LifeSettings settings, std::uint32_t seed);

    // Plays everything that happens up to now, in order. Time never goes back.
    void AdvanceTo(SimMillis now);
    SimMillis Now() const { return now_; }

    enum class ConnectResult { Dialling, AlreadyConnected, UnknownUser, NoChannelFree };
    ConnectResult Connect(std::string_view name);

    enum class DisconnectResult { HungUp, NotConnected, UnknownUser };
    DisconnectResult Disconnect(std::string_view name);

    bool SetAutodial(std::string_view name, bool on);  // false: no such user

    // The line ends the connection on a channel with the given CAPI status, as it would on a
    // fault or when the far end hangs up.
    void HangUpByLine(int channel, std::int32_t capiStatus);

    const SimChannel& Channel(int index) const { return channels_.at(static_cast<std::size_t>(index)); }
    const std::vector<SimUserState>& Users() const { return users_; }

private:
    SimUserState* FindUser(std::string_view name);
    int ChannelOf(std::string_view name) const;  // -1 when the user is on no channel
    int FreeChannel() const;
    void StartDialling(int channel, const std::string& name);
    void EndConnection(int channel, std::int32_t capiStatus, bool byLine);
    void CompleteDial(int channel);
    void CarryOneSecond(int channel);
    void Redial(std::size_t userIndex);
    // Every change of a user's redialAt goes through here, so redialsPending_ stays true.
    void ScheduleRedial(SimUserState& user, SimMillis at);

    std::vector<SimUserState> users_;
    int redialsPending_ = 0;  // users whose redialAt is set
    std::array<SimChannel, kChannelCount> channels_;
    LifeSettings settings_;
    std::mt19937 random_;
    SimMillis now_ = 0;
};

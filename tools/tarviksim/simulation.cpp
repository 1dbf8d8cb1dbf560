#include "simulation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kRxPacketSize = 1024;  // downloads fill the packets
constexpr std::uint32_t kTxPacketSize = 128;   // what goes out is mostly acknowledgements

std::uint32_t PacketsFor(std::uint32_t bytes, std::uint32_t packetSize)
{
    return (bytes + packetSize - 1) / packetSize;
}

}  // namespace

Simulation::Simulation(std::vector<SimUser> users, LifeSettings settings, std::uint32_t seed)
    : settings_(settings), random_(seed)
{
    users_.reserve(users.size());
    for (auto& user : users)
        users_.push_back({std::move(user), kNever});
}

SimUserState* Simulation::FindUser(std::string_view name)
{
    for (auto& state : users_)
        if (state.user.name == name)
            return &state;
    return nullptr;
}

int Simulation::ChannelOf(std::string_view name) const
{
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const auto& channel = channels_[i];
        if (channel.state != 'R' && channel.userName == name)
            return static_cast<int>(i);
    }
    return -1;
}

int Simulation::FreeChannel() const
{
    for (std::size_t i = 0; i < kChannelCount; ++i)
        if (channels_[i].state == 'R')
            return static_cast<int>(i);
    return -1;
}

void Simulation::StartDialling(int index, const std::string& name)
{
    auto& channel = channels_[static_cast<std::size_t>(index)];
    channel = SimChannel{};
    channel.state = 'Y';
    channel.userName = name;
    channel.dialDoneAt = now_ + settings_.dialMillis;
}

void Simulation::CompleteDial(int index)
{
    auto& channel = channels_[static_cast<std::size_t>(index)];
    const SimMillis at = channel.dialDoneAt;
    channel.dialDoneAt = kNever;
    if (settings_.busyPercent > 0 &&
        std::uniform_int_distribution<int>(0, 99)(random_) < settings_.busyPercent) {
        EndConnection(index, capi::kUserBusy, true);
        return;
    }
    channel.state = 'G';
    channel.costs = 1;  // the first unit is due when the call is answered
    channel.nextSecondAt = at + 1000;
    channel.lineDropAt = settings_.lineHangupSeconds > 0 ? at + settings_.lineHangupSeconds * 1000 : kNever;
    channel.activity = std::uniform_real_distribution<double>(0.3, 1.0)(random_);
}

void Simulation::CarryOneSecond(int index)
{
    auto& channel = channels_[static_cast<std::size_t>(index)];
    // The load wanders: a download runs, pauses, picks up again.
    channel.activity += std::uniform_real_distribution<double>(-0.15, 0.15)(random_);
    channel.activity = std::clamp(channel.activity, 0.05, 1.0);
    const double noise = std::uniform_real_distribution<double>(0.85, 1.0)(random_);
    const auto rx = static_cast<std::uint32_t>(std::lround(channel.activity * noise * kBChannelBytesPerSecond));
    const auto tx = std::min(kBChannelBytesPerSecond,
                             rx / 12 + std::uniform_int_distribution<std::uint32_t>(40, 400)(random_));
    channel.rxBytes += rx;
    channel.txBytes += tx;
    channel.rxPackets += PacketsFor(rx, kRxPacketSize);
    channel.txPackets += PacketsFor(tx, kTxPacketSize);
    ++channel.seconds;
    if (settings_.secondsPerCostUnit > 0 && channel.seconds % settings_.secondsPerCostUnit == 0)
        ++channel.costs;
    channel.nextSecondAt += 1000;
}

void Simulation::EndConnection(int index, std::int32_t capiStatus, bool byLine)
{
    auto& channel = channels_[static_cast<std::size_t>(index)];
    channel.state = 'R';
    channel.capiStatus = capiStatus;
    channel.dialDoneAt = channel.nextSecondAt = channel.lineDropAt = kNever;
    if (!byLine)
        return;
    if (auto* user = FindUser(channel.userName); user && user->user.autodial)
        ScheduleRedial(*user, now_ + settings_.redialMillis);
}

void Simulation::ScheduleRedial(SimUserState& user, SimMillis at)
{
    redialsPending_ += (at != kNever) - (user.redialAt != kNever);
    user.redialAt = at;
}

void Simulation::Redial(std::size_t userIndex)
{
    auto& state = users_[userIndex];
    ScheduleRedial(state, kNever);
    if (!state.user.autodial || ChannelOf(state.user.name) >= 0)
        return;
    if (const int channel = FreeChannel(); channel >= 0)
        StartDialling(channel, state.user.name);
    else
        ScheduleRedial(state, now_ + settings_.redialMillis);  // both lines taken: try later
}

void Simulation::AdvanceTo(SimMillis now)
{
    if (now < now_)
        return;
    enum class Event { DialDone, Second, LineDrop, Redial };
    for (;;) {
        // The earliest thing still due; on a tie channels go first, so that a channel freed at
        // the moment a redial is due is free for it.
        SimMillis next = kNever;
        Event event = Event::Second;
        std::size_t which = 0;
        auto consider = [&](SimMillis at, Event what, std::size_t index) {
            if (at < next) {
                next = at;
                event = what;
                which = index;
            }
        };
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            consider(channels_[i].dialDoneAt, Event::DialDone, i);
            consider(channels_[i].nextSecondAt, Event::Second, i);
            consider(channels_[i].lineDropAt, Event::LineDrop, i);
        }
        // Only users waiting for a redial can be due, and there are seldom any: skipping the
        // scan keeps a request cheap however many users there are.
        for (std::size_t u = 0; redialsPending_ > 0 && u < users_.size(); ++u)
            consider(users_[u].redialAt, Event::Redial, u);
        if (next > now)
            break;
        now_ = next;
        const int channel = static_cast<int>(which);
        switch (event) {
        case Event::DialDone:
            CompleteDial(channel);
            break;
        case Event::Second:
            CarryOneSecond(channel);
            break;
        case Event::LineDrop: {
            const bool lineFault = std::uniform_int_distribution<int>(0, 3)(random_) == 0;
            EndConnection(channel, lineFault ? capi::kLayer1Error : capi::kNormalClearing, true);
            break;
        }
        case Event::Redial:
            Redial(which);
            break;
        }
    }
    now_ = now;
}

Simulation::ConnectResult Simulation::Connect(std::string_view name)
{
    auto* user = FindUser(name);
    if (!user)
        return ConnectResult::UnknownUser;
    if (ChannelOf(name) >= 0)
        return ConnectResult::AlreadyConnected;
    const int channel = FreeChannel();
    if (channel < 0)
        return ConnectResult::NoChannelFree;
    ScheduleRedial(*user, kNever);
    StartDialling(channel, user->user.name);
    return ConnectResult::Dialling;
}

Simulation::DisconnectResult Simulation::Disconnect(std::string_view name)
{
    auto* user = FindUser(name);
    if (!user)
        return DisconnectResult::UnknownUser;
    const bool waitingForRedial = user->redialAt != kNever;
    ScheduleRedial(*user, kNever);  // a hang-up by hand also stops the automatic redial
    const int channel = ChannelOf(name);
    if (channel < 0)
        return waitingForRedial ? DisconnectResult::HungUp : DisconnectResult::NotConnected;
    EndConnection(channel, capi::kNormalClearing, false);
    return DisconnectResult::HungUp;
}

bool Simulation::SetAutodial(std::string_view name, bool on)
{
    auto* user = FindUser(name);
    if (!user)
        return false;
    user->user.autodial = on;
    if (!on)
        ScheduleRedial(*user, kNever);
    return true;
}

void Simulation::HangUpByLine(int channel, std::int32_t capiStatus)
{
    if (channel < 0 || channel >= static_cast<int>(kChannelCount) || channels_[static_cast<std::size_t>(channel)].state == 'R')
        return;
    EndConnection(channel, capiStatus, true);
}

#include "desktop/daily_cost_limit.h"

#include "calllog/call_log_csv.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The log's start of a call and the one the samples give again may differ by the poll's second.
constexpr std::int64_t kSameStartSeconds = 5;

std::uint32_t Uncounted(std::uint32_t costs, std::uint32_t counted) { return costs - std::min(costs, counted); }

}  // namespace

void DailyCostLimit::Restore(const CostDayRecord& record, std::int32_t now, const LoggedDayCosts* logged)
{
    const std::int32_t today = dayOf_(now).day;
    record_ = CostDayRecord{};
    record_.day = today;
    if (record.day == today)
        record_ = record;
    if (logged && logged->costs >= record_.closedCosts) {
        record_.closedCosts = logged->costs;
        carried_ = logged->carried;
    }
}

void DailyCostLimit::StartDay(std::int32_t day)
{
    record_ = CostDayRecord{};
    record_.day = day;
    carried_.clear();
    // Calls that run over midnight count for the new day only what they cost from now.
    for (auto& running : running_)
        if (running)
            running->counted = running->costs;
    recordChanged_ = true;
}

// A call the last monitor logged as still up, found running again: counted in the log up to there.
std::uint32_t DailyCostLimit::CarriedCosts(int channel)
{
    const LoggedConnection* call = life_.Running(channel);
    const std::string name = LogText(call->name);
    const auto found = std::find_if(carried_.begin(), carried_.end(), [&](const CarriedCall& carried) {
        return carried.name == name && carried.bChannel == channel + 1 &&
               std::llabs(carried.start - call->start) <= kSameStartSeconds;
    });
    if (found == carried_.end())
        return 0;
    const std::uint32_t costs = found->costs;
    carried_.erase(found);
    return costs;
}

CostLimitStep DailyCostLimit::Sampled(const ChannelSamples& samples, std::int32_t now, std::uint32_t limit)
{
    const CalendarDay today = dayOf_(now);
    if (record_.day != today.day)
        StartDay(today.day);

    for (int channel = 0; channel < static_cast<int>(kChannelCount); ++channel) {
        const ChannelStatus& sample = samples[static_cast<std::size_t>(channel)];
        auto& running = running_[static_cast<std::size_t>(channel)];
        if (const auto ended = life_.Sampled(channel, sample)) {
            record_.closedCosts += Uncounted(ended->costs, running ? running->counted : 0);
            running.reset();
            recordChanged_ = true;
        }
        if (!life_.Running(channel)) {
            running.reset();
            continue;
        }
        // The call's last sample is this one, whether it went on or just began.
        if (!running)
            running = Running{0, CarriedCosts(channel), 0};
        running->costs = sample.costs;
        running->seconds = sample.seconds;
    }

    if (limit == 0)
        return CostLimitStep::none;
    const std::uint64_t total = Total();
    if (!record_.reached && total >= limit) {
        record_.reached = true;
        record_.warned = true;
        recordChanged_ = true;
        return CostLimitStep::reached;
    }
    if (!record_.warned && total * 100 >= std::uint64_t{limit} * kWarningPercent) {
        record_.warned = true;
        recordChanged_ = true;
        return CostLimitStep::warning;
    }
    return CostLimitStep::none;
}

std::uint32_t DailyCostLimit::Total() const
{
    std::uint32_t total = record_.closedCosts;
    for (const auto& running : running_)
        if (running)
            total += Uncounted(running->costs, running->counted);
    return total;
}

std::uint32_t DailyCostLimit::Forecast(std::int32_t now) const
{
    // Each running call at its own average since it began, without the unit that is due when a
    // call is answered (it says nothing about the rate); calls yet to come are not guessed.
    double perSecond = 0;
    for (const auto& running : running_)
        if (running && running->seconds > 0 && running->costs > 1)
            perSecond += static_cast<double>(running->costs - 1) / running->seconds;
    const double rest = perSecond * std::max(0, dayOf_(now).secondsLeft);
    return Total() + static_cast<std::uint32_t>(std::min(rest, 4.0e9));
}

std::vector<std::string> DailyCostLimit::TakeUsersToSwitchOff(const std::vector<ConnectionRecord>& rows)
{
    std::vector<std::string> users;
    if (!record_.reached)
        return users;
    auto& asked = record_.autodialSwitchedOff;
    for (const ConnectionRecord& row : rows) {
        if (row.autodial == kAutodialOff || std::find(asked.begin(), asked.end(), row.name) != asked.end())
            continue;
        asked.push_back(row.name);
        users.push_back(row.name);
        recordChanged_ = true;
    }
    return users;
}

void DailyCostLimit::LimitChanged()
{
    record_.warned = false;
    record_.reached = false;
    recordChanged_ = true;
}

bool DailyCostLimit::TakeRecordChanged()
{
    const bool changed = recordChanged_;
    recordChanged_ = false;
    return changed;
}

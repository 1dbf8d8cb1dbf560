#include "monitor/daily_cost_limit.h"

#include <algorithm>

void DailyCostLimit::StartDay(std::int32_t day)
{
    record_ = CostDayRecord{};
    record_.day = day;
    // Calls that run over midnight count from here on only what they cost from now.
    for (OpenCall& call : calls_)
        call.baseline = call.costs;
    recordChanged_ = true;
}

void DailyCostLimit::Close(OpenCall& call)
{
    if (!call.open)
        return;
    record_.closedCosts += call.costs - std::min(call.baseline, call.costs);
    call = OpenCall{};
    recordChanged_ = true;
}

CostLimitStep DailyCostLimit::Sampled(const std::array<ChannelStatus, 2>& samples, std::int32_t now,
                                      std::uint32_t limit)
{
    const CalendarDay today = dayOf_(now);
    if (record_.day != today.day)
        StartDay(today.day);

    for (std::size_t channel = 0; channel < samples.size(); ++channel) {
        const ChannelStatus& sample = samples[channel];
        OpenCall& call = calls_[channel];
        const bool sameCall = call.open && call.user == sample.userName && sample.costs >= call.costs;
        if (sameCall || (sample.state != 'G' && call.open && call.user == sample.userName)) {
            // The sample of the end still names the user: its count is the call's last.
            call.costs = std::max(call.costs, sample.costs);
            call.seconds = std::max(call.seconds, sample.seconds);
        }
        if (sample.state == 'G' && sameCall)
            continue;
        Close(call);
        if (sample.state == 'G') {
            call.open = true;
            call.user = sample.userName;
            call.costs = sample.costs;
            call.seconds = sample.seconds;
        }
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
    for (const OpenCall& call : calls_)
        if (call.open)
            total += call.costs - std::min(call.baseline, call.costs);
    return total;
}

std::uint32_t DailyCostLimit::Forecast(std::int32_t now) const
{
    // Each running call at its own average since it began; calls yet to come are not guessed.
    double perSecond = 0;
    for (const OpenCall& call : calls_)
        if (call.open && call.seconds > 0)
            perSecond += static_cast<double>(call.costs) / call.seconds;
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

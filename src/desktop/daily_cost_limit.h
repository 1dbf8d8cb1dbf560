#pragma once
// The day's costs, counted from the channel samples: the costs of the day's connections that have
// ended plus what the running ones have cost since the day began, a forecast for the rest of the
// day at the present rate, and when the day's limit is near or reached. It decides only; the
// caller tells the user and switches autodial off.
#include "config/extra_settings.h"
#include "calllog/call_log_costs.h"
#include "calllog/connection_life.h"
#include "monitor/connection_record.h"
#include "pipe/server_records.h"
#include "platform/os/calendar_clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class CostLimitStep { none, warning, reached };

class DailyCostLimit {
public:
    static constexpr std::uint32_t kWarningPercent = 80;

    explicit DailyCostLimit(CalendarDayOf dayOf = LocalCalendarDay) : dayOf_(std::move(dayOf)) {}

    // What an earlier run counted today (the day of now): the profile's record, and what the call
    // log says of today when the log is kept (nothing: the record alone). The larger count of
    // ended connections wins, so that a log switched on during the day loses none of them; a
    // record of another day counts nothing.
    void Restore(const CostDayRecord& record, std::int32_t now, const LoggedDayCosts* logged = nullptr);
    const CostDayRecord& Record() const { return record_; }

    // One poll's samples (both answered by the server) at now, against the day's limit (0: none).
    // Returns the step that became due: each is due once a day, the reached step before a
    // warning that has not been given.
    CostLimitStep Sampled(const ChannelSamples& samples, std::int32_t now, std::uint32_t limit);

    std::uint32_t Total() const;
    // The total at the end of the day when the running connections go on costing as they have
    // since their first unit.
    std::uint32_t Forecast(std::int32_t now) const;

    // The users to switch autodial off for once the limit is reached: every row not known to have
    // it off that has not been asked today. They count as asked from here on.
    std::vector<std::string> TakeUsersToSwitchOff(const std::vector<ConnectionRecord>& rows);

    // A changed limit is judged afresh; users asked today are not asked again.
    void LimitChanged();

    // True when something that the record keeps has changed since the last call.
    bool TakeRecordChanged();

private:
    struct Running {
        std::uint32_t costs = 0;     // the call's own count, as its last sample gives it
        std::uint32_t counted = 0;   // what of it was counted elsewhere (an earlier day, the log)
        std::int32_t seconds = 0;
    };
    void StartDay(std::int32_t day);
    std::uint32_t CarriedCosts(int channel);

    CalendarDayOf dayOf_;
    CostDayRecord record_;
    ConnectionLife life_;
    std::array<std::optional<Running>, kChannelCount> running_{};
    std::vector<CarriedCall> carried_;
    bool recordChanged_ = false;
};

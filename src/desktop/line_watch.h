#pragma once
// Watches the line after every poll for what the monitor tells the desktop: the tray's state,
// the notifications, and the daily cost limit with its switching off of autodial.
#include "config/extra_settings.h"
#include "monitor/connection_record.h"
#include "desktop/daily_cost_limit.h"
#include "desktop/line_notices.h"
#include "desktop/tray_state.h"
#include "pipe/server_records.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Shows a notice on the desktop (the freedesktop service, or a test's list).
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void Show(const Notice& notice) = 0;
};

class LineWatch {
public:
    struct Hooks {
        // Asks the server to switch the user's autodial off.
        std::function<void(const std::string& user)> switchAutodialOff;
        // The day's record changed (a call ended, a step was taken, users were asked).
        std::function<void(const CostDayRecord& record)> saveCostDay;
    };

    LineWatch(const ExtraSettings& extras, Notifier& notifier, CapiTextOf capiText, Hooks hooks,
              CalendarDayOf dayOf = LocalCalendarDay);

    // What an earlier run counted today (DailyCostLimit::Restore).
    void Restore(const CostDayRecord& record, std::int32_t now, const LoggedDayCosts* logged = nullptr)
    {
        costs_.Restore(record, now, logged);
    }

    // After every poll: whether the pipe is open, both samples, the connection list's rows, now.
    void Polled(bool pipeOpen, const ChannelSamples& samples, const std::vector<ConnectionRecord>& rows,
                std::int32_t now);

    const TrayState& Tray() const { return tray_; }
    CostFigures Costs(std::int32_t now) const;
    const DailyCostLimit& CostLimit() const { return costs_; }
    // The user changed the limit: judged afresh at the next poll.
    void LimitChanged() { costs_.LimitChanged(); }

private:
    void Tell(Notice notice, std::int32_t now);
    void CostStep(CostLimitStep step, const std::vector<ConnectionRecord>& rows, std::int32_t now);

    const ExtraSettings& extras_;
    Notifier& notifier_;
    CapiTextOf capiText_;
    Hooks hooks_;
    DailyCostLimit costs_;
    NoticeGate gate_;
    TrayState tray_;
    bool polledBefore_ = false;
    bool pipeWasOpen_ = false;
    bool serverLost_ = false;
    ChannelSamples previous_{};
};

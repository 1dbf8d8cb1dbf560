#include "desktop/line_watch.h"

#include "platform/os/code_page.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

LineWatch::LineWatch(const ExtraSettings& extras, Notifier& notifier, CapiTextOf capiText, Hooks hooks,
                     CalendarDayOf dayOf)
    : extras_(extras), notifier_(notifier), capiText_(std::move(capiText)), hooks_(std::move(hooks)),
      costs_(std::move(dayOf))
{
}

void LineWatch::Tell(Notice notice, std::int32_t now)
{
    if (NoticeSwitchedOn(extras_, notice.kind) && gate_.Pass(notice.kind, now))
        notifier_.Show(notice);
}

void LineWatch::Polled(bool pipeOpen, const ChannelSamples& samples, const std::vector<ConnectionRecord>& rows,
                       std::int32_t now)
{
    tray_ = TrayStateOf(pipeOpen, samples);
    if (polledBefore_ && pipeWasOpen_ && !pipeOpen) {
        serverLost_ = true;
        Tell({NoticeKind::serverLost, StringText(string_id::kServerLost), StringText(string_id::kServerLostBody)}, now);
    } else if (serverLost_ && pipeOpen) {
        serverLost_ = false;
        Tell({NoticeKind::serverBack, StringText(string_id::kServerBack), StringText(string_id::kServerBackBody)}, now);
    }

    // Without the server the samples are the last ones it gave; they say nothing new.
    if (pipeOpen) {
        // The first samples are the line as it was found: nothing came up or ended in them.
        if (polledBefore_ && pipeWasOpen_)
            for (std::size_t channel = 0; channel < samples.size(); ++channel)
                for (Notice& notice : ChannelNotices(previous_[channel], samples[channel], capiText_))
                    Tell(std::move(notice), now);
        CostStep(costs_.Sampled(samples, now, extras_.dailyCostLimit), rows, now);
        previous_ = samples;
    }
    polledBefore_ = true;
    pipeWasOpen_ = pipeOpen;
    if (costs_.TakeRecordChanged() && hooks_.saveCostDay)
        hooks_.saveCostDay(costs_.Record());
}

void LineWatch::CostStep(CostLimitStep step, const std::vector<ConnectionRecord>& rows, std::int32_t now)
{
    const CostFigures figures = Costs(now);
    if (step == CostLimitStep::warning)
        Tell({NoticeKind::costWarning, StringText(string_id::kCostWarning), CostFiguresText(figures)}, now);

    // Rows that come later (a list read after the server was back) are switched off as they come.
    const std::vector<std::string> users = costs_.TakeUsersToSwitchOff(rows);
    if (hooks_.switchAutodialOff)
        for (const std::string& user : users)
            hooks_.switchAutodialOff(user);
    if (step != CostLimitStep::reached)
        return;
    std::string body = CostFiguresText(figures);
    if (!users.empty()) {
        // Appended piece by piece: GCC 12 at -O3 takes "\n" + a string for an overlapping copy.
        body += '\n';
        body += StringText(string_id::kAutodialSwitchedOffFor);
        for (std::size_t i = 0; i < users.size(); ++i) {
            body += i == 0 ? " " : ", ";
            body += Cp850ToUtf8ForDisplay(users[i]);
        }
    }
    body += '\n';
    body += StringText(string_id::kConnectionsStay);
    Tell({NoticeKind::costLimitReached, StringText(string_id::kCostLimitReached), std::move(body)}, now);
}

CostFigures LineWatch::Costs(std::int32_t now) const
{
    return {extras_.dailyCostLimit, costs_.Total(), costs_.Forecast(now)};
}

#include "desktop/line_notices.h"

#include "desktop/tray_state.h"
#include "platform/os/code_page.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <cstdio>

namespace {

bool Connected(const ChannelStatus& sample) { return sample.state == 'G'; }
bool Dialling(const ChannelStatus& sample) { return sample.state == 'Y'; }

bool NormalClearing(std::int32_t capi) { return capi == 0 || capi == kCapiNormalClearing; }

std::string UserText(const ChannelStatus& sample) { return Cp850ToUtf8ForDisplay(sample.userName); }

Notice EndNotice(const ChannelStatus& previous, const ChannelStatus& current, const CapiTextOf& capiText)
{
    // The end's own sample still names the user when the line was cleared; its figures are the
    // last ones. A sample of another user says nothing about how the earlier call ended.
    const bool sameCall = current.userName == previous.userName;
    const ChannelStatus& last = sameCall && current.seconds >= previous.seconds ? current : previous;
    const std::int32_t capi = sameCall || current.state != 'G' ? current.capiStatus : 0;
    const bool cameUp = Connected(previous);

    Notice notice;
    notice.kind = cameUp && NormalClearing(capi) ? NoticeKind::connectionEnded : NoticeKind::connectionFailed;
    notice.summary = StringText(!cameUp ? string_id::kNoticeDialFailed
                                : notice.kind == NoticeKind::connectionEnded ? string_id::kNoticeConnectionEnded
                                                                             : string_id::kNoticeConnectionBroken);
    notice.body = LoadStringFormatted(string_id::kNoticeCallBody, UserText(previous).c_str(),
                                      DurationText(last.seconds).c_str(), last.costs)
                      .value_or("");
    if (!NormalClearing(capi)) {
        std::string reason = capiText ? capiText(capi) : std::string();
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
            reason.pop_back();
        if (reason.empty())
            reason = LoadStringFormatted(string_id::kNoticeCapiCode, static_cast<unsigned>(capi) & 0xFFFFu).value_or("");
        notice.body += "\n" + reason;
    }
    return notice;
}

}  // namespace

std::vector<Notice> ChannelNotices(const ChannelStatus& previous, const ChannelStatus& current,
                                   const CapiTextOf& capiText)
{
    std::vector<Notice> notices;
    const bool sameUser = previous.userName == current.userName;
    const bool wasBusy = Connected(previous) || Dialling(previous);
    // A dial that is answered goes on as the same call; a connection that dials again has ended.
    const bool callGoesOn = sameUser && (Connected(current) || (Dialling(previous) && Dialling(current)));
    if (wasBusy && !callGoesOn)
        notices.push_back(EndNotice(previous, current, capiText));
    if (Connected(current) && !(Connected(previous) && sameUser)) {
        Notice up;
        up.kind = NoticeKind::connectionUp;
        up.summary = StringText(string_id::kNoticeConnectionUp);
        up.body = LoadStringFormatted(string_id::kNoticeConnectionUpBody, UserText(current).c_str(),
                                      static_cast<int>(current.channel + 1))
                      .value_or("");
        notices.push_back(std::move(up));
    }
    return notices;
}

bool NoticeSwitchedOn(const ExtraSettings& extras, NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::connectionUp:
        return extras.notifyConnectionUp;
    case NoticeKind::connectionEnded:
        return extras.notifyConnectionEnded;
    case NoticeKind::connectionFailed:
        return extras.notifyConnectionFailed;
    case NoticeKind::serverLost:
        return extras.notifyServerLost;
    case NoticeKind::serverBack:
        return extras.notifyServerBack;
    case NoticeKind::costWarning:
    case NoticeKind::costLimitReached:
        return true;
    }
    return false;
}

bool NoticeGate::Pass(NoticeKind kind, std::int32_t now)
{
    auto& shown = shownAt_[static_cast<std::size_t>(kind)];
    // A clock set back counts as a new minute rather than silencing the kind until it catches up.
    if (shown && now >= *shown && now - *shown < kMinimumSpacingSeconds)
        return false;
    shown = now;
    return true;
}

#include "pipe/pipe_health.h"

#include "platform/os/ui_text.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

void PipeHealth::Exchanged(bool ok, Clock::time_point started, Clock::time_point finished, bool opened,
                           bool openAfter, std::int64_t wallNow)
{
    if (opened) {
        if (everOpened_)
            ++reconnections_;
        everOpened_ = true;
        connectedSince_ = wallNow;
    }
    if (!openAfter)
        connectedSince_.reset();
    if (!ok) {
        ++failed_;
        return;
    }
    recent_.push_back({finished, finished - started});
    while (!recent_.empty() && finished - recent_.front().at > kSlowestSpan)
        recent_.pop_front();
}

std::optional<PipeHealth::Clock::duration> PipeHealth::LastRoundTrip() const
{
    if (recent_.empty())
        return std::nullopt;
    return recent_.back().took;
}

std::optional<PipeHealth::Clock::duration> PipeHealth::SlowestRecently(Clock::time_point now) const
{
    std::optional<Clock::duration> slowest;
    for (const Reply& reply : recent_) {
        if (now - reply.at <= kSlowestSpan)
            slowest = std::max(slowest.value_or(Clock::duration::zero()), reply.took);
    }
    return slowest;
}

std::optional<PipeHealth::Clock::duration> PipeHealth::LastGoodReplyAge(Clock::time_point now) const
{
    if (recent_.empty())
        return std::nullopt;
    return now - recent_.back().at;
}

namespace {

// "0,42 ms", "1,3 s": a decimal comma in German, a point in English.
std::string DurationText(std::optional<PipeHealth::Clock::duration> duration)
{
    if (!duration)
        return "–";
    const double ms = std::chrono::duration<double, std::milli>(*duration).count();
    char text[48];
    if (ms < 10)
        std::snprintf(text, sizeof text, "%.2f ms", ms);
    else if (ms < 1000)
        std::snprintf(text, sizeof text, "%.0f ms", ms);
    else
        std::snprintf(text, sizeof text, "%.1f s", ms / 1000);
    std::string result = text;
    if (CurrentUiLanguage() == UiLanguage::german)
        std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

std::string WallTimeText(std::int64_t t)
{
    const auto seconds = static_cast<std::time_t>(t);
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

std::string PipeHealthText(const PipeHealth& health, std::string_view pipeName, std::string_view socketPath,
                           PipeHealth::Clock::time_point now)
{
    const std::string connectedSince = health.ConnectedSince() ? WallTimeText(*health.ConnectedSince())
                                                               : UiText("PipeHealth", "nicht verbunden");
    const auto age = health.LastGoodReplyAge(now);
    const std::string lastGood = age ? FillIn(UiText("PipeHealth", "vor %1"), {DurationText(age)})
                                     : UiText("PipeHealth", "noch keine");
    return FillIn(UiText("PipeHealth", "Pipe: %1\n"
                                       "Socket: %2\n"
                                       "Verbunden seit: %3\n"
                                       "Letzte Antwortzeit: %4\n"
                                       "Langsamste Antwort der letzten Minute: %5\n"
                                       "Fehlgeschlagene Anfragen seit Start: %6\n"
                                       "Neue Verbindungen seit Start: %7\n"
                                       "Letzte gute Antwort: %8"),
                  {pipeName, socketPath.empty() ? std::string_view("–") : socketPath, connectedSince,
                   DurationText(health.LastRoundTrip()), DurationText(health.SlowestRecently(now)),
                   std::to_string(health.FailedRequests()), std::to_string(health.Reconnections()), lastGood});
}

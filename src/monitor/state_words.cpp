#include "monitor/state_words.h"

#include "platform/os/code_page.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <ctime>

namespace {

std::string Text(ResourceId id) { return LoadStringFormatted(id).value_or(std::string()); }

std::string Formatted(ResourceId id, const std::string& argument)
{
    return LoadStringFormatted(id, argument.c_str()).value_or(std::string());
}

// A time of day for a moment of today, with its date for any other day.
std::string MomentText(std::int64_t at, std::int64_t now)
{
    const auto atSeconds = static_cast<std::time_t>(at);
    const auto nowSeconds = static_cast<std::time_t>(now);
    std::tm local{};
    std::tm today{};
    if (!::localtime_r(&atSeconds, &local) || !::localtime_r(&nowSeconds, &today))
        return "?";
    const bool sameDay = local.tm_year == today.tm_year && local.tm_yday == today.tm_yday;
    char text[32];
    std::strftime(text, sizeof text, sameDay ? "%H:%M:%S" : "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

}  // namespace

std::string RowStateText(const ConnectionRecord& row)
{
    if (row.stateIcon == kRowIconYellow)
        return Text(string_id::kRowDialling);
    if (row.stateIcon != kRowIconGreen)
        return Text(string_id::kRowIdle);
    if (row.channelText.empty() || row.channelText == "-")
        return Text(string_id::kRowConnected);
    return Formatted(string_id::kRowConnectedOnChannel, Cp850ToUtf8ForDisplay(row.channelText));
}

std::optional<std::string> ChannelLampText(char state, std::string_view userName)
{
    const std::string name = Cp850ToUtf8ForDisplay(userName);
    switch (state) {
    case 'R':
        return Text(string_id::kChannelIdle);
    case 'Y':
        return name.empty() ? Text(string_id::kRowDialling) : Formatted(string_id::kChannelDialling, name);
    case 'G':
        return name.empty() ? Text(string_id::kRowConnected) : Formatted(string_id::kChannelConnected, name);
    default:
        return std::nullopt;
    }
}

std::string PipeLampText(bool answers, std::optional<std::int64_t> silentSince, std::int64_t now)
{
    if (answers)
        return Text(string_id::kServerAnswers);
    if (!silentSince)
        return Text(string_id::kServerLost);
    return Formatted(string_id::kServerSilentSince, MomentText(*silentSince, now));
}

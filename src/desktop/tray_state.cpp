#include "desktop/tray_state.h"

#include "monitor/row_update.h"
#include "platform/os/code_page.h"
#include "platform/os/ui_text.h"

#include <cstdio>

namespace {

ChannelLamp LampOf(char state)
{
    switch (state) {
    case 'G':
        return ChannelLamp::connected;
    case 'Y':
        return ChannelLamp::dialling;
    default:
        return ChannelLamp::idle;
    }
}

std::string Units(std::uint32_t count)
{
    return FillIn(count == 1 ? UiText("TrayState", "%1 Einheit") : UiText("TrayState", "%1 Einheiten"),
                  {std::to_string(count)});
}

}  // namespace

TrayState TrayStateOf(bool pipeOpen, const ChannelSamples& samples)
{
    TrayState state;
    state.pipeOpen = pipeOpen;
    if (pipeOpen)
        for (std::size_t channel = 0; channel < samples.size(); ++channel)
            state.channels[channel] = LampOf(samples[channel].state);
    return state;
}

std::string DurationText(std::int32_t seconds)
{
    const RowDuration duration = DurationFromSeconds(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", unsigned{duration.hours}, unsigned{duration.minutes},
                  unsigned{duration.seconds});
    return text;
}

std::string CostFiguresText(const CostFigures& costs)
{
    const std::string total = Units(costs.total);
    const std::string forecast = std::to_string(costs.forecast);
    if (costs.limit == 0)
        return FillIn(UiText("TrayState", "%1 heute, Vorhersage %2"), {total, forecast});
    return FillIn(UiText("TrayState", "%1 heute, Vorhersage %2 von %3"),
                  {total, forecast, std::to_string(costs.limit)});
}

std::string TrayToolTip(bool pipeOpen, const ChannelSamples& samples, const CostFigures& costs)
{
    std::string text;
    if (!pipeOpen) {
        text = UiText("TrayState", "Server nicht erreichbar");
    } else {
        for (const ChannelStatus& sample : samples) {
            if (sample.state != 'G')
                continue;
            if (!text.empty())
                text += '\n';
            text += FillIn(UiText("TrayState", "%1: Kanal %2, %3, %4 B/s, %5"),
                           {Cp850ToUtf8ForDisplay(sample.userName), std::to_string(sample.channel + 1),
                            DurationText(sample.seconds), std::to_string(sample.bytesPerSecond), Units(sample.costs)});
        }
        if (text.empty())
            text = UiText("TrayState", "Keine Verbindung");
    }
    if (costs.limit != 0)
        text += '\n' + CostFiguresText(costs);
    return text;
}

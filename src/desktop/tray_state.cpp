#include "desktop/tray_state.h"

#include "monitor/row_update.h"
#include "platform/os/code_page.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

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
    return LoadStringFormatted(count == 1 ? string_id::kCostUnit : string_id::kCostUnits, count).value_or("");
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
    std::string text = LoadStringFormatted(string_id::kCostsToday, Units(costs.total).c_str(), costs.forecast).value_or("");
    if (costs.limit != 0)
        text += LoadStringFormatted(string_id::kCostsOfLimit, costs.limit).value_or("");
    return text;
}

std::string TrayToolTip(bool pipeOpen, const ChannelSamples& samples, const CostFigures& costs)
{
    std::string text;
    if (!pipeOpen) {
        text = StringText(string_id::kServerLost);
    } else {
        for (const ChannelStatus& sample : samples) {
            if (sample.state != 'G')
                continue;
            if (!text.empty())
                text += '\n';
            text += LoadStringFormatted(string_id::kTrayConnection, Cp850ToUtf8ForDisplay(sample.userName).c_str(),
                                        static_cast<int>(sample.channel + 1), DurationText(sample.seconds).c_str(),
                                        sample.bytesPerSecond, Units(sample.costs).c_str())
                        .value_or("");
        }
        if (text.empty())
            text = StringText(string_id::kNoConnection);
    }
    if (costs.limit != 0)
        text += '\n' + CostFiguresText(costs);
    return text;
}

#include "monitor/monitor_controller.h"

#include "config/program_state.h"
#include "monitor/state_words.h"

MonitorController::MonitorController(ProgramState& state, MonitorView& view, ExchangeWaiter* waiter)
    : state_(state),
      callLog_(state, capiTexts_),
      lamps_(state.settings, view),
      layout_(state.settings, view),
      list_(state, view, layout_, requests_, capiTexts_),
      poll_(state, requests_, {lamps_, list_, callLog_, traffic_}, view),
      commands_(state.settings, requests_, {list_, layout_, lamps_}, view),
      requests_(std::span<const char>(state.settings.pipeName), &state.pipeReplyTimeout, waiter)
{
}

void MonitorController::Initialise()
{
    // The LEDs already show red, so these only record what the poll will start from.
    lamps_.Set(kPipeLed, kLedRed, true);
    lamps_.Describe(kPipeLed, PipeLampText(false, std::nullopt, state_.clock()));
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        lamps_.Set(ChannelLed(static_cast<int>(channel)), kLedRed, false);
        lamps_.Describe(ChannelLed(static_cast<int>(channel)), ChannelLampText('R', {}).value_or(std::string()));
    }
    layout_.Initialise();
    poll_.Start();
    list_.Rebuild([this] { list_.SelectionChanged(std::nullopt); });
}

std::string MonitorController::CapiText(std::int32_t code) { return capiTexts_.LookUp(code, state_.programPath); }

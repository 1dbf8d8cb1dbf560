#pragma once
// What the tray icon shows: the pipe and each B channel at a glance, and the text of its tool tip.
#include "pipe/server_records.h"

#include <array>
#include <cstdint>
#include <string>

enum class ChannelLamp { idle, dialling, connected };

struct TrayState {
    bool pipeOpen = false;
    std::array<ChannelLamp, kChannelCount> channels{ChannelLamp::idle, ChannelLamp::idle};
    bool operator==(const TrayState&) const = default;
};

// While the pipe is lost nothing is known of the channels, so both show idle.
TrayState TrayStateOf(bool pipeOpen, const ChannelSamples& samples);

struct CostFigures {
    std::uint32_t limit = 0;  // 0: no limit set
    std::uint32_t total = 0;
    std::uint32_t forecast = 0;
};

// The tool tip, UTF-8, one line each: the connected users with channel (counted from 1, as the
// list shows it), duration, rate and costs
// (or that nobody is connected, or that the server is not reached), then the day's costs when a
// limit is set.
std::string TrayToolTip(bool pipeOpen, const ChannelSamples& samples, const CostFigures& costs);

// "12 Einheiten heute, Vorhersage 40 von 100"
std::string CostFiguresText(const CostFigures& costs);
// "1:02:03"
std::string DurationText(std::int32_t seconds);

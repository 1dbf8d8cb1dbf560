#pragma once
// How a channel sample changes the row of its user, and how the list must redraw it afterwards.
#include "monitor/connection_record.h"
#include "pipe/monitor_protocol.h"

#include <array>
#include <optional>
#include <string>

enum class RowRefresh {
    reposition,   // redraw the row only
    textChanged,  // a text grew or the icon changed: column widths must be recomputed
};

RowDuration DurationFromSeconds(std::int32_t seconds);

// Copies the sample's values into row (capiText is the text already looked up for the sample's
// code) and says how the row must be refreshed.
RowRefresh ApplySampleToRow(ConnectionRecord& row, const ChannelStatus& sample, std::string capiText);

// A row that showed a channel which now serves someone else: no longer connected there, red with
// "-" in the channel column; its counters, duration, costs and CAPI text stay as the last sample
// left them. Nothing (no refresh needed) when the row showed neither a channel nor a state.
std::optional<RowRefresh> ReleaseChannelFromRow(ConnectionRecord& row);

// Which row each of the two channels' samples went to last, so that a channel whose sample names
// another user releases the row that showed it before. Rows are known by name, as samples find
// them.
class ChannelRows {
public:
    // The channel's sample went to the row named rowName (nullopt: to no row). Returns the row
    // that showed the channel until now when that is another one; a row taken from the other
    // channel is no longer counted there.
    std::optional<std::string> Record(int channel, std::optional<std::string> rowName);
    // The rows were replaced: none shows a channel.
    void Forget();

private:
    std::array<std::optional<std::string>, kChannelCount> names_;
};

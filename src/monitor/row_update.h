#pragma once
// How a channel sample changes the row of its user, and how the list must redraw it afterwards.
#include "monitor/connection_record.h"
#include "pipe/monitor_protocol.h"

#include <string>

enum class RowRefresh {
    reposition,   // redraw the row only
    textChanged,  // a text grew or the icon changed: column widths must be recomputed
};

RowDuration DurationFromSeconds(std::int32_t seconds);

// Copies the sample's values into row (capiText is the text already looked up for the sample's
// code) and says how the row must be refreshed.
RowRefresh ApplySampleToRow(ConnectionRecord& row, const ChannelStatus& sample, std::string capiText);

#pragma once
// What the window shows by colour, in words: the state of a connection list row and what each
// lamp shows. A screen reader reads them, and the row's lamp icon offers them as its tool tip, so
// that no state is told by colour alone. German, from the string table.
#include "monitor/connection_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "nicht verbunden", "wählt", or "verbunden auf Kanal 1" with the row's channel.
std::string RowStateText(const ConnectionRecord& row);

// A channel lamp for the sample's state letter: "frei", "wählt Zentrale", "verbunden mit
// Zentrale"; userName is the sample's, as the server sent it. Nothing for a letter the lamp has
// no picture for (the lamp keeps what it showed).
std::optional<std::string> ChannelLampText(char state, std::string_view userName);

// The pipe lamp: whether the server answers, and since when it does not. silentSince: calendar
// seconds of the last answer before the silence (none: it never answered); now decides whether
// that was today (a time of day) or earlier (with its date).
std::string PipeLampText(bool answers, std::optional<std::int64_t> silentSince, std::int64_t now);

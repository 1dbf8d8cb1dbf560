#pragma once
// One row of the connection list: the server's user with the values of the last channel sample
// that named it.
// A row's state picture is one of the program's icons RowIcon (shell/resource_ids.h).
#include "resources/resource_ids.h"

#include <cstdint>
#include <string>

using AutodialState = std::uint32_t;
inline constexpr AutodialState kAutodialOff = 0;
inline constexpr AutodialState kAutodialOn = 1;
inline constexpr AutodialState kAutodialUndetermined = 2;

struct RowDuration {
    std::uint8_t hours = 0;  // the low 8 bits of the hours only
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    bool operator==(const RowDuration&) const = default;
};

struct ConnectionRecord {
    std::string name;  // code page 850 bytes, as the server sent them
    RowIcon stateIcon = kRowIconRed;
    std::string number;
    std::string protocol;
    std::string channelText = "-";
    std::uint32_t rxKB = 0;
    std::uint32_t txKB = 0;
    std::uint32_t rxPackets = 0;
    std::uint32_t txPackets = 0;
    RowDuration duration;
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t costs = 0;
    std::string capiText;  // may end in the line end read from the error text file
    AutodialState autodial = kAutodialUndetermined;

    bool operator==(const ConnectionRecord&) const = default;
};

// A row counts as connected while it shows the green icon.
inline bool IsConnected(const ConnectionRecord& row) { return row.stateIcon == kRowIconGreen; }

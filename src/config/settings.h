#pragma once
// The monitor's whole configuration: one record, loaded once at start-up, changed in place while
// the monitor runs and written back at the end.
#include "config/window_placement.h"

#include <cstdint>

inline constexpr std::size_t kTextFieldSize = 260;  // at most 259 characters and a zero

struct Settings {
    std::uint16_t versionMajor = 0;
    std::uint16_t versionMinor = 0;
    char logFile[kTextFieldSize] = {};
    char pipeName[kTextFieldSize] = {};
    std::uint32_t logEnabled = 0;
    std::uint32_t columns = 0;  // a ColumnMask
    std::uint32_t alwaysOnTop = 0;
    WindowPlacement mainPlacement;
    WindowPlacement productInfoPlacement;
    WindowPlacement pipeDialogPlacement;
};

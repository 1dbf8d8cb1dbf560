#pragma once
// The monitor's command-line switches: PIPE with a value (the pipe name) and the flag ICONIFY.
// A switch may start with '/' or '-' or with neither; its name ends at ':' or '=', after which
// the value runs to the first white space. Only the first letter of a name is compared, without
// regard to case; a name that matches no switch is ignored without a word.
#include "config/settings.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The longest pipe name a switch hands on: all the settings' pipe name field holds.
inline constexpr std::size_t kSwitchValueLimit = kTextFieldSize - 1;

enum class SwitchKind { none, pipe, iconify };

struct ParsedSwitch {
    SwitchKind kind = SwitchKind::none;
    std::string value;  // PIPE only: at most kSwitchValueLimit bytes
};

// One argument as the switch table reads it.
ParsedSwitch ParseSwitch(std::string_view argument);

struct CommandLineSwitches {
    std::optional<std::string> pipeName;  // the last PIPE switch's value, if any
    bool iconify = false;
};

// The arguments after the program name, left to right; a later PIPE overrides an earlier one.
CommandLineSwitches ParseCommandLine(std::span<const std::string_view> arguments);
CommandLineSwitches ParseCommandLine(int argc, const char* const* argv);

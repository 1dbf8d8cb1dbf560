#include "app/command_line.h"

#include "platform/os/ascii_text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

struct SwitchRow {
    std::string_view keyword;
    std::uint16_t matchLength;  // leading characters compared
    SwitchKind kind;
};

constexpr std::array<SwitchRow, 2> kSwitchTable = {{
    {"PIPE", 1, SwitchKind::pipe},
    {"ICONIFY", 1, SwitchKind::iconify},
}};

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A row matches when the first matchLength characters of name equal the keyword's. A name
// shorter than that matches nothing, so an empty name never picks a row.
bool Matches(const SwitchRow& row, std::string_view name)
{
    return name.size() >= row.matchLength &&
           EqualsIgnoringCase(name.substr(0, row.matchLength), std::string_view(row.keyword).substr(0, row.matchLength));
}

}  // namespace

ParsedSwitch ParseSwitch(std::string_view argument)
{
    if (!argument.empty() && (argument.front() == '/' || argument.front() == '-'))
        argument.remove_prefix(1);
    std::string_view name = argument;
    std::string_view value;
    if (const auto end = argument.find_first_of(":="); end != std::string_view::npos) {
        name = argument.substr(0, end);
        value = argument.substr(end + 1);
    }
    std::size_t valueLength = 0;
    while (valueLength < value.size() && !IsWhiteSpace(value[valueLength]))
        ++valueLength;
    value = value.substr(0, valueLength);

    for (const SwitchRow& row : kSwitchTable) {
        if (!Matches(row, name))
            continue;
        ParsedSwitch parsed{row.kind, {}};
        if (row.kind == SwitchKind::pipe)
            parsed.value = std::string(value.substr(0, kSwitchValueLimit));
        return parsed;
    }
    return {};
}

CommandLineSwitches ParseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLineSwitches switches;
    for (const std::string_view argument : arguments) {
        ParsedSwitch parsed = ParseSwitch(argument);
        if (parsed.kind == SwitchKind::pipe)
            switches.pipeName = std::move(parsed.value);
        else if (parsed.kind == SwitchKind::iconify)
            switches.iconify = true;
    }
    return switches;
}

CommandLineSwitches ParseCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}

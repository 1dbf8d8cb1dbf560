// The monitor's command line and the path rules that take its program path apart. A pipe name
// handed on fits its field and is one word; each argument's path parts put together give the
// argument back.
//
// Input: the arguments after the program name, separated by zero bytes (as the system hands
// them over).
#include "fuzz_support.h"

#include "config/path_rules.h"
#include "app/command_line.h"

#include <algorithm>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

void CheckPathParts(std::string_view path)
{
    const PathParts parts = SplitPath(path);
    FUZZ_CHECK(MakePath(parts.drive, parts.directory, parts.baseName, parts.extension) == path);
    FUZZ_CHECK(parts.drive.empty() || (parts.drive.size() == 2 && parts.drive[1] == ':'));
    FUZZ_CHECK(parts.directory.empty() || IsSeparator(parts.directory.back()));
    FUZZ_CHECK(parts.extension.empty() || parts.extension.front() == '.');
    for (const std::string* part : {&parts.baseName, &parts.extension})
        FUZZ_CHECK(std::find_if(part->begin(), part->end(), IsSeparator) == part->end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string_view> arguments;
    std::string_view input = AsText(data, size);
    while (!input.empty()) {
        const std::size_t end = input.find('\0');
        arguments.push_back(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }

    const CommandLineSwitches switches = ParseCommandLine(arguments);
    std::optional<std::string> lastPipe;
    bool iconify = false;
    for (const std::string_view argument : arguments) {
        const ParsedSwitch parsed = ParseSwitch(argument);
        if (parsed.kind == SwitchKind::pipe)
            lastPipe = parsed.value;
        iconify = iconify || parsed.kind == SwitchKind::iconify;
        CheckPathParts(argument);
    }
    FUZZ_CHECK(switches.pipeName == lastPipe && switches.iconify == iconify);
    if (switches.pipeName) {
        FUZZ_CHECK(switches.pipeName->size() <= kSwitchValueLimit);
        FUZZ_CHECK(switches.pipeName->find_first_of(std::string_view(" \t\n\v\f\r\0", 7)) == std::string::npos);
    }
    return 0;
}

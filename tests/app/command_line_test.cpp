#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

CommandLineSwitches Parse(std::vector<std::string_view> arguments)
{
    return ParseCommandLine(arguments);
}

TEST(CommandLine, EverySpellingOfTheSwitches)
{
    const struct {
        std::vector<std::string_view> arguments;
        std::optional<std::string> pipeName;
        bool iconify;
    } cases[] = {
        {{"/PIPE:\\PIPE\\OTHER"}, "\\PIPE\\OTHER", false},
        {{"-pipe=\\PIPE\\OTHER"}, "\\PIPE\\OTHER", false},
        {{"PIPE:\\PIPE\\OTHER"}, "\\PIPE\\OTHER", false},
        {{"/P:\\PIPE\\OTHER"}, "\\PIPE\\OTHER", false},
        {{"/Pxyz=\\PIPE\\OTHER"}, "\\PIPE\\OTHER", false},  // only the first letter counts
        {{"p=/run/tarvik/cmd"}, "/run/tarvik/cmd", false},
        {{"/PIPE:a=b:c"}, "a=b:c", false},                   // the first ':' or '=' ends the name
        {{"/PIPE:\\PIPE\\X rest of it"}, "\\PIPE\\X", false}, // the value ends at white space
        {{"/PIPE:\\PIPE\\X\tTAB"}, "\\PIPE\\X", false},
        {{"/PIPE:\\PIPE\\X\rCR"}, "\\PIPE\\X", false},
        {{"/PIPE"}, "", false},                              // a PIPE without a value empties it
        {{"/PIPE:"}, "", false},
        {{"/PIPE: leading"}, "", false},
        {{"/PIPE:\\PIPE\\A", "-P=\\PIPE\\B"}, "\\PIPE\\B", false},  // the later one wins
        {{"/ICONIFY"}, std::nullopt, true},
        {{"-i"}, std::nullopt, true},
        {{"Iconify:whatever"}, std::nullopt, true},
        {{"/X:anything"}, std::nullopt, false},
        {{"/:value"}, std::nullopt, false},
        {{"="}, std::nullopt, false},
        {{"/"}, std::nullopt, false},
        {{""}, std::nullopt, false},
        {{"//PIPE:x"}, std::nullopt, false},  // one prefix character only: the name is "/PIPE"
        {{"--pipe=x"}, std::nullopt, false},
        {{"/ICONIFY", "/PIPE:\\PIPE\\Z", "/unknown"}, "\\PIPE\\Z", true},
        {{}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto argument : c.arguments) {
            shown += '[';
            shown += argument;
            shown += ']';
        }
        const CommandLineSwitches switches = Parse(c.arguments);
        EXPECT_EQ(switches.pipeName, c.pipeName) << shown;
        EXPECT_EQ(switches.iconify, c.iconify) << shown;
    }
}

TEST(CommandLine, PipeValueIsCutToWhatThePipeNameFieldHolds)
{
    const std::string longName(300, 'N');
    const std::string argument = "/PIPE:" + longName;
    const CommandLineSwitches switches = Parse({argument});
    ASSERT_TRUE(switches.pipeName.has_value());
    EXPECT_EQ(*switches.pipeName, longName.substr(0, 259));
}

TEST(CommandLine, ArgumentZeroIsTheProgramAndNotASwitch)
{
    const char* argv[] = {"/usr/bin/pipe-monitor", "-i", nullptr};
    const CommandLineSwitches switches = ParseCommandLine(2, argv);
    EXPECT_FALSE(switches.pipeName.has_value());
    EXPECT_TRUE(switches.iconify);
}

}  // namespace

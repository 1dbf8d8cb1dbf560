#pragma once
// Prometheus' own checker of the exposition format and of its naming rules, where the machine has
// it (scripts/setup installs it with prometheus).
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <fstream>
#include <optional>
#include <string>

inline bool HavePromtool()
{
    return !std::string(TARVIK_PROMTOOL).empty();
}

// What `promtool check metrics` says about text: empty when it finds nothing, else its exit status
// and output.
inline std::string PromtoolFindings(const std::string& text)
{
    TempDir dir;
    std::ofstream(dir.file("metrics"), std::ios::binary) << text;
    const ProgramResult check =
        RunProgram("/bin/sh", {"-c", "exec \"$0\" check metrics < \"$1\"", TARVIK_PROMTOOL, dir.file("metrics")});
    if (check.exitCode == 0 && check.out.empty() && check.err.empty())
        return {};
    return "exit " + std::to_string(check.exitCode) + ": " + check.out + check.err;
}

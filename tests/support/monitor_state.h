#pragma once
// The program state that monitor tests start from: the pipe name the tests' servers listen on by
// default, every column shown, and both channel samples as start-up leaves them.
#include "config/program_state.h"
#include "monitor/list_columns.h"
#include "support/test_pipe_name.h"

#include <cstdio>
#include <string_view>

inline void SetPipeName(Settings& settings, std::string_view name)
{
    std::snprintf(settings.pipeName, sizeof settings.pipeName, "%.*s", static_cast<int>(name.size()), name.data());
}

// clock: the state's calendar clock (a test's own, to step time by hand); none keeps the system's.
inline ProgramState MonitorTestState(CalendarClock clock = {})
{
    ProgramState state;
    SetPipeName(state.settings, kTestPipeName);
    state.settings.columns = kAllColumns;
    if (clock)
        state.clock = std::move(clock);
    state.ResetChannelSamples();
    return state;
}

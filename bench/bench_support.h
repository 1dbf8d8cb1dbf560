#pragma once
// What the monitor benchmarks set up alike: a simulated server with a given number of users, and a
// program state on the default pipe showing every column.
#include "monitor/list_columns.h"
#include "config/program_state.h"
#include "support/monitor_state.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <string>

// "user0" to "user<count - 1>", one a line; the file's path.
inline std::string WriteUsersFile(const TempDir& dir, int count)
{
    const std::string path = dir.file("users");
    std::ofstream file(path);
    for (int i = 0; i < count; ++i)
        file << "user" << i << " 0301" << i << " X.75\n";
    return path;
}

// The simulated server knowing user0 to user<count - 1>, in a pipe root of its own.
class SimulatorWithUsers {
public:
    explicit SimulatorWithUsers(int count) : sim_({"--users", WriteUsersFile(dir_, count)}) {}

private:
    TempDir dir_;
    TempPipeRoot pipeRoot_;
    SimProcess sim_;
};


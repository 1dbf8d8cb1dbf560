#pragma once
// The socket side of tarviksim: one thread, poll() over the listening socket and every client.
#include "platform/os/named_pipe_server.h"
#include "sim_faults.h"
#include "simulation.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

// Blocks SIGTERM, SIGINT and SIGHUP outside the wait, so a stop request is never lost between a
// check and the next wait; SIGUSR1 and SIGUSR2 likewise, which switch the faults on and off.
void PrepareStopSignals();

struct SimServerContext {
    NamedPipeServer& server;
    Simulation& simulation;
    std::vector<SimFault>& faults;
    std::FILE* log = nullptr;  // every request, one escaped line each
    bool faultsOn = true;      // SIGUSR1 switches the faults on, SIGUSR2 off
    std::mt19937 random{850};
};

// Serves until a stop signal arrives. Returns the process exit status.
int RunSimServer(SimServerContext& context);

// A request as one log line: printable ASCII as it is, '\' as "\\", other bytes as "\xNN".
std::string EscapeForLog(std::string_view request);

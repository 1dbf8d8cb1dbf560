#pragma once
// The command line of tarviksim.
#include "sim_faults.h"
#include "simulation.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kDefaultPipeName[] = "\\PIPE\\TARVIK.CMD";

struct SimOptions {
    std::string pipeName = kDefaultPipeName;
    std::string usersFile;  // empty: the demo users
    std::string logFile;    // empty: no log
    std::vector<SimFault> faults;
    LifeSettings life;
    std::uint32_t seed = 850;
    bool faultsOff = false;  // the faults wait for SIGUSR1
    bool help = false;
};

// False with a reason in error when the arguments are not understood.
bool ParseSimOptions(const std::vector<std::string>& arguments, SimOptions& options, std::string& error);

std::string SimHelpText();

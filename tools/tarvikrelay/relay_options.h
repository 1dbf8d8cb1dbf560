#pragma once
// The command line of tarvikrelay.
#include <string>
#include <vector>

struct RelayOptions {
    enum class Mode { None, Remote, Local };
    Mode mode = Mode::None;
    std::string pipeName = "\\PIPE\\TARVIK.CMD";
    std::string streamSocket;  // an absolute path
    bool help = false;
};

// False with a reason when the arguments do not make one relay.
bool ParseRelayOptions(const std::vector<std::string>& arguments, RelayOptions& options, std::string& error);

std::string RelayHelpText();

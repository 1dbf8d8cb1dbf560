#pragma once
// The command line of tarvikctl.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CtlOptions {
    enum class Command { None, Status, Users, Connect, Disconnect, Autodial };
    std::string pipeName = "\\PIPE\\TARVIK.CMD";
    bool json = false;
    bool help = false;
    Command command = Command::None;
    std::optional<std::int32_t> channel;  // status: nothing means both
    bool watch = false;
    std::optional<long> count;            // status --watch: rounds to take; nothing: until stopped
    std::string userName;                 // as typed (UTF-8)
    bool autodialOn = false;
};

// False with a reason when the arguments do not make one command.
bool ParseCtlOptions(const std::vector<std::string>& arguments, CtlOptions& options, std::string& error);

std::string CtlHelpText();

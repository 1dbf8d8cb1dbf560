#include "support/session_bus.h"

#include <filesystem>

namespace {

constexpr const char* kBusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kBusMonitor = "/usr/bin/dbus-monitor";
constexpr const char* kLineBuffered = "/usr/bin/stdbuf";

}  // namespace

PrivateSessionBus::PrivateSessionBus()
{
    for (const char* tool : {kBusDaemon, kBusMonitor, kLineBuffered}) {
        if (!std::filesystem::exists(tool)) {
            why_ = std::string(tool) + " is not installed (scripts/setup installs it)";
            return;
        }
    }
    if (!daemon_.Start(kBusDaemon, {"--session", "--nofork", "--nopidfile", "--address=" + address_}) ||
        !WaitFor([&] { return std::filesystem::exists(dir_.file("bus")); })) {
        why_ = "dbus-daemon did not start";
        return;
    }
    env_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
    ready_ = true;
}

bool PrivateSessionBus::Record(const std::string& interface, const std::string& file)
{
    // Line by line, so that the file holds each message as it is seen.
    return monitor_.Start("/bin/sh", {"-c", "exec " + std::string(kLineBuffered) + " -oL " + kBusMonitor + " --address " +
                                                address_ + " \"interface='" + interface + "'\" > " + file}) &&
           WaitFor([&] { return std::filesystem::exists(file); });
}

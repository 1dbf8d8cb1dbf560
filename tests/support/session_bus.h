#pragma once
// A private session bus for one test: dbus-daemon on a socket of its own, with
// DBUS_SESSION_BUS_ADDRESS pointing at it while the object lives, so that the programs a test
// starts talk to it alone; and a bus monitor that writes the messages of one interface, line by
// line, to a file.
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <optional>
#include <string>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False when dbus-daemon, dbus-monitor or stdbuf is missing or the bus did not start; Why()
    // says which.
    bool Ready() const { return ready_; }
    const std::string& Why() const { return why_; }
    const std::string& Address() const { return address_; }

    // Records every message of the interface into file; true once the monitor writes there.
    bool Record(const std::string& interface, const std::string& file);

private:
    bool ready_ = false;
    std::string why_;
    TempDir dir_;
    std::string address_ = "unix:path=" + dir_.file("bus");
    std::optional<ScopedEnv> env_;
    BackgroundProgram daemon_;
    BackgroundProgram monitor_;
};

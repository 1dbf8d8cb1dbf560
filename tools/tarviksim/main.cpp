#include "platform/os/named_pipe_server.h"
#include "serve_failure.h"
#include "sim_options.h"
#include "sim_server_loop.h"
#include "sim_users.h"
#include "simulation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tarviksim: %s\nTry 'tarviksim --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(SimHelpText().c_str(), stdout);
        return 0;
    }

    std::vector<SimUser> users = DemoUsers();
    if (!options.usersFile.empty()) {
        UsersFileResult loaded = LoadUsersFile(options.usersFile);
        if (!loaded.error.empty()) {
            if (loaded.errorLine > 0)
                std::fprintf(stderr, "tarviksim: %s:%d: %s\n", options.usersFile.c_str(), loaded.errorLine,
                             loaded.error.c_str());
            else
                std::fprintf(stderr, "tarviksim: %s: %s\n", options.usersFile.c_str(), loaded.error.c_str());
            return 1;
        }
        users = std::move(loaded.users);
    }
    if (HasHostileUsers(options.faults))
        users = HostileUsers();

    std::FILE* log = nullptr;
    if (!options.logFile.empty()) {
        log = std::fopen(options.logFile.c_str(), "a");
        if (!log) {
            std::fprintf(stderr, "tarviksim: cannot write the log %s: %s\n", options.logFile.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }

    PrepareStopSignals();
    NamedPipeServer server;
    if (const os2::Result result = server.Create(options.pipeName); result != os2::NO_ERROR) {
        std::fprintf(stderr, "tarviksim: %s\n", ServeFailure(options.pipeName, result, errno).c_str());
        if (log)
            std::fclose(log);
        return 1;
    }
    std::fprintf(stderr, "tarviksim: serving %s at %s with %zu users\n", options.pipeName.c_str(),
                 server.SocketPath().c_str(), users.size());

    Simulation simulation(std::move(users), options.life, options.seed);
    SimServerContext context{server, simulation, options.faults, log, !options.faultsOff, std::mt19937(options.seed)};
    const int status = RunSimServer(context);
    server.Close();
    if (log)
        std::fclose(log);
    std::fprintf(stderr, "tarviksim: stopped\n");
    return status;
}

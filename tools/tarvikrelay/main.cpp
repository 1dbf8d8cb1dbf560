#include "relay_loop.h"
#include "relay_options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    RelayOptions options;
    std::string error;
    if (!ParseRelayOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tarvikrelay: %s\nTry 'tarvikrelay --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(RelayHelpText().c_str(), stdout);
        return 0;
    }
    PrepareRelaySignals();
    return RunRelay(options, stderr);
}

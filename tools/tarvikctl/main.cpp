#include "ctl_commands.h"
#include "ctl_options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    CtlOptions options;
    std::string error;
    if (!ParseCtlOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tarvikctl: %s\nTry 'tarvikctl --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CtlHelpText().c_str(), stdout);
        return 0;
    }
    if (options.watch)
        StopWatchOnInterrupt();
    return RunCtlCommand(options, stdout, stderr);
}

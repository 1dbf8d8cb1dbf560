#include "support/exporter_process.h"

#include <signal.h>

#include <cstdlib>

ExporterProcess::ExporterProcess(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "--web.listen-address=127.0.0.1:0");
    if (!program_.Start(TARVIK_EXPORTER_PATH, arguments))
        return;
    // The first line: "serving http://127.0.0.1:PORT/metrics ...".
    WaitFor([&] {
        const std::string err = program_.ErrorOutput();
        const std::size_t at = err.find("://127.0.0.1:");
        if (at != std::string::npos && err.find('/', at + 3) != std::string::npos)
            port_ = std::atoi(err.c_str() + at + 13);
        return port_ != 0 || !program_.Running();
    });
}

ProgramResult ExporterProcess::Stop()
{
    return program_.Stop(SIGTERM);
}

#pragma once
// The built tarvik-exporter, listening on a free port of the loopback address, which it names on
// stderr; ended with SIGTERM when the object goes.
#include "support/program_runner.h"

#include <string>
#include <vector>

class ExporterProcess {
public:
    // arguments: besides the listen address, which is 127.0.0.1 and any free port.
    explicit ExporterProcess(std::vector<std::string> arguments = {});
    // 0 when it did not start to serve.
    int Port() const { return port_; }
    BackgroundProgram& Program() { return program_; }
    ProgramResult Stop();

private:
    BackgroundProgram program_;
    int port_ = 0;
};

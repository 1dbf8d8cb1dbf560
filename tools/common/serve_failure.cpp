#include "serve_failure.h"

#include "platform/os/pipe_trust.h"

#include <cstring>

std::string ServeFailure(std::string_view pipeName, os2::Result result, int cause)
{
    const std::string name(pipeName);
    if (result == os2::ERROR_PIPE_BUSY)
        return "another server already listens on " + name + "; not started";
    if (const auto refused = PipeRootProblemFor(pipeName))
        return "cannot serve " + name + ": refused, " + *refused;
    return "cannot serve " + name + " (result " + std::to_string(result) + "): " + std::strerror(cause);
}

#pragma once
// Why a tool could not serve a command pipe, in the same words for every tool that serves one.
#include "platform/os/os2_codes.h"

#include <string>
#include <string_view>

// After NamedPipeServer::Create failed with result and errno cause: a live server holds the
// name, the pipe root is refused (and why), or the system's reason.
std::string ServeFailure(std::string_view pipeName, os2::Result result, int cause);

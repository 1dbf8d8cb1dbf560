#pragma once
// Runs one tarvikctl command against the server and writes what people or programs should see.
#include "ctl_options.h"

#include <cstdio>

// The process exit status: 0 success, 1 the pipe or the server failed, 2 wrong usage.
int RunCtlCommand(const CtlOptions& options, std::FILE* out, std::FILE* err);

// Makes an interrupt end a running --watch after the current round.
void StopWatchOnInterrupt();

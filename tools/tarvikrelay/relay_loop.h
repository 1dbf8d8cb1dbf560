#pragma once
// The relay's one thread: poll() over its listening socket and both ends of every connection it
// carries. Each connection of one end gets a connection of its own at the other; messages go
// across one for one, and when either end closes, the other is closed once what it was still
// due has gone out.
#include "relay_options.h"

#include <cstdio>

// Blocks SIGTERM, SIGINT and SIGHUP outside the wait, so that a stop is never lost between a
// check and the next wait; ignores SIGPIPE.
void PrepareRelaySignals();

// Listens as options say and relays until a stop signal. What goes wrong is said on messages,
// once until it changes. Returns the exit status: 0 after a stop, 1 when the relay cannot start.
int RunRelay(const RelayOptions& options, std::FILE* messages);

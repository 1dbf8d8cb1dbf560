#pragma once
// The command pipe: one request message out, one reply message back, opened lazily and closed by
// any exchange that fails, so that the next one opens it again.
#include "pipe/command_pipe.h"
#include "platform/os/os2_codes.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kPipeReplySize = 256;

// Opens the named pipe; 0 when that fails.
PipeHandle PipeOpen(std::string_view pipeName);

// Closes a non-zero handle and returns the system's result; handle 0: nothing, 0.
os2::Result PipeClose(PipeHandle handle);

// Sends request (exactly its bytes) and receives one reply into reply, cut at its first zero byte.
// Opens the pipe into *handleSlot when it holds 0 (230 when that fails). A failed exchange closes
// the handle and stores 0 in *handleSlot; reply is then not written. No reply within timeout is
// such a failure (ERROR_TIMEOUT).
os2::Result PipeTransact(std::string_view pipeName, PipeHandle* handleSlot, std::string_view request,
                         std::string& reply, std::chrono::milliseconds timeout = kPipeReplyTimeout);

#pragma once
// The command pipe: one request message out, one reply message back, opened lazily and closed by
// any exchange that fails, so that the next one opens it again.
#include "pipe/command_pipe.h"
#include "platform/os/os2_codes.h"

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kPipeReplySize = 256;

// Sends request (exactly its bytes) and receives one reply into reply, cut at its first zero byte.
// Opens the pipe when it is closed (230 when that fails). A failed exchange closes the pipe; reply
// is then not written. No reply within the pipe's reply time-out is such a failure (ERROR_TIMEOUT).
[[nodiscard]] os2::Result PipeTransact(CommandPipe& pipe, std::string_view request, std::string& reply);

#pragma once
// The client end of a command pipe on this system: an AF_UNIX SOCK_SEQPACKET socket, so that one
// request and one reply each stay one message. The three calls keep the names and the contract of
// the original base services: open an existing endpoint by name, exchange one request for one
// reply, close. Results are OS/2 codes; errno never leaves this layer.
#include "platform/os/os2_codes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

using HPIPE = std::uint32_t;  // never 0 for an open pipe; each open gets a value of its own

// Connects to the pipe's socket (pipe_names.h), without waiting for a busy server. On success
// stores the new handle in *pipe and returns 0; otherwise leaves *pipe alone and returns
// ERROR_FILE_NOT_FOUND (nothing listens there), ERROR_PIPE_BUSY (the server's backlog is full),
// ERROR_INVALID_NAME (not a pipe name, or too long for a socket address), ERROR_ACCESS_DENIED (no
// permission, a pipe root or a server that is not trusted: pipe_trust.h), or another code.
[[nodiscard]] os2::Result DosOpen(std::string_view pipeName, HPIPE* pipe);

// Sends request as exactly its bytes and receives one reply message into reply. A reply longer
// than replySize fails with ERROR_MORE_DATA; replySize bytes exactly is a success. An empty reply
// is a success with *bytesRead 0, told apart from a hang-up (ERROR_BROKEN_PIPE). No reply (or a
// send that cannot go out) within timeout: ERROR_TIMEOUT. An unknown handle: ERROR_INVALID_HANDLE.
// reply may be written even when the call fails.
[[nodiscard]] os2::Result DosTransactNPipe(HPIPE pipe, std::string_view request, char* reply, std::size_t replySize,
                             std::size_t* bytesRead, std::chrono::milliseconds timeout);

// The two halves of DosTransactNPipe for a caller that waits elsewhere (an event loop): each
// does what it can at once and returns ERROR_NO_DATA instead of waiting. Otherwise their
// results are those of DosTransactNPipe.
[[nodiscard]] os2::Result PipeSendNoWait(HPIPE pipe, std::string_view request);
[[nodiscard]] os2::Result PipeReceiveNoWait(HPIPE pipe, char* reply, std::size_t replySize, std::size_t* bytesRead);

// The socket behind an open handle, to wait on for readiness; -1 for a handle that is not open.
// It stays the handle's until DosClose.
int PipeDescriptor(HPIPE pipe);

// Closes the handle: 0, or ERROR_INVALID_HANDLE when it is not open.
[[nodiscard]] os2::Result DosClose(HPIPE pipe);

// The OS/2 code for a failed socket call's errno.
os2::Result PipeResultFromErrno(int error);

#include "pipe/pipe_transport.h"

#include "platform/named_pipe.h"

#include <cstring>

PipeHandle PipeOpen(std::string_view pipeName)
{
    HPIPE pipe = 0;
    return DosOpen(pipeName, &pipe) == os2::NO_ERROR ? pipe : 0;
}

os2::Result PipeClose(PipeHandle handle)
{
    return handle == 0 ? os2::NO_ERROR : DosClose(handle);
}

os2::Result PipeTransact(std::string_view pipeName, PipeHandle* handleSlot, std::string_view request,
                         std::string& reply, std::chrono::milliseconds timeout)
{
    if (!handleSlot)
        return os2::ERROR_INVALID_PARAMETER;
    char buffer[kPipeReplySize] = {};
    if (*handleSlot == 0)
        *handleSlot = PipeOpen(pipeName);
    if (*handleSlot == 0)
        return os2::ERROR_BAD_PIPE;

    std::size_t received = 0;
    const os2::Result result = DosTransactNPipe(*handleSlot, request, buffer, sizeof buffer, &received, timeout);
    if (result != os2::NO_ERROR) {
        PipeClose(*handleSlot);
        *handleSlot = 0;
        return result;
    }
    // A full buffer has no terminating zero of its own: the reply is at most what was received.
    const void* zero = std::memchr(buffer, 0, received);
    reply.assign(buffer, zero ? static_cast<const char*>(zero) - buffer : received);
    return os2::NO_ERROR;
}

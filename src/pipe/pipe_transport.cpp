#include "pipe/pipe_transport.h"

#include "pipe/pipe_exchange.h"
#include "platform/os/named_pipe.h"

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
    PipeExchange exchange(pipeName, handleSlot, request, timeout);
    RunToEnd(exchange);
    if (exchange.Result() == os2::NO_ERROR)
        reply = exchange.Reply();
    return exchange.Result();
}

#include "pipe/pipe_transport.h"

#include "pipe/pipe_exchange.h"

os2::Result PipeTransact(CommandPipe& pipe, std::string_view request, std::string& reply)
{
    PipeExchange exchange(pipe, request);
    RunToEnd(exchange);
    if (exchange.Result() == os2::NO_ERROR)
        reply = exchange.Reply();
    return exchange.Result();
}

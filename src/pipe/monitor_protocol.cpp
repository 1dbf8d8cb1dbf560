#include "pipe/monitor_protocol.h"

#include "pipe/reply_parsing.h"
#include "shell/program_state.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

os2::Result Send(ProgramState& state, std::string_view request, std::string& reply)
{
    const std::string_view pipeName(state.settings.pipeName,
                                    ::strnlen(state.settings.pipeName, sizeof state.settings.pipeName));
    return PipeTransact(pipeName, &state.commandPipeHandle, request, reply, state.pipeReplyTimeout);
}

// A name is one word of the request: a space (or a zero byte, where the server's text would end)
// would let it name another user or add words of its own.
bool IsOneWord(const std::string& name)
{
    return name.find_first_of(std::string_view(" \0", 2)) == std::string::npos;
}

// A request that does not fit the 64-byte request buffer is refused whole: cut short, its name
// could be another user's.
os2::Result SendCommand(ProgramState& state, const std::string& request)
{
    if (request.size() > kRequestBufferSize - 1)
        return os2::ERROR_BUFFER_OVERFLOW;
    std::string reply;
    const os2::Result result = Send(state, request, reply);
    if (result != os2::NO_ERROR)
        return result;
    return IsTimeoutReply(reply) ? os2::ERROR_TIMEOUT : os2::NO_ERROR;
}

}  // namespace

os2::Result QueryChannelStatus(ProgramState& state, std::int32_t channel, ChannelStatus* status)
{
    if (!status)
        return os2::ERROR_INVALID_PARAMETER;
    std::string reply;
    const os2::Result result = Send(state, "CHANNELSTATUS " + std::to_string(channel), reply);
    if (result != os2::NO_ERROR)
        return result;
    const std::int32_t now = state.clock ? state.clock() : SystemCalendarSeconds();
    return ParseChannelStatusReply(reply, now, *status, status);
}

os2::Result QueryUser(ProgramState& state, bool first, UserEntry* entry)
{
    if (!entry)
        return os2::ERROR_INVALID_PARAMETER;
    std::string reply;
    const os2::Result result = Send(state, first ? "FIRSTUSER" : "NEXTUSER", reply);
    if (result != os2::NO_ERROR)
        return result;
    return ParseUserReply(reply, entry);
}

os2::Result ConnectUser(ProgramState& state, const std::string& userName, bool dial)
{
    if (!IsOneWord(userName))
        return os2::ERROR_INVALID_PARAMETER;
    return SendCommand(state, std::string(dial ? "" : "DIS") + "CONNECT " + userName);
}

os2::Result SetUserAutodial(ProgramState& state, const std::string& userName, bool on)
{
    if (!IsOneWord(userName))
        return os2::ERROR_INVALID_PARAMETER;
    return SendCommand(state, "CHANGEUSER " + userName + " AUTODIAL " + (on ? "ON" : "OFF"));
}

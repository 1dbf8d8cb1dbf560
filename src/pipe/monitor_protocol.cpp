#include "pipe/monitor_protocol.h"

#include "pipe/reply_parsing.h"

#include <memory>
#include <string>
#include <string_view>

namespace {

// What one of the four commands sends, and how its reply becomes the command's result.
struct Command {
    os2::Result refused = os2::NO_ERROR;  // not 0: nothing is sent, this is the result
    std::string request;
    std::function<os2::Result(const std::string& reply)> read;
};

// A name is one word of the request: a space (or a zero byte, where the server's text would end)
// would let it name another user or add words of its own.
bool IsOneWord(const std::string& name)
{
    return name.find_first_of(std::string_view(" \0", 2)) == std::string::npos;
}

os2::Result ReadCommandReply(const std::string& reply)
{
    return IsTimeoutReply(reply) ? os2::ERROR_TIMEOUT : os2::NO_ERROR;
}

// A request that does not fit the 64-byte request buffer is refused whole: cut short, its name
// could be another user's.
Command UserCommand(const std::string& userName, std::string request)
{
    if (!IsOneWord(userName))
        return {os2::ERROR_INVALID_PARAMETER, {}, {}};
    if (request.size() > kRequestBufferSize - 1)
        return {os2::ERROR_BUFFER_OVERFLOW, {}, {}};
    return {os2::NO_ERROR, std::move(request), ReadCommandReply};
}

Command ChannelStatusCommand(CalendarClock clock, std::int32_t channel, ChannelStatus* status)
{
    if (!status)
        return {os2::ERROR_INVALID_PARAMETER, {}, {}};
    return {os2::NO_ERROR, "CHANNELSTATUS " + std::to_string(channel), [clock = std::move(clock), status](const std::string& reply) {
                // The sample is stamped when its reply arrives.
                const std::int32_t now = clock ? clock() : SystemCalendarSeconds();
                return ParseChannelStatusReply(reply, now, *status, status);
            }};
}

Command UserQueryCommand(bool first, UserEntry* entry)
{
    if (!entry)
        return {os2::ERROR_INVALID_PARAMETER, {}, {}};
    return {os2::NO_ERROR, first ? "FIRSTUSER" : "NEXTUSER",
            [entry](const std::string& reply) { return ParseUserReply(reply, entry); }};
}

Command ConnectCommand(const std::string& userName, bool dial)
{
    return UserCommand(userName, std::string(dial ? "" : "DIS") + "CONNECT " + userName);
}

Command AutodialCommand(const std::string& userName, bool on)
{
    return UserCommand(userName, "CHANGEUSER " + userName + " AUTODIAL " + (on ? "ON" : "OFF"));
}

os2::Result Transact(CommandPipe& pipe, const Command& command)
{
    if (command.refused != os2::NO_ERROR)
        return command.refused;
    std::string reply;
    const os2::Result result = PipeTransact(pipe, command.request, reply);
    return result != os2::NO_ERROR ? result : command.read(reply);
}

void Ask(PipeRequestQueue& queue, Command command, ResultHandler done)
{
    if (command.refused != os2::NO_ERROR) {
        if (done)
            done(command.refused);
        return;
    }
    queue.Ask({std::move(command.request),
               [read = std::move(command.read), done = std::move(done)](os2::Result result, const std::string& reply) {
                   const os2::Result final = result != os2::NO_ERROR ? result : read(reply);
                   if (done)
                       done(final);
               }});
}

}  // namespace

os2::Result QueryChannelStatus(CommandPipe& pipe, const CalendarClock& clock, std::int32_t channel,
                               ChannelStatus* status)
{
    return Transact(pipe, ChannelStatusCommand(clock, channel, status));
}

os2::Result QueryUser(CommandPipe& pipe, bool first, UserEntry* entry)
{
    return Transact(pipe, UserQueryCommand(first, entry));
}

os2::Result ConnectUser(CommandPipe& pipe, const std::string& userName, bool dial)
{
    return Transact(pipe, ConnectCommand(userName, dial));
}

os2::Result SetUserAutodial(CommandPipe& pipe, const std::string& userName, bool on)
{
    return Transact(pipe, AutodialCommand(userName, on));
}

// The record lives with the request, so that its handler gets it by value whenever the reply comes.
void AskChannelStatus(PipeRequestQueue& queue, CalendarClock clock, std::int32_t channel, const ChannelStatus& previous,
                      ChannelStatusHandler done)
{
    auto sample = std::make_shared<ChannelStatus>(previous);
    Ask(queue, ChannelStatusCommand(std::move(clock), channel, sample.get()),
        [sample, done = std::move(done)](os2::Result result) {
            if (done)
                done(result, result == os2::NO_ERROR ? *sample : ChannelStatus{});
        });
}

void AskUser(PipeRequestQueue& queue, bool first, UserHandler done)
{
    auto entry = std::make_shared<UserEntry>();
    Ask(queue, UserQueryCommand(first, entry.get()), [entry, done = std::move(done)](os2::Result result) {
        if (done)
            done(result, result == os2::NO_ERROR ? std::move(*entry) : UserEntry{});
    });
}

void AskConnectUser(PipeRequestQueue& queue, const std::string& userName, bool dial, ResultHandler done)
{
    Ask(queue, ConnectCommand(userName, dial), std::move(done));
}

void AskSetUserAutodial(PipeRequestQueue& queue, const std::string& userName, bool on, ResultHandler done)
{
    Ask(queue, AutodialCommand(userName, on), std::move(done));
}

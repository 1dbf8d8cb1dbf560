#include "sim_protocol.h"

#include "platform/os/ascii_text.h"

#include <cstdio>

namespace {

std::string CapiText(std::int32_t status)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(status));
    return text;
}

const char kEndOfList[] = "END";

std::string Refusal(std::string_view reason)
{
    return "TIMEOUT " + std::string(reason);
}

std::string AnswerUser(const Simulation& simulation, UserCursor& cursor)
{
    const auto& users = simulation.Users();
    if (!cursor.started || cursor.next >= users.size())
        return kEndOfList;
    return FormatUser(users[cursor.next++]);
}

}  // namespace

std::string FormatChannelStatus(int index, const SimChannel& channel)
{
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " %c %u %u %u %u %d %u CAPI %s", channel.state,
                  channel.txBytes, channel.txPackets, channel.rxBytes, channel.rxPackets,
                  channel.seconds, channel.costs, CapiText(channel.capiStatus).c_str());
    return "STATUS " + std::to_string(index) + " " + channel.userName + numbers;
}

std::string FormatUser(const SimUserState& user)
{
    return "USER " + user.user.name + " " + user.user.number + " " + user.user.protocol +
           (user.user.autodial ? " ON" : " OFF");
}

std::string HandleRequest(Simulation& simulation, std::string_view request, UserCursor& cursor)
{
    const auto tokens = SplitTokens(request);
    if (tokens.empty())
        return Refusal("EMPTYREQUEST");
    const std::string_view command = tokens[0];

    if (EqualsIgnoringCase(command, "CHANNELSTATUS")) {
        if (tokens.size() != 2 || (tokens[1] != "0" && tokens[1] != "1"))
            return Refusal("BADCHANNEL");
        const int index = tokens[1][0] - '0';
        return FormatChannelStatus(index, simulation.Channel(index));
    }
    if (EqualsIgnoringCase(command, "FIRSTUSER") && tokens.size() == 1) {
        cursor = UserCursor{true, 0};
        return AnswerUser(simulation, cursor);
    }
    if (EqualsIgnoringCase(command, "NEXTUSER") && tokens.size() == 1)
        return AnswerUser(simulation, cursor);

    if (EqualsIgnoringCase(command, "CONNECT") || EqualsIgnoringCase(command, "DISCONNECT")) {
        if (tokens.size() != 2)
            return Refusal("BADREQUEST");
        if (EqualsIgnoringCase(command, "CONNECT")) {
            switch (simulation.Connect(tokens[1])) {
            case Simulation::ConnectResult::Dialling:
            case Simulation::ConnectResult::AlreadyConnected:
                return "OK";
            case Simulation::ConnectResult::UnknownUser:
                return Refusal("UNKNOWNUSER");
            case Simulation::ConnectResult::NoChannelFree:
                return Refusal("NOCHANNEL " + CapiText(capi::kNoChannelAvailable));
            }
        }
        switch (simulation.Disconnect(tokens[1])) {
        case Simulation::DisconnectResult::HungUp:
            return "OK";
        case Simulation::DisconnectResult::NotConnected:
            return Refusal("NOTCONNECTED");
        case Simulation::DisconnectResult::UnknownUser:
            return Refusal("UNKNOWNUSER");
        }
    }
    if (EqualsIgnoringCase(command, "CHANGEUSER")) {
        if (tokens.size() != 4 || !EqualsIgnoringCase(tokens[2], "AUTODIAL") ||
            !(EqualsIgnoringCase(tokens[3], "ON") || EqualsIgnoringCase(tokens[3], "OFF")))
            return Refusal("BADREQUEST");
        if (!simulation.SetAutodial(tokens[1], EqualsIgnoringCase(tokens[3], "ON")))
            return Refusal("UNKNOWNUSER");
        return "OK";
    }
    return Refusal("UNKNOWNCOMMAND");
}

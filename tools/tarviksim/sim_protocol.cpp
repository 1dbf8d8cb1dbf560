#include "sim_protocol.h"

#include <cctype>
#include <cstdio>

namespace {

bool SameWord(std::string_view word, std::string_view upper)
{
    if (word.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i])
            return false;
    return true;
}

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

std::vector<std::string_view> SplitTokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ')
            ++pos;
        if (pos > start)
            tokens.push_back(text.substr(start, pos - start));
    }
    return tokens;
}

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

    if (SameWord(command, "CHANNELSTATUS")) {
        if (tokens.size() != 2 || (tokens[1] != "0" && tokens[1] != "1"))
            return Refusal("BADCHANNEL");
        const int index = tokens[1][0] - '0';
        return FormatChannelStatus(index, simulation.Channel(index));
    }
    if (SameWord(command, "FIRSTUSER") && tokens.size() == 1) {
        cursor = UserCursor{true, 0};
        return AnswerUser(simulation, cursor);
    }
    if (SameWord(command, "NEXTUSER") && tokens.size() == 1)
        return AnswerUser(simulation, cursor);

    if (SameWord(command, "CONNECT") || SameWord(command, "DISCONNECT")) {
        if (tokens.size() != 2)
            return Refusal("BADREQUEST");
        if (SameWord(command, "CONNECT")) {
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
    if (SameWord(command, "CHANGEUSER")) {
        if (tokens.size() != 4 || !SameWord(tokens[2], "AUTODIAL") ||
            !(SameWord(tokens[3], "ON") || SameWord(tokens[3], "OFF")))
            return Refusal("BADREQUEST");
        if (!simulation.SetAutodial(tokens[1], SameWord(tokens[3], "ON")))
            return Refusal("UNKNOWNUSER");
        return "OK";
    }
    return Refusal("UNKNOWNCOMMAND");
}

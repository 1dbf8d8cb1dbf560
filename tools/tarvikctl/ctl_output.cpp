#include "ctl_output.h"

#include "platform/os/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

std::string Decoded(std::string_view cp850)
{
    return Cp850ToUtf8ForDisplay(cp850);
}

// For a terminal: a control character from the server could move the cursor or retitle the
// window, so each one is shown as '?'. JSON escapes them instead.
std::string Shown(std::string_view cp850)
{
    std::string text = Decoded(cp850);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

// Characters on screen, taking UTF-8 sequences as one.
std::size_t DisplayWidth(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Padded(const std::string& text, std::size_t width)
{
    const std::size_t shown = DisplayWidth(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

const char* StateWord(char state)
{
    switch (state) {
    case 'G':
        return "connected";
    case 'Y':
        return "dialling";
    case 'R':
        return "idle";
    default:
        return "unknown";
    }
}

}  // namespace

std::string JsonString(std::string_view utf8)
{
    std::string json = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string ChannelStatusJson(const ChannelStatus& s)
{
    char numbers[400];
    std::snprintf(numbers, sizeof numbers,
                  "\"channel\":%d,\"rxBytes\":%u,\"txBytes\":%u,\"rxPackets\":%u,\"txPackets\":%u,"
                  "\"seconds\":%d,\"bytesPerSecond\":%u,\"costs\":%u,\"capiStatus\":%d,\"sampleTime\":%d}",
                  s.channel, s.rxBytes, s.txBytes, s.rxPackets, s.txPackets, s.seconds, s.bytesPerSecond,
                  s.costs, s.capiStatus, s.sampleTime);
    return "{\"state\":" + JsonString(s.state ? Decoded(std::string_view(&s.state, 1)) : std::string()) +
           ",\"userName\":" + JsonString(Decoded(s.userName)) + "," + numbers;
}

std::string ChannelStatusLine(const ChannelStatus& s)
{
    const std::int32_t seconds = std::max<std::int32_t>(0, s.seconds);
    char line[400];
    std::snprintf(line, sizeof line,
                  "  rx %u B/%u pkt  tx %u B/%u pkt  time %d:%02d:%02d  rate %u B/s  costs %u  CAPI 0x%04X",
                  s.rxBytes, s.rxPackets, s.txBytes, s.txPackets, seconds / 3600, seconds / 60 % 60,
                  seconds % 60, s.bytesPerSecond, s.costs, static_cast<unsigned>(s.capiStatus));
    return "channel " + std::to_string(s.channel) + "  " +
           (s.state ? Shown(std::string_view(&s.state, 1)) : std::string("?")) + " " +
           Padded(StateWord(s.state), 9) + "  " + Padded(Shown(s.userName), 16) + line;
}

std::string UsersJson(const std::vector<UserEntry>& users)
{
    std::string json = "[";
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (i > 0)
            json += ",";
        json += "{\"name\":" + JsonString(Decoded(users[i].name)) + ",\"number\":" +
                JsonString(Decoded(users[i].number)) + ",\"protocol\":" + JsonString(Decoded(users[i].protocol)) +
                "}";
    }
    return json + "]";
}

std::string UsersTable(const std::vector<UserEntry>& users)
{
    if (users.empty())
        return "(the server knows no users)\n";
    std::size_t nameWidth = 4;
    std::size_t numberWidth = 6;
    for (const auto& user : users) {
        nameWidth = std::max(nameWidth, DisplayWidth(Shown(user.name)));
        numberWidth = std::max(numberWidth, DisplayWidth(Shown(user.number)));
    }
    std::string table = Padded("NAME", nameWidth) + "  " + Padded("NUMBER", numberWidth) + "  PROTOCOL\n";
    for (const auto& user : users)
        table += Padded(Shown(user.name), nameWidth) + "  " + Padded(Shown(user.number), numberWidth) +
                 "  " + Shown(user.protocol) + "\n";
    return table;
}

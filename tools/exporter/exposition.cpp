#include "exposition.h"

#include "platform/os/code_page.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace {

// The server's state letters and their names in the state set.
struct StateName {
    char letter;
    const char* name;
};
constexpr std::array<StateName, 3> kStates = {{{'R', "idle"}, {'Y', "dialling"}, {'G', "connected"}}};

bool HoldsUser(const ChannelStatus& channel)
{
    return channel.state == 'Y' || channel.state == 'G';
}

// Channels are counted from 1 in labels, as the monitor's lamps "Kanal 1" and "Kanal 2" are.
std::string ChannelLabel(std::size_t index)
{
    return "channel=\"" + std::to_string(index + 1) + "\"";
}

std::string Number(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("NaN");
}

void Family(std::string& out, std::string_view name, std::string_view type, std::string_view help)
{
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void Sample(std::string& out, std::string_view name, std::string_view labels, std::string_view value)
{
    out.append(name);
    if (!labels.empty())
        out.append("{").append(labels).append("}");
    out.append(" ").append(value).append("\n");
}

// The metrics with one series per channel and a number of the record as their value.
struct ChannelMetric {
    const char* name;
    const char* type;
    const char* help;
    std::int64_t (*value)(const ChannelStatus&);
};
constexpr ChannelMetric kChannelMetrics[] = {
    {"tarvik_channel_receive_bytes_total", "counter", "Bytes received on the B channel in its current or last connection.",
     [](const ChannelStatus& c) { return std::int64_t{c.rxBytes}; }},
    {"tarvik_channel_transmit_bytes_total", "counter", "Bytes sent on the B channel in its current or last connection.",
     [](const ChannelStatus& c) { return std::int64_t{c.txBytes}; }},
    {"tarvik_channel_receive_packets_total", "counter",
     "Packets received on the B channel in its current or last connection.",
     [](const ChannelStatus& c) { return std::int64_t{c.rxPackets}; }},
    {"tarvik_channel_transmit_packets_total", "counter", "Packets sent on the B channel in its current or last connection.",
     [](const ChannelStatus& c) { return std::int64_t{c.txPackets}; }},
    {"tarvik_channel_cost_units_total", "counter", "Cost units of the B channel's current or last connection.",
     [](const ChannelStatus& c) { return std::int64_t{c.costs}; }},
    {"tarvik_channel_connection_seconds", "gauge", "How long the B channel's current or last connection has lasted.",
     [](const ChannelStatus& c) { return std::int64_t{c.seconds}; }},
    {"tarvik_channel_capi_status", "gauge",
     "The CAPI status of the B channel, the cause of its last call's end while idle (0x3490 is 13456).",
     [](const ChannelStatus& c) { return std::int64_t{c.capiStatus}; }},
};

}  // namespace

std::string EscapeLabelValue(std::string_view utf8)
{
    std::string escaped;
    escaped.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '"')
            escaped += "\\\"";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::string RenderExposition(const ServerSnapshot& snapshot, std::string_view version)
{
    std::string out;
    out.reserve(4096);
    Family(out, "tarvik_up", "gauge", "Whether the last exchange with the server worked (1) or failed (0).");
    Sample(out, "tarvik_up", {}, snapshot.up ? "1" : "0");
    Family(out, "tarvik_exchange_duration_seconds", "gauge",
           "How long the requests of this scrape to the server took together.");
    Sample(out, "tarvik_exchange_duration_seconds", {}, Number(snapshot.exchangeTime.count()));

    if (snapshot.up) {
        const ChannelSamples& channels = snapshot.channels;
        Family(out, "tarvik_channel_state", "gauge",
               "The B channel's state, one series per state: 1 for the current one (idle, dialling, connected).");
        for (std::size_t i = 0; i < channels.size(); ++i)
            for (const StateName& state : kStates)
                Sample(out, "tarvik_channel_state", ChannelLabel(i) + ",state=\"" + state.name + "\"",
                       channels[i].state == state.letter ? "1" : "0");

        std::string holders;
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (HoldsUser(channels[i]))
                Sample(holders, "tarvik_channel_user_info",
                       ChannelLabel(i) + ",user=\"" + EscapeLabelValue(Cp850ToUtf8ForDisplay(channels[i].userName)) +
                           "\"",
                       "1");
        if (!holders.empty()) {
            Family(out, "tarvik_channel_user_info", "gauge", "The user that holds the B channel while it dials or is connected.");
            out += holders;
        }

        for (const ChannelMetric& metric : kChannelMetrics) {
            Family(out, metric.name, metric.type, metric.help);
            for (std::size_t i = 0; i < channels.size(); ++i)
                Sample(out, metric.name, ChannelLabel(i), std::to_string(metric.value(channels[i])));
        }
        Family(out, "tarvik_users", "gauge", "Users (connections) the server knows.");
        Sample(out, "tarvik_users", {}, std::to_string(snapshot.users));
    }

    Family(out, "tarvik_exporter_build_info", "gauge", "The exporter's version; always 1.");
    Sample(out, "tarvik_exporter_build_info", "version=\"" + EscapeLabelValue(version) + "\"", "1");
    return out;
}

#include "exposition.h"

#include "promtool_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

ServerSnapshot UpSnapshot()
{
    ServerSnapshot snapshot;
    snapshot.up = true;
    snapshot.exchangeTime = std::chrono::microseconds(250);
    snapshot.users = 5;
    for (auto& channel : snapshot.channels)
        channel.state = 'R';
    return snapshot;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The sample lines of one metric, "name{labels} value" as written.
std::vector<std::string> SamplesOf(const std::string& text, const std::string& name)
{
    std::vector<std::string> samples;
    for (const auto& line : Lines(text))
        if (line.starts_with(name + "{") || line.starts_with(name + " "))
            samples.push_back(line);
    return samples;
}

std::string ValueOf(const std::string& text, const std::string& series)
{
    for (const auto& line : Lines(text))
        if (line.starts_with(series + " "))
            return line.substr(series.size() + 1);
    return "(none)";
}

TEST(Exposition, StateSetHasOneSeriesPerStateWithTheCurrentOneAtOne)
{
    struct Case {
        char letter;
        const char* idle;
        const char* dialling;
        const char* connected;
        bool userShown;
    };
    const Case cases[] = {
        {'R', "1", "0", "0", false},
        {'Y', "0", "1", "0", true},
        {'G', "0", "0", "1", true},
        {'X', "0", "0", "0", false},  // a letter the server should not send: no state is current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        ServerSnapshot snapshot = UpSnapshot();
        snapshot.channels[1].state = c.letter;
        snapshot.channels[1].userName = "Zentrale";
        const std::string text = RenderExposition(snapshot, "1.00.3");
        EXPECT_EQ(ValueOf(text, "tarvik_channel_state{channel=\"2\",state=\"idle\"}"), c.idle);
        EXPECT_EQ(ValueOf(text, "tarvik_channel_state{channel=\"2\",state=\"dialling\"}"), c.dialling);
        EXPECT_EQ(ValueOf(text, "tarvik_channel_state{channel=\"2\",state=\"connected\"}"), c.connected);
        EXPECT_EQ(ValueOf(text, "tarvik_channel_state{channel=\"1\",state=\"idle\"}"), "1");
        EXPECT_EQ(SamplesOf(text, "tarvik_channel_user_info"),
                  c.userShown ? std::vector<std::string>{"tarvik_channel_user_info{channel=\"2\",user=\"Zentrale\"} 1"}
                              : std::vector<std::string>{});
    }
}

TEST(Exposition, UserNamesAreUtf8AndEscapedAsTheFormatWants)
{
    struct Case {
        std::string cp850;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"B\x81ro-K\x94ln", "B\xC3\xBCro-K\xC3\xB6ln"},
        {"Stra\xE1" "e\x8E", "Stra\xC3\x9F" "e\xC3\x84"},
        {"say\"hi\"", "say\\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\nlines"},
        {"cr\r\nlf", "cr\r\\nlf"},  // a carriage return is plain text to the format
        {"\\n", "\\\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ServerSnapshot snapshot = UpSnapshot();
        snapshot.channels[0].state = 'G';
        snapshot.channels[0].userName = c.cp850;
        const std::string text = RenderExposition(snapshot, "1.00.3");
        EXPECT_EQ(SamplesOf(text, "tarvik_channel_user_info"),
                  std::vector<std::string>{"tarvik_channel_user_info{channel=\"1\",user=\"" + c.label + "\"} 1"});
    }
}

TEST(Exposition, EveryMetricHasHelpAndTypeBeforeItsSamplesAndEachSeriesIsWrittenOnce)
{
    ServerSnapshot snapshot = UpSnapshot();
    snapshot.channels[0] = {'G', "Zentrale", 0, 123456, 7890, 120, 60, 95, 0, 7, 0, 0};
    snapshot.channels[1] = {'Y', "Mailbox", 1, 0, 0, 0, 0, 0, 0, 0, 0x3490, 0};
    const std::string text = RenderExposition(snapshot, "1.00.3");

    std::map<std::string, std::string> types;
    std::set<std::string> helped;
    std::set<std::string> series;
    for (const auto& line : Lines(text)) {
        ASSERT_FALSE(line.empty());
        if (line.starts_with("# HELP ")) {
            helped.insert(line.substr(7, line.find(' ', 7) - 7));
            continue;
        }
        if (line.starts_with("# TYPE ")) {
            const std::string rest = line.substr(7);
            types[rest.substr(0, rest.find(' '))] = rest.substr(rest.find(' ') + 1);
            continue;
        }
        const std::string name = line.substr(0, line.find_first_of("{ "));
        EXPECT_TRUE(helped.count(name) && types.count(name)) << line;
        EXPECT_TRUE(series.insert(line.substr(0, line.rfind(' '))).second) << "twice: " << line;
    }
    EXPECT_EQ(types, (std::map<std::string, std::string>{
                         {"tarvik_up", "gauge"},
                         {"tarvik_exchange_duration_seconds", "gauge"},
                         {"tarvik_channel_state", "gauge"},
                         {"tarvik_channel_user_info", "gauge"},
                         {"tarvik_channel_receive_bytes_total", "counter"},
                         {"tarvik_channel_transmit_bytes_total", "counter"},
                         {"tarvik_channel_receive_packets_total", "counter"},
                         {"tarvik_channel_transmit_packets_total", "counter"},
                         {"tarvik_channel_cost_units_total", "counter"},
                         {"tarvik_channel_connection_seconds", "gauge"},
                         {"tarvik_channel_capi_status", "gauge"},
                         {"tarvik_users", "gauge"},
                         {"tarvik_exporter_build_info", "gauge"},
                     }));
    // The record's send and receive sides land in the metrics of their own names.
    EXPECT_EQ(ValueOf(text, "tarvik_channel_receive_bytes_total{channel=\"1\"}"), "123456");
    EXPECT_EQ(ValueOf(text, "tarvik_channel_transmit_bytes_total{channel=\"1\"}"), "7890");
    EXPECT_EQ(ValueOf(text, "tarvik_channel_receive_packets_total{channel=\"1\"}"), "120");
    EXPECT_EQ(ValueOf(text, "tarvik_channel_transmit_packets_total{channel=\"1\"}"), "60");
    EXPECT_EQ(ValueOf(text, "tarvik_channel_connection_seconds{channel=\"1\"}"), "95");
    EXPECT_EQ(ValueOf(text, "tarvik_channel_cost_units_total{channel=\"1\"}"), "7");
    EXPECT_EQ(ValueOf(text, "tarvik_channel_capi_status{channel=\"2\"}"), "13456");
    EXPECT_EQ(ValueOf(text, "tarvik_users"), "5");
    EXPECT_EQ(ValueOf(text, "tarvik_exchange_duration_seconds"), "0.00025");
    EXPECT_EQ(ValueOf(text, "tarvik_exporter_build_info{version=\"1.00.3\"}"), "1");
}

TEST(Exposition, ALostServerLeavesOnlyUpDurationAndBuildInfo)
{
    ServerSnapshot snapshot = UpSnapshot();
    snapshot.up = false;
    snapshot.channels[0].state = 'G';
    snapshot.channels[0].userName = "Zentrale";
    const std::string text = RenderExposition(snapshot, "1.00.3");
    std::set<std::string> names;
    for (const auto& line : Lines(text))
        if (!line.starts_with("#"))
            names.insert(line.substr(0, line.find_first_of("{ ")));
    EXPECT_EQ(names, (std::set<std::string>{"tarvik_up", "tarvik_exchange_duration_seconds", "tarvik_exporter_build_info"}));
    EXPECT_EQ(ValueOf(text, "tarvik_up"), "0");
}

TEST(Exposition, PromtoolFindsNothingToSay)
{
    if (!HavePromtool())
        GTEST_SKIP() << "promtool is not installed (scripts/setup installs prometheus)";
    ServerSnapshot connected = UpSnapshot();
    connected.channels[0] = {'G', "B\x81ro\"K\\\x94ln\nX", 0, 4000000000u, 1, 2, 3, 4, 5, 6, 0x3490, 7};
    connected.channels[1] = {'Y', "Filiale-Nord", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const ServerSnapshot& snapshot : {connected, UpSnapshot(), ServerSnapshot{}})
        EXPECT_EQ(PromtoolFindings(RenderExposition(snapshot, "1.00.3")), "");
}

}  // namespace

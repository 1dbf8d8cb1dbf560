#include "exporter_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ExporterOptions, ListenAddressesInTheExportersForms)
{
    struct Case {
        std::string text;
        std::string host;
        std::uint16_t port;
        bool loopback;
    };
    const Case good[] = {
        {"localhost:9839", "localhost", 9839, true}, {"127.0.0.1:0", "127.0.0.1", 0, true},
        {"127.1.2.3:80", "127.1.2.3", 80, true},     {"[::1]:9839", "::1", 9839, true},
        {":9839", "", 9839, false},                  {"0.0.0.0:9839", "0.0.0.0", 9839, false},
        {"[::]:1", "::", 1, false},                  {"host.example:65535", "host.example", 65535, false},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        ListenAddress address;
        std::string error;
        ASSERT_TRUE(ParseListenAddress(c.text, address, error)) << error;
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(IsLoopback(address), c.loopback);
        EXPECT_EQ(ListenAddressText(address), c.text == "127.0.0.1:0" ? "127.0.0.1:0" : c.text);
    }
    for (const std::string bad : {"localhost", "localhost:", "localhost:65536", "localhost:-1", "::1:9839",
                                  "[::1:9839", "[nohost]:1", "host:12a"}) {
        ListenAddress address;
        std::string error;
        EXPECT_FALSE(ParseListenAddress(bad, address, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExporterOptions, TakesTheOptionsWithOrWithoutEqualsAndRefusesTheRest)
{
    ExporterOptions defaults;
    std::string error;
    ASSERT_TRUE(ParseExporterOptions({}, defaults, error));
    EXPECT_EQ(ListenAddressText(defaults.listen), "localhost:9839");
    EXPECT_EQ(defaults.telemetryPath, "/metrics");
    EXPECT_EQ(defaults.pipeName, "\\PIPE\\TARVIK.CMD");
    EXPECT_EQ(defaults.webConfigFile, "");

    ExporterOptions options;
    ASSERT_TRUE(ParseExporterOptions({"--web.listen-address", "[::1]:1234", "--web.telemetry-path=/m",
                                      "--pipe=/run/tarvik/cmd", "--web.config.file", "web.yml"},
                                     options, error))
        << error;
    EXPECT_EQ(ListenAddressText(options.listen), "[::1]:1234");
    EXPECT_EQ(options.telemetryPath, "/m");
    EXPECT_EQ(options.pipeName, "/run/tarvik/cmd");
    EXPECT_EQ(options.webConfigFile, "web.yml");

    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--web.listen-address"}, {"--web.telemetry-path=metrics"}, {"--pipe="}, {"--web.config.file="},
             {"--web.listen-address=9839"}, {"--listen"}, {"metrics"}}) {
        ExporterOptions refused;
        EXPECT_FALSE(ParseExporterOptions(wrong, refused, error)) << wrong[0];
    }
}

}  // namespace

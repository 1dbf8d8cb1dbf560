// The built exporter against the built simulated server, scraped over HTTP as Prometheus does.
#include "promtool_check.h"
#include "support/exporter_process.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <crypt.h>
#include <signal.h>

#include <fstream>

namespace {

using namespace std::chrono_literals;

const std::string kBueroKoeln = "B\xC3\xBCro-K\xC3\xB6ln";

struct Scrape {
    int status = 0;
    std::string body;
    std::string contentType;
};

Scrape Get(httplib::Client& client, const std::string& path = "/metrics")
{
    const auto result = client.Get(path);
    if (!result)
        return {};
    return {result->status, result->body, result->get_header_value("Content-Type")};
}

// Scrapes until the body holds every one of the lines, or gives the last scrape.
Scrape ScrapeUntil(httplib::Client& client, const std::vector<std::string>& lines)
{
    Scrape last;
    WaitFor([&] {
        last = Get(client);
        for (const auto& line : lines)
            if (last.body.find("\n" + line + "\n") == std::string::npos)
                return false;
        return true;
    });
    return last;
}

TEST(ExporterProgram, ServesTheServersChannelsAndItsLossAsPrometheusScrapesThem)
{
    TempPipeRoot root;
    SimProcess sim({"--dial-time", "100"});
    ASSERT_TRUE(sim.Listening());
    ExporterProcess exporter;
    ASSERT_NE(exporter.Port(), 0) << exporter.Program().ErrorOutput();
    httplib::Client client("127.0.0.1", exporter.Port());

    const Scrape idle = Get(client);
    ASSERT_EQ(idle.status, 200);
    EXPECT_EQ(idle.contentType, "text/plain; version=0.0.4; charset=utf-8");
    EXPECT_NE(idle.body.find("\ntarvik_up 1\n"), std::string::npos) << idle.body;
    EXPECT_NE(idle.body.find("\ntarvik_users 5\n"), std::string::npos);
    EXPECT_NE(idle.body.find("\ntarvik_channel_state{channel=\"1\",state=\"idle\"} 1\n"), std::string::npos);

    EXPECT_EQ(RunProgram(TARVIKCTL_PATH, {"connect", kBueroKoeln}).exitCode, 0);
    const Scrape connected =
        ScrapeUntil(client, {"tarvik_channel_state{channel=\"1\",state=\"connected\"} 1",
                             "tarvik_channel_user_info{channel=\"1\",user=\"" + kBueroKoeln + "\"} 1"});
    EXPECT_NE(connected.body.find("tarvik_channel_state{channel=\"1\",state=\"connected\"} 1"), std::string::npos)
        << connected.body;

    const Scrape index = Get(client, "/");
    EXPECT_EQ(index.status, 200);
    EXPECT_NE(index.body.find("<a href=\"/metrics\">"), std::string::npos);
    EXPECT_EQ(Get(client, "/other").status, 404);
    const auto posted = client.Post("/metrics", "", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);

    sim.Stop(SIGTERM);
    const Scrape lost = ScrapeUntil(client, {"tarvik_up 0"});
    EXPECT_EQ(lost.status, 200);
    EXPECT_NE(lost.body.find("\ntarvik_up 0\n"), std::string::npos) << lost.body;
    EXPECT_EQ(lost.body.find("tarvik_channel_"), std::string::npos) << lost.body;

    const ProgramResult ended = exporter.Stop();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_NE(ended.err.find("listening on the local host only"), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find("CHANNELSTATUS 0 failed with result"), std::string::npos) << ended.err;
}

TEST(ExporterProgram, PromtoolFindsNothingToSayAboutAServedNameWithALineEnd)
{
    if (!HavePromtool())
        GTEST_SKIP() << "promtool is not installed (scripts/setup installs prometheus)";
    TempPipeRoot root;
    SimProcess sim({"--dial-time", "0", "--fault", "crlf"});
    ASSERT_TRUE(sim.Listening());
    EXPECT_EQ(RunProgram(TARVIKCTL_PATH, {"connect", kBueroKoeln}).exitCode, 0);
    ExporterProcess exporter;
    ASSERT_NE(exporter.Port(), 0) << exporter.Program().ErrorOutput();
    httplib::Client client("127.0.0.1", exporter.Port());
    const Scrape scrape = ScrapeUntil(client, {"tarvik_channel_state{channel=\"1\",state=\"connected\"} 1"});
    EXPECT_NE(scrape.body.find("\\n"), std::string::npos) << scrape.body;  // the name's line end, escaped
    EXPECT_EQ(PromtoolFindings(scrape.body), "");
}

TEST(ExporterProgram, WithAWebConfigItSpeaksTlsAndAsksForThePassword)
{
    const std::string openssl = TARVIK_OPENSSL;
    if (openssl.empty())
        GTEST_SKIP() << "the openssl command is not installed";
    TempPipeRoot root;
    TempDir dir;
    const ProgramResult made = RunProgram(
        openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                  "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                  dir.file("key.pem"), "-out", dir.file("cert.pem")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    crypt_data data{};
    const std::string hash = ::crypt_r("s3cret", ::crypt_gensalt("$2b$", 4, nullptr, 0), &data);
    std::ofstream(dir.file("web.yml")) << "tls_server_config:\n  cert_file: cert.pem\n  key_file: key.pem\n"
                                       << "basic_auth_users:\n  prometheus: " << hash << "\n";

    SimProcess sim;
    ASSERT_TRUE(sim.Listening());
    ExporterProcess exporter({"--web.config.file=" + dir.file("web.yml")});
    ASSERT_NE(exporter.Port(), 0) << exporter.Program().ErrorOutput();
    httplib::SSLClient client("127.0.0.1", exporter.Port());
    client.set_ca_cert_path(dir.file("cert.pem"));
    client.enable_server_certificate_verification(true);

    const auto anonymous = client.Get("/metrics");
    ASSERT_TRUE(anonymous) << httplib::to_string(anonymous.error());
    EXPECT_EQ(anonymous->status, 401);
    EXPECT_EQ(anonymous->get_header_value("WWW-Authenticate").rfind("Basic ", 0), 0u);
    EXPECT_EQ(anonymous->body.find("tarvik_"), std::string::npos);
    client.set_basic_auth("prometheus", "wrong");
    EXPECT_EQ(client.Get("/metrics")->status, 401);
    client.set_basic_auth("prometheus", "s3cret");
    const auto scraped = client.Get("/metrics");
    ASSERT_TRUE(scraped);
    EXPECT_EQ(scraped->status, 200);
    EXPECT_NE(scraped->body.find("\ntarvik_up 1\n"), std::string::npos) << scraped->body;

    // Plain HTTP gets no answer from a TLS port.
    httplib::Client plain("127.0.0.1", exporter.Port());
    plain.set_read_timeout(2, 0);
    const auto refused = plain.Get("/metrics");
    EXPECT_TRUE(!refused || refused->status == 400);
    EXPECT_EQ(exporter.Stop().exitCode, 0);
}

TEST(ExporterProgram, SaysWhyItCannotStart)
{
    TempDir dir;
    std::ofstream(dir.file("web.yml")) << "tls_server_config:\n  cert_file: missing.pem\n  key_file: missing.pem\n";
    std::ofstream(dir.file("typo.yml")) << "basic_auth_user:\n";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--version"}, 0, ""},
        {{"--web.listen-address=localhost"}, 2, "has no port"},
        {{"--telemetry-path=/m"}, 2, "unknown option \"--telemetry-path\""},
        {{"--web.config.file=" + dir.file("typo.yml")}, 1, dir.file("typo.yml") + ":1: unknown key"},
        {{"--web.config.file=" + dir.file("web.yml")}, 1, dir.file("missing.pem") + ": cannot read"},
        {{"--web.config.file=" + dir.file("none.yml")}, 1, dir.file("none.yml") + ": cannot read"},
        {{"--web.listen-address=192.0.2.1:9839"}, 1, "cannot listen on 192.0.2.1:9839"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const ProgramResult result = RunProgram(TARVIK_EXPORTER_PATH, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(RunProgram(TARVIK_EXPORTER_PATH, {"--version"}).out, "tarvik-exporter 1.00.3\n");
    EXPECT_NE(RunProgram(TARVIK_EXPORTER_PATH, {"--help"}).out.find("--web.listen-address"), std::string::npos);
}

}  // namespace

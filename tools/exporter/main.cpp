// tarvik-exporter: the exporter's parts put on the HTTP library.
#include "basic_auth.h"
#include "exporter_options.h"
#include "exporter_routes.h"
#include "exposition.h"
#include "pipe_failure.h"
#include "scrape_cache.h"
#include "server_sampler.h"
#include "tls_context.h"
#include "web_config.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int kCannotStart = 1;
constexpr int kUsageError = 2;

// The stop signals are taken by one thread of their own, which stops the server; every other
// thread, the library's included, has them blocked.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

// Tells on stderr when the server is lost and when it answers again, once each time.
class ServerWatch {
public:
    explicit ServerWatch(std::string pipeName) : pipeName_(std::move(pipeName)) {}

    void Note(const ServerSnapshot& snapshot)
    {
        if (snapshot.up && lastUp_ == false)
            std::fprintf(stderr, "tarvik-exporter: the server answers again\n");
        if (!snapshot.up && lastUp_ != false)
            std::fprintf(stderr, "tarvik-exporter: %s\n",
                         FailureMessage(snapshot.failedRequest, snapshot.failure, pipeName_).c_str());
        lastUp_ = snapshot.up;
    }

private:
    std::string pipeName_;
    std::optional<bool> lastUp_;
};

}  // namespace

int main(int argc, char** argv)
{
    ExporterOptions options;
    std::string error;
    if (!ParseExporterOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tarvik-exporter: %s\nTry 'tarvik-exporter --help'.\n", error.c_str());
        return kUsageError;
    }
    if (options.help) {
        std::fputs(ExporterHelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(ExporterVersionText().c_str(), stdout);
        return 0;
    }
    WebConfig config;
    if (!options.webConfigFile.empty() && !LoadWebConfig(options.webConfigFile, config, error)) {
        std::fprintf(stderr, "tarvik-exporter: %s\n", error.c_str());
        return kCannotStart;
    }

    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);  // a scraper that hangs up is the library's write error

    std::unique_ptr<httplib::Server> server;
    if (config.Tls()) {
        server = std::make_unique<httplib::SSLServer>(
            [&](SSL_CTX& context) { return SetUpTlsContext(context, config.certFile, config.keyFile, error); });
        if (!server->is_valid()) {
            std::fprintf(stderr, "tarvik-exporter: %s\n", error.empty() ? "TLS cannot be set up" : error.c_str());
            return kCannotStart;
        }
    } else {
        server = std::make_unique<httplib::Server>();
    }

    ServerSampler sampler(options.pipeName);
    ServerWatch watch(options.pipeName);
    ScrapeCache cache([&] {
        const ServerSnapshot snapshot = sampler.Sample();
        watch.Note(snapshot);
        return RenderExposition(snapshot, TARVIK_VERSION);
    });
    const BasicAuth auth(config.users);
    const ExporterRoutes routes(options.telemetryPath, auth, [&] { return cache.Text(); });

    // Every request is routed here, by exact path, before the library's own (pattern) routing.
    server->set_pre_routing_handler([&](const httplib::Request& request, httplib::Response& response) {
        HttpAnswer answer = routes.Answer(request.method, request.path, request.get_header_value("Authorization"));
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers)
            response.set_header(name, value);
        response.set_content(std::move(answer.body), answer.contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
    });
    server->set_payload_max_length(64 * 1024);
    // The headers and the body go out in writes of their own; Nagle's rule would hold the body
    // back for the client's delayed acknowledgement, tens of milliseconds a scrape.
    server->set_tcp_nodelay(true);

    ListenAddress bound = options.listen;
    errno = 0;
    if (bound.port == 0) {
        const int port = server->bind_to_any_port(bound.host);
        bound.port = static_cast<std::uint16_t>(port > 0 ? port : 0);
    } else if (!server->bind_to_port(bound.host, bound.port)) {
        bound.port = 0;
    }
    if (bound.port == 0) {
        std::fprintf(stderr, "tarvik-exporter: cannot listen on %s%s%s\n", ListenAddressText(options.listen).c_str(),
                     errno != 0 ? ": " : "", errno != 0 ? std::strerror(errno) : "");
        return kCannotStart;
    }

    const std::string where = (config.Tls() ? "https://" : "http://") + ListenAddressText(bound) + options.telemetryPath;
    std::fprintf(stderr, "tarvik-exporter %s: serving %s for the pipe %s\n", TARVIK_VERSION, where.c_str(),
                 options.pipeName.c_str());
    if (!config.Tls() && !auth.Enabled()) {
        if (IsLoopback(bound))
            std::fprintf(stderr, "tarvik-exporter: no TLS and no password (no --web.config.file): listening on the "
                                 "local host only\n");
        else
            std::fprintf(stderr, "tarvik-exporter: warning: no TLS and no password (no --web.config.file), and %s "
                                 "is reachable from other machines: anyone there can read the server's state\n",
                         ListenAddressText(bound).c_str());
    } else if (!config.Tls()) {
        std::fprintf(stderr, "tarvik-exporter: warning: passwords are asked for but travel in plain text (no "
                             "tls_server_config)\n");
    }

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server->stop();
    });
    const bool served = server->listen_after_bind();
    // A server that ended by itself wakes the stopper, which then has nothing left to stop.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : kCannotStart;
}

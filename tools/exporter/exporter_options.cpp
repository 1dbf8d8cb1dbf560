#include "exporter_options.h"

#include "long_option.h"

#include <arpa/inet.h>

#ifndef TARVIK_VERSION
#error "TARVIK_VERSION comes from the build (CMakeLists.txt)"
#endif

bool ParseListenAddress(const std::string& text, ListenAddress& address, std::string& error)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        error = "the listen address \"" + text + "\" has no port (HOST:PORT, [IPV6]:PORT or :PORT)";
        return false;
    }
    std::string host = text.substr(0, colon);
    if (host.starts_with('[')) {
        if (!host.ends_with(']')) {
            error = "the listen address \"" + text + "\" opens a bracket it does not close";
            return false;
        }
        host = host.substr(1, host.size() - 2);
        in6_addr ignored{};
        if (::inet_pton(AF_INET6, host.c_str(), &ignored) != 1) {
            error = "\"" + host + "\" in brackets is not an IPv6 address";
            return false;
        }
    } else if (host.find(':') != std::string::npos) {
        error = "an IPv6 address goes in brackets: [" + host + "]" + text.substr(colon);
        return false;
    }
    std::uint16_t port = 0;
    if (!ParseNumberInRange<std::uint16_t>(text.substr(colon + 1), port, 0, 65535)) {
        error = "the port of \"" + text + "\" is not a number from 0 to 65535";
        return false;
    }
    address = {host, port};
    return true;
}

std::string ListenAddressText(const ListenAddress& address)
{
    const std::string host = address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
    return host + ":" + std::to_string(address.port);
}

bool IsLoopback(const ListenAddress& address)
{
    if (address.host == "localhost")
        return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, address.host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, address.host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool ParseExporterOptions(const std::vector<std::string>& arguments, ExporterOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        LongOption option = SplitLongOption(arguments[i]);
        const std::string& name = option.name;
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        if (name != "--web.listen-address" && name != "--web.telemetry-path" && name != "--pipe" &&
            name != "--web.config.file") {
            error = name.starts_with('-') ? "unknown option \"" + name + "\"" : "unexpected argument \"" + name + "\"";
            return false;
        }
        if (!TakeOptionValue(option, arguments, i)) {
            error = name + " needs a value";
            return false;
        }
        if (name == "--web.listen-address") {
            if (!ParseListenAddress(option.value, options.listen, error))
                return false;
        } else if (name == "--web.telemetry-path") {
            if (!option.value.starts_with('/')) {
                error = "the telemetry path begins with '/', not \"" + option.value + "\"";
                return false;
            }
            options.telemetryPath = option.value;
        } else if (name == "--pipe") {
            if (option.value.empty()) {
                error = "the pipe name is empty";
                return false;
            }
            options.pipeName = option.value;
        } else {
            if (option.value.empty()) {
                error = "the web config file name is empty";
                return false;
            }
            options.webConfigFile = option.value;
        }
    }
    return true;
}

std::string ExporterHelpText()
{
    return R"(Usage: tarvik-exporter [OPTION]...
Serves the state of one Tarvik ISDN server to Prometheus over HTTP: its B channels, their
users, traffic, time, costs and CAPI status, read through the server's command pipe.

Options:
  --web.listen-address=HOST:PORT  where to listen (default localhost:9839); [IPV6]:PORT for
                                  IPv6, :PORT for every interface
  --web.telemetry-path=PATH       the path of the metrics (default /metrics)
  --web.config.file=FILE          TLS and basic authentication (tls_server_config: with
                                  cert_file and key_file; basic_auth_users: user names and
                                  bcrypt hashes); without it, plain HTTP and no password
  --pipe NAME                     the command pipe (default \PIPE\TARVIK.CMD); \PIPE\X is the
                                  socket <pipe root>/X with X upper-cased, the root being
                                  $TARVIK_PIPE_DIR, else $XDG_RUNTIME_DIR/pipe, else
                                  /tmp/pipe-<uid>; a name starting with '/' is a socket path
  --help                          show this text
  --version                       show the version

A scrape asks the server for both channels (and for its user list once a minute); a lost server
is tarvik_up 0, not an HTTP error. Stop it with SIGTERM or Ctrl+C. Exit status: 0 after a stop
signal, 1 when it cannot start (web config, address), 2 for a wrong command line.
)";
}

std::string ExporterVersionText()
{
    return std::string("tarvik-exporter ") + TARVIK_VERSION + "\n";
}

#pragma once
// The command line of tarvik-exporter, in the form the official exporters use.
#include <cstdint>
#include <string>
#include <vector>

// The exporter's port: one of the 9100-9999 range that Prometheus exporters take their default
// ports from.
inline constexpr std::uint16_t kDefaultExporterPort = 9839;

struct ListenAddress {
    std::string host;  // empty: every interface
    std::uint16_t port = 0;  // 0: any free port, told on stderr
};

struct ExporterOptions {
    ListenAddress listen{"localhost", kDefaultExporterPort};
    std::string telemetryPath = "/metrics";
    std::string pipeName = "\\PIPE\\TARVIK.CMD";
    std::string webConfigFile;  // empty: plain HTTP, nobody asked for a password
    bool help = false;
    bool version = false;
};

// HOST:PORT, [IPV6]:PORT or :PORT (every interface). False with a reason otherwise.
bool ParseListenAddress(const std::string& text, ListenAddress& address, std::string& error);

// How an address is written back: IPv6 in brackets.
std::string ListenAddressText(const ListenAddress& address);

// Whether the address reaches only this machine: localhost, 127.0.0.0/8 or ::1.
bool IsLoopback(const ListenAddress& address);

// False with a reason when the arguments are not the exporter's.
bool ParseExporterOptions(const std::vector<std::string>& arguments, ExporterOptions& options, std::string& error);

std::string ExporterHelpText();
std::string ExporterVersionText();

#pragma once
// The Prometheus text exposition format (version 0.0.4) of one look at the server.
#include "server_sampler.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kExpositionContentType = "text/plain; version=0.0.4; charset=utf-8";

// A label value as the format writes it between its quotes: backslash, double quote and line
// feed escaped, everything else as it is (UTF-8).
std::string EscapeLabelValue(std::string_view utf8);

// Every metric with its HELP and TYPE lines. A server that is down gives only tarvik_up, the
// exchange time and the build information, so that no channel series outlives what it showed.
std::string RenderExposition(const ServerSnapshot& snapshot, std::string_view version);

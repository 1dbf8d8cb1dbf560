#pragma once
// What the exporter answers to an HTTP request, apart from the HTTP library: the metrics at the
// telemetry path, a small page at "/" that links to them, 404 elsewhere; GET and HEAD only; with
// users configured, 401 for every request without a right password.
#include "basic_auth.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class ExporterRoutes {
public:
    ExporterRoutes(std::string telemetryPath, const BasicAuth& auth, std::function<std::string()> metrics);

    // authorization: the Authorization header's value, empty when there is none.
    HttpAnswer Answer(std::string_view method, std::string_view path, std::string_view authorization) const;

private:
    std::string telemetryPath_;
    const BasicAuth& auth_;
    std::function<std::string()> metrics_;
};

#include "exporter_routes.h"

#include "exposition.h"

namespace {

std::string HtmlEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

HttpAnswer Plain(int status, std::string body)
{
    return {status, "text/plain; charset=utf-8", std::move(body), {}};
}

}  // namespace

ExporterRoutes::ExporterRoutes(std::string telemetryPath, const BasicAuth& auth, std::function<std::string()> metrics)
    : telemetryPath_(std::move(telemetryPath)), auth_(auth), metrics_(std::move(metrics))
{
}

HttpAnswer ExporterRoutes::Answer(std::string_view method, std::string_view path, std::string_view authorization) const
{
    if (!auth_.Allows(authorization)) {
        HttpAnswer answer = Plain(401, "Unauthorized\n");
        answer.headers.emplace_back("WWW-Authenticate", "Basic realm=\"tarvik-exporter\", charset=\"UTF-8\"");
        return answer;
    }
    if (path != telemetryPath_ && path != "/")
        return Plain(404, "Not found\n");
    if (method != "GET" && method != "HEAD") {
        HttpAnswer answer = Plain(405, "Method not allowed\n");
        answer.headers.emplace_back("Allow", "GET, HEAD");
        return answer;
    }
    if (path == telemetryPath_)
        return {200, std::string(kExpositionContentType), metrics_(), {}};
    const std::string link = HtmlEscaped(telemetryPath_);
    return {200, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><title>Tarvik exporter</title></head>\n<body><h1>Tarvik exporter</h1>\n"
            "<p><a href=\"" + link + "\">" + link + "</a></p>\n</body></html>\n",
            {}};
}

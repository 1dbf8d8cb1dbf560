#include "exporter_routes.h"

#include <crypt.h>

#include <gtest/gtest.h>

namespace {

TEST(ExporterRoutes, EachRequestGetsItsAnswerAndAPasswordGuardsThemAll)
{
    crypt_data data{};
    const BasicAuth auth({{"u", ::crypt_r("p", ::crypt_gensalt("$2b$", 4, nullptr, 0), &data)}});
    int scrapes = 0;
    const ExporterRoutes routes("/m&<x>", auth, [&] {
        ++scrapes;
        return std::string("tarvik_up 1\n");
    });
    const std::string right = "Basic dTpw";  // u:p
    struct Case {
        std::string method;
        std::string path;
        std::string authorization;
        int status;
        std::string body;  // its beginning
    };
    const std::vector<Case> cases = {
        {"GET", "/m&<x>", right, 200, "tarvik_up 1\n"},
        {"HEAD", "/m&<x>", right, 200, "tarvik_up 1\n"},
        {"GET", "/", right, 200, "<!DOCTYPE html>"},
        {"GET", "/metrics", right, 404, "Not found"},
        {"POST", "/m&<x>", right, 405, "Method not allowed"},
        {"GET", "/m&<x>", "", 401, "Unauthorized"},
        {"GET", "/nothing", "", 401, "Unauthorized"},  // not even which paths exist
        {"GET", "/", "Basic dTpx", 401, "Unauthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.authorization);
        const HttpAnswer answer = routes.Answer(c.method, c.path, c.authorization);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body.substr(0, c.body.size()), c.body);
    }
    EXPECT_EQ(scrapes, 2);  // only the metrics ask the server
    EXPECT_NE(routes.Answer("GET", "/", right).body.find("<a href=\"/m&amp;&lt;x&gt;\">"), std::string::npos);
    EXPECT_EQ(routes.Answer("GET", "/m&<x>", right).contentType, "text/plain; version=0.0.4; charset=utf-8");
    const HttpAnswer refused = routes.Answer("GET", "/", "");
    ASSERT_EQ(refused.headers.size(), 1u);
    EXPECT_EQ(refused.headers[0].first, "WWW-Authenticate");
    EXPECT_EQ(routes.Answer("DELETE", "/", right).headers,
              (std::vector<std::pair<std::string, std::string>>{{"Allow", "GET, HEAD"}}));
}

}  // namespace

// The exporter's web config. A file is taken whole or refused with a line of its own; what is
// taken is TLS with both files or none, and users with bcrypt hashes and names that basic
// authentication can send.
#include "fuzz_support.h"

#include "web_config.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    WebConfig config;
    config.certFile = "before";
    std::string error;
    if (!ParseWebConfig(text, "web.yml", "/etc/", config, error)) {
        FUZZ_CHECK(config.certFile == "before");
        FUZZ_CHECK(error.starts_with("web.yml:"));
        const long line = std::strtol(error.c_str() + 8, nullptr, 10);
        const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
        FUZZ_CHECK(line >= 1 && line <= lines);
        return 0;
    }
    FUZZ_CHECK(config.certFile.empty() == config.keyFile.empty());
    for (const std::string* file : {&config.certFile, &config.keyFile})
        FUZZ_CHECK(file->empty() || file->starts_with('/'));
    for (const auto& [user, hash] : config.users) {
        FUZZ_CHECK(!user.empty() && user.find(':') == std::string::npos);
        FUZZ_CHECK(IsBcryptHash(hash));
    }
    return 0;
}

// The exposition text of server replies with names of any bytes. Every line ends where the format
// says, and the user label reads back, unescaped, as the name in UTF-8.
// Input: the state letters of both channels, then the two names, split at the first zero byte.
#include "fuzz_support.h"

#include "exposition.h"
#include "platform/os/code_page.h"

namespace {

// The label value between its quotes, the format's escapes undone; false for a broken one.
bool Unescape(std::string_view escaped, std::string& text)
{
    text.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '"' || escaped[i] == '\n')
            return false;
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return false;
        if (escaped[i] == 'n')
            text += '\n';
        else if (escaped[i] == '\\' || escaped[i] == '"')
            text += escaped[i];
        else
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view text = AsText(data, size);
    ServerSnapshot snapshot;
    snapshot.up = true;
    snapshot.channels[0].state = text[0];
    snapshot.channels[1].state = text[1];
    const std::string_view names = text.substr(2);
    const std::size_t split = names.find('\0');
    snapshot.channels[0].userName = std::string(names.substr(0, split));
    snapshot.channels[1].userName = split == std::string_view::npos ? "" : std::string(names.substr(split + 1));

    const std::string out = RenderExposition(snapshot, "1.00.3");
    FUZZ_CHECK(out.ends_with('\n'));
    FUZZ_CHECK(IsUtf8(out));
    std::size_t users = 0;
    for (std::size_t pos = 0; pos < out.size();) {
        const std::size_t end = out.find('\n', pos);
        const std::string_view line = std::string_view(out).substr(pos, end - pos);
        pos = end + 1;
        constexpr std::string_view kUser = "tarvik_channel_user_info{channel=\"";
        if (!line.starts_with(kUser))
            continue;
        const std::size_t channel = static_cast<std::size_t>(line[kUser.size()] - '1');
        FUZZ_CHECK(channel < 2);
        const std::string_view rest = line.substr(kUser.size() + 1);
        FUZZ_CHECK(rest.starts_with("\",user=\"") && rest.ends_with("\"} 1"));
        std::string name;
        FUZZ_CHECK(Unescape(rest.substr(8, rest.size() - 8 - 4), name));
        FUZZ_CHECK(name == Cp850ToUtf8ForDisplay(snapshot.channels[channel].userName));
        ++users;
    }
    std::size_t holders = 0;
    for (const auto& channel : snapshot.channels)
        holders += channel.state == 'Y' || channel.state == 'G';
    FUZZ_CHECK(users == holders);
    return 0;
}

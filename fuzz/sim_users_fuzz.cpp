// The simulated server's users file. A file is taken whole or refused with the line at fault;
// every user taken fits the monitor's requests, and the monitor reads back the user the server
// lists.
#include "fuzz_support.h"

#include "pipe/monitor_protocol.h"
#include "pipe/reply_parsing.h"
#include "sim_protocol.h"
#include "sim_users.h"

#include <set>

namespace {

bool IsPlainWord(const std::string& field)
{
    if (field.empty())
        return false;
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

void CheckUserAsTheMonitorSeesIt(const SimUser& user)
{
    FUZZ_CHECK(IsPlainWord(user.name) && IsPlainWord(user.number) && IsPlainWord(user.protocol));
    FUZZ_CHECK(user.name.size() <= kMaxUserNameLength);
    FUZZ_CHECK(user.number.size() <= kMaxUserFieldLength && user.protocol.size() <= kMaxUserFieldLength);
    FUZZ_CHECK(("CHANGEUSER " + user.name + " AUTODIAL OFF").size() < kRequestBufferSize);

    const std::string reply = FormatUser(SimUserState{user, kNever});
    FUZZ_CHECK(reply.size() <= kMaxReplySize);
    UserEntry entry;
    FUZZ_CHECK(ParseUserReply(reply, &entry) == os2::NO_ERROR);
    FUZZ_CHECK(entry.name == user.name && entry.number == user.number && entry.protocol == user.protocol);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const UsersFileResult result = ParseUsers(AsText(data, size));
    if (!result.error.empty()) {
        FUZZ_CHECK(result.users.empty() && result.errorLine > 0);
        return 0;
    }
    FUZZ_CHECK(result.errorLine == 0);
    std::set<std::string> names;
    for (const SimUser& user : result.users) {
        CheckUserAsTheMonitorSeesIt(user);
        FUZZ_CHECK(names.insert(user.name).second);
    }
    return 0;
}

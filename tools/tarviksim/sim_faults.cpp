#include "sim_faults.h"

#include "long_option.h"
#include "platform/os/ascii_text.h"
#include "sim_protocol.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kMaxFaultBytes = 65536;
constexpr std::int64_t kMaxFaultDelay = 3600 * 1000;
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

std::size_t DefaultShortTokens(std::string_view command)
{
    if (command == "CHANNELSTATUS")
        return 11;
    if (command == "FIRSTUSER" || command == "NEXTUSER")
        return 2;
    return 0;
}

std::string KeepTokens(std::string_view reply, std::size_t count)
{
    std::string kept;
    for (const auto token : SplitTokens(reply)) {
        if (count-- == 0)
            break;
        if (!kept.empty())
            kept += ' ';
        kept += token;
    }
    return kept;
}

// The word of a reply that names a user: 1 in USER replies, 2 in STATUS replies.
std::string RewriteUserName(std::string_view reply, SimFault::Kind kind)
{
    auto tokens = SplitTokens(reply);
    const std::size_t nameIndex = !tokens.empty() && tokens[0] == "STATUS" ? 2 : 1;
    if (tokens.size() <= nameIndex || (tokens[0] != "STATUS" && tokens[0] != "USER"))
        return std::string(reply);
    std::string name(tokens[nameIndex]);
    std::size_t others = tokens.size() - 1;  // the spaces between the words
    for (std::size_t i = 0; i < tokens.size(); ++i)
        others += i == nameIndex ? 0 : tokens[i].size();
    switch (kind) {
    case SimFault::Kind::Cp850:
        name += "\x81\x94\xE1\x8E";  // ue oe sz Ae
        break;
    case SimFault::Kind::LongName:
        if (others < kMaxReplySize)
            name.resize(std::max(name.size(), kMaxReplySize - others), 'N');
        break;
    default:
        name.insert(name.size() / 2, "\r\n");
        break;
    }
    std::string rewritten;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            rewritten += ' ';
        rewritten += i == nameIndex ? std::string_view(name) : tokens[i];
    }
    return rewritten;
}

}  // namespace

std::optional<SimFault> ParseFault(std::string_view text, std::string& error)
{
    SimFault fault;
    if (const auto at = text.find('@'); at != std::string_view::npos) {
        std::string_view range = text.substr(at + 1);
        text = text.substr(0, at);
        const auto dash = range.find('-');
        const std::string_view firstText = range.substr(0, dash);
        if (!ParseNumberInRange(firstText, fault.first, std::uint64_t{1}, kUnbounded)) {
            error = "the request range must start with a number from 1";
            return std::nullopt;
        }
        if (dash == std::string_view::npos)
            fault.last = fault.first;
        else if (const auto lastText = range.substr(dash + 1); !lastText.empty() &&
                 !ParseNumberInRange(lastText, fault.last, fault.first, kUnbounded)) {
            error = "the request range must end with a number not below its start";
            return std::nullopt;
        }
    }
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        fault.command = AsciiUpper(text.substr(slash + 1));
        text = text.substr(0, slash);
        if (fault.command.empty()) {
            error = "a command must follow '/'";
            return std::nullopt;
        }
    }
    std::string_view kind = text;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        kind = text.substr(0, colon);
        std::int64_t value = 0;
        if (!ParseNumberInRange(text.substr(colon + 1), value, std::int64_t{0}, std::numeric_limits<std::int64_t>::max())) {
            error = "the value after ':' must be a number from 0";
            return std::nullopt;
        }
        fault.value = value;
    }
    struct Named {
        std::string_view name;
        SimFault::Kind kind;
    };
    static constexpr Named kKinds[] = {
        {"delay", SimFault::Kind::Delay},       {"timeout", SimFault::Kind::Timeout},
        {"short", SimFault::Kind::Short},       {"oversize", SimFault::Kind::Oversize},
        {"garbage", SimFault::Kind::Garbage},   {"close", SimFault::Kind::Close},
        {"vanish", SimFault::Kind::Vanish},     {"crash", SimFault::Kind::Crash},
        {"endless", SimFault::Kind::Endless},   {"cp850", SimFault::Kind::Cp850},
        {"longname", SimFault::Kind::LongName}, {"crlf", SimFault::Kind::CrLf},
        {"hostile", SimFault::Kind::Hostile},
    };
    for (const auto& named : kKinds) {
        if (named.name != kind)
            continue;
        fault.kind = named.kind;
        const bool sized = fault.kind == SimFault::Kind::Oversize || fault.kind == SimFault::Kind::Garbage;
        if (fault.value && sized && *fault.value > kMaxFaultBytes) {
            error = "a reply of more than " + std::to_string(kMaxFaultBytes) + " bytes is not sent";
            return std::nullopt;
        }
        if (fault.value && fault.kind == SimFault::Kind::Delay && *fault.value > kMaxFaultDelay) {
            error = "a delay of more than an hour is not a fault but a hang";
            return std::nullopt;
        }
        // The users are the server's from its start: no request chooses them.
        if (fault.kind == SimFault::Kind::Hostile && (fault.value || !fault.command.empty() ||
                                                     fault.first != 1 || fault.last != kUnbounded)) {
            error = "hostile takes no value, command or range";
            return std::nullopt;
        }
        return fault;
    }
    error = "unknown fault \"" + std::string(kind) +
            "\" (delay, timeout, short, oversize, garbage, close, vanish, crash, endless, cp850, longname, crlf, "
            "hostile)";
    return std::nullopt;
}

bool HasHostileUsers(const std::vector<SimFault>& faults)
{
    return std::any_of(faults.begin(), faults.end(),
                       [](const SimFault& fault) { return fault.kind == SimFault::Kind::Hostile; });
}

FaultOutcome ApplyFaults(std::vector<SimFault>& faults, std::string_view request, std::string reply,
                         std::mt19937& random)
{
    FaultOutcome outcome;
    if (faults.empty()) {
        outcome.reply = std::move(reply);
        return outcome;
    }
    const auto tokens = SplitTokens(request);
    const std::string command = tokens.empty() ? std::string() : AsciiUpper(tokens[0]);
    bool replaced = false;
    for (auto& fault : faults) {
        if (!fault.command.empty() && fault.command != command)
            continue;
        if ((fault.kind == SimFault::Kind::Endless && command != "NEXTUSER") || fault.kind == SimFault::Kind::Hostile)
            continue;
        const std::uint64_t number = ++fault.matched;
        if (number < fault.first || number > fault.last)
            continue;
        if (fault.kind == SimFault::Kind::Delay) {
            outcome.delayMillis += fault.value.value_or(3000);
            continue;
        }
        if (replaced)
            continue;
        replaced = true;
        switch (fault.kind) {
        case SimFault::Kind::Timeout:
            reply = "TIMEOUT";
            break;
        case SimFault::Kind::Short:
            reply = KeepTokens(reply, static_cast<std::size_t>(fault.value.value_or(
                                          static_cast<std::int64_t>(DefaultShortTokens(command)))));
            break;
        case SimFault::Kind::Oversize: {
            const auto size = static_cast<std::size_t>(fault.value.value_or(300));
            if (reply.size() < size) {
                reply += ' ';
                reply.resize(size, 'X');
            }
            break;
        }
        case SimFault::Kind::Garbage: {
            std::uniform_int_distribution<int> byte(0, 255);
            reply.assign(static_cast<std::size_t>(fault.value.value_or(64)), '\0');
            for (char& c : reply)
                c = static_cast<char>(byte(random));
            break;
        }
        case SimFault::Kind::Close:
            outcome.closeConnection = true;
            break;
        case SimFault::Kind::Vanish:
            outcome.serverEnd = FaultOutcome::End::Vanish;
            break;
        case SimFault::Kind::Crash:
            outcome.serverEnd = FaultOutcome::End::Crash;
            break;
        case SimFault::Kind::Endless:
            if (SplitTokens(reply).size() < 3)  // the end of the list
                reply = "USER ENDLESS" + std::to_string(number) + " 0" + std::to_string(number) + " X.75 OFF";
            break;
        case SimFault::Kind::Cp850:
        case SimFault::Kind::LongName:
        case SimFault::Kind::CrLf:
            reply = RewriteUserName(reply, fault.kind);
            break;
        case SimFault::Kind::Delay:
        case SimFault::Kind::Hostile:
            break;
        }
    }
    outcome.reply = std::move(reply);
    return outcome;
}

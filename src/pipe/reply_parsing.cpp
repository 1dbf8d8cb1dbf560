#include "pipe/reply_parsing.h"

#include "platform/os/ascii_text.h"
#include "platform/os/number_text.h"

#include <array>
#include <limits>

std::size_t SplitReplyTokens(std::string_view reply, std::span<std::string_view> tokens)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    const std::size_t size = reply.size();
    while (count < tokens.size()) {
        while (pos < size && reply[pos] == ' ')
            ++pos;
        if (pos == size)
            break;
        const std::size_t start = pos;
        while (pos < size && reply[pos] != ' ')
            ++pos;
        tokens[count++] = reply.substr(start, pos - start);
    }
    return count;
}

std::uint32_t ParseDecimalModulo(std::string_view token)
{
    const bool negative = TakeSpaceAndSign(token);
    std::uint32_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return negative ? 0u - value : value;
}

std::int32_t ParseHexSaturating(std::string_view token)
{
    const bool negative = TakeSpaceAndSign(token);
    if (token.size() >= 3 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X') && HexDigitValue(token[2]) >= 0)
        token.remove_prefix(2);
    // Counting stops once the value is past any 32-bit magnitude; only the side it lies on matters.
    constexpr std::uint64_t kPastRange = std::uint64_t{1} << 32;
    std::uint64_t magnitude = 0;
    for (const char c : token) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        if (magnitude < kPastRange)
            magnitude = magnitude * 16u + static_cast<std::uint64_t>(digit);
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!negative)
        return magnitude > kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(magnitude);
    return magnitude > kMax + 1 ? std::numeric_limits<std::int32_t>::min()
                                : static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
}

std::uint32_t TransferRate(const ChannelStatus& previous, const ChannelStatus& sample)
{
    const auto dt = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample.sampleTime)
                                              - static_cast<std::uint32_t>(previous.sampleTime));
    if (dt == 0)
        return 0;
    const std::uint32_t delta = sample.rxBytes + sample.txBytes - previous.rxBytes - previous.txBytes;
    const auto quotient = static_cast<std::int64_t>(static_cast<double>(delta) / static_cast<double>(dt));
    const auto rate = static_cast<std::uint32_t>(static_cast<std::uint64_t>(quotient));
    return rate > 16000 ? 0 : rate;
}

os2::Result ParseChannelStatusReply(std::string_view reply, std::int32_t sampleTime,
                                    const ChannelStatus& previous, ChannelStatus* sample)
{
    std::array<std::string_view, 12> tokens;
    if (SplitReplyTokens(reply, tokens) < tokens.size())
        return os2::ERROR_INVALID_LIST_FORMAT;
    ChannelStatus next;
    next.sampleTime = sampleTime;
    next.channel = static_cast<std::int32_t>(ParseDecimalModulo(tokens[1]));
    next.userName = tokens[2];
    next.state = tokens[3].front();
    next.txBytes = ParseDecimalModulo(tokens[4]);
    next.txPackets = ParseDecimalModulo(tokens[5]);
    next.rxBytes = ParseDecimalModulo(tokens[6]);
    next.rxPackets = ParseDecimalModulo(tokens[7]);
    next.seconds = static_cast<std::int32_t>(ParseDecimalModulo(tokens[8]));
    next.costs = ParseDecimalModulo(tokens[9]);
    next.capiStatus = ParseHexSaturating(tokens[11]);
    next.bytesPerSecond = TransferRate(previous, next);
    *sample = std::move(next);
    return os2::NO_ERROR;
}

os2::Result ParseUserReply(std::string_view reply, UserEntry* entry)
{
    std::array<std::string_view, 4> tokens;
    const std::size_t count = SplitReplyTokens(reply, tokens);
    if (count < 3)
        return os2::ERROR_INVALID_LIST_FORMAT;
    entry->name = tokens[1];
    entry->number = tokens[2];
    entry->protocol = count > 3 ? tokens[3] : std::string_view{};
    return os2::NO_ERROR;
}

bool IsTimeoutReply(std::string_view reply)
{
    constexpr std::string_view kTimeout = "TIMEOUT";
    if (reply.size() < kTimeout.size())
        return false;
    for (std::size_t i = 0; i < kTimeout.size(); ++i)
        if (AsciiUpper(reply[i]) != kTimeout[i])
            return false;
    return true;
}

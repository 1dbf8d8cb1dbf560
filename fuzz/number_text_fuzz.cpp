// Numbers read from outside text, held against the C library's readers: the scan of white space
// and sign that they all share, the server's decimal counters (modulo 2^32) and its hexadecimal
// status codes (saturating at the signed 32-bit range).
#include "fuzz_support.h"

#include "pipe/reply_parsing.h"
#include "platform/os/number_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void CheckSpaceAndSign(std::string_view text)
{
    std::string_view rest = text;
    const bool negative = TakeSpaceAndSign(rest);
    FUZZ_CHECK(text.ends_with(rest));
    const std::string_view taken = text.substr(0, text.size() - rest.size());
    std::size_t spaces = 0;
    while (spaces < taken.size() && IsCSpace(taken[spaces]))
        ++spaces;
    const std::string_view sign = taken.substr(spaces);
    FUZZ_CHECK(sign.empty() || sign == "+" || sign == "-");
    FUZZ_CHECK(negative == (sign == "-"));
    if (sign.empty())
        FUZZ_CHECK(rest.empty() || (!IsCSpace(rest.front()) && rest.front() != '+' && rest.front() != '-'));
}

void CheckAgainstCLibrary(std::string_view token)
{
    // The C readers stop at a zero byte; so do ours, as zero is neither a digit nor a blank.
    const std::string terminated(token);

    errno = 0;
    const unsigned long long decimal = std::strtoull(terminated.c_str(), nullptr, 10);
    if (errno != ERANGE)
        FUZZ_CHECK(ParseDecimalModulo(token) == static_cast<std::uint32_t>(decimal));

    const long long hex = std::strtoll(terminated.c_str(), nullptr, 16);
    constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    FUZZ_CHECK(ParseHexSaturating(token) == static_cast<std::int32_t>(std::clamp(hex, kMin, kMax)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    CheckSpaceAndSign(text);
    CheckAgainstCLibrary(text);
    return 0;
}

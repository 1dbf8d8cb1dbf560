#include "platform/os/ascii_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

TEST(AsciiText, OnlyTheLettersAToZChangeCase)
{
    // "\x84" is a in code page 850, "\xc3\xa4" the same letter in UTF-8: neither is touched.
    const std::string mixed = "Tarvik \x84\xc3\xa4 [@`{] 09";
    EXPECT_EQ(AsciiUpper(mixed), "TARVIK \x84\xc3\xa4 [@`{] 09");
    EXPECT_EQ(AsciiLower(mixed), "tarvik \x84\xc3\xa4 [@`{] 09");

    const struct {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"CHANNELSTATUS", "channelStatus", true},
        {"", "", true},
        {"True", "TRUE ", false},
        {"\x84", "\x8e", false},  // the code page's a and A are different bytes
        {"@", "`", false},        // neighbours of the letters differ by the same bit
    };
    for (const auto& c : cases)
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(AsciiText, WordsAreTheRunsBetweenSeparators)
{
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(SplitWords("  CONNECT   anna ", " "), (Words{"CONNECT", "anna"}));
    EXPECT_EQ(SplitWords("anna\t0301 \tX.75", " \t"), (Words{"anna", "0301", "X.75"}));
    EXPECT_EQ(SplitWords("anna\t0301", " "), (Words{"anna\t0301"}));
    EXPECT_EQ(SplitWords("   ", " "), Words{});
    EXPECT_EQ(SplitWords("", " "), Words{});
}

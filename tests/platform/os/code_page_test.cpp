#include "platform/os/code_page.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, ConvertsBetweenCodePage850AndUtf8BothWays)
{
    struct Case {
        const char* cp850;
        const char* utf8;
    };
    const Case cases[] = {
        {"Zentrale", "Zentrale"},
        {"B\x81ro-K\x94ln", "B\xC3\xBCro-K\xC3\xB6ln"},
        {"\x8E\x99\x9A\xE1", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F"},  // capital umlauts, sharp s
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp850ToUtf8(c.cp850), c.utf8);
        EXPECT_EQ(Utf8ToCp850(c.utf8), c.cp850);
    }
}

TEST(CodePage, EveryByteRoundTripsAndUnwritableTextFails)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const auto text = Cp850ToUtf8(all);
    ASSERT_TRUE(text);
    EXPECT_EQ(Utf8ToCp850(*text), all);

    EXPECT_FALSE(Utf8ToCp850("\xE2\x82\xAC"));  // euro sign
    EXPECT_FALSE(Utf8ToCp850("a\xFF"));         // not UTF-8
    EXPECT_FALSE(Utf8ToCp850("\xC3"));          // cut in the middle of a character
    EXPECT_EQ(Cp850ToUtf8ForDisplay("K\x94ln"), "K\xC3\xB6ln");
}

}  // namespace

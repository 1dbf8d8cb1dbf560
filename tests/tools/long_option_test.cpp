#include "long_option.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LongOption, SplitsOnlyADoubleDashWordAtItsFirstEquals)
{
    struct Case {
        std::string word, name, value;
        bool hasValue;
    };
    const Case cases[] = {
        {"--pipe=/run/a=b", "--pipe", "/run/a=b", true},
        {"--pipe=", "--pipe", "", true},
        {"--pipe", "--pipe", "", false},
        {"-p=x", "-p=x", "", false},
        {"name=x", "name=x", "", false},
    };
    for (const Case& c : cases) {
        const LongOption option = SplitLongOption(c.word);
        EXPECT_EQ(option.name, c.name) << c.word;
        EXPECT_EQ(option.value, c.value) << c.word;
        EXPECT_EQ(option.hasValue, c.hasValue) << c.word;
    }
}

TEST(LongOption, TakesTheNextWordOnlyWhenNoValueCameWithTheOption)
{
    const std::vector<std::string> words = {"--pipe", "x", "--log=y", "z", "--count"};
    std::size_t index = 0;
    LongOption pipe = SplitLongOption(words[index]);
    ASSERT_TRUE(TakeOptionValue(pipe, words, index));
    EXPECT_EQ(pipe.value, "x");
    EXPECT_EQ(index, 1u);

    index = 2;
    LongOption log = SplitLongOption(words[index]);
    ASSERT_TRUE(TakeOptionValue(log, words, index));
    EXPECT_EQ(log.value, "y");
    EXPECT_EQ(index, 2u);

    index = 4;
    LongOption count = SplitLongOption(words[index]);
    EXPECT_FALSE(TakeOptionValue(count, words, index));
    EXPECT_EQ(index, 4u);
}

TEST(LongOption, ANumberIsTheWholeTextAndInRange)
{
    int value = 7;
    for (const char* wrong : {"", "12x", " 1", "101", "-1", "99999999999"}) {
        EXPECT_FALSE(ParseNumberInRange(std::string(wrong), value, 0, 100)) << wrong;
        EXPECT_EQ(value, 7) << wrong;
    }
    EXPECT_TRUE(ParseNumberInRange(std::string("100"), value, 0, 100));
    EXPECT_EQ(value, 100);
    std::uint32_t seed = 0;
    EXPECT_TRUE(ParseNumberInRange(std::string("4294967295"), seed, 0u, UINT32_MAX));
    EXPECT_EQ(seed, UINT32_MAX);
}

}  // namespace

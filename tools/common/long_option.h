#pragma once
// Command-line words of the tools: "--name=value" or "--name value", and whole numbers in a range.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct LongOption {
    std::string name;  // the word up to its '=' ("--pipe" of "--pipe=X"), or the whole word
    std::string value;
    bool hasValue = false;  // a value came with '=' or has been taken from the next word
};

// Only a word starting with "--" is split at its first '='.
LongOption SplitLongOption(const std::string& word);

// Gives the option the next word as its value unless it has one already; false when there is no
// next word.
bool TakeOptionValue(LongOption& option, const std::vector<std::string>& words, std::size_t& index);

// The whole text is a decimal number from lowest to highest; value is left alone otherwise.
template <typename Number>
bool ParseNumberInRange(std::string_view text, Number& value, Number lowest, Number highest)
{
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || parsed < lowest ||
        parsed > highest)
        return false;
    value = parsed;
    return true;
}

#include "long_option.h"

LongOption SplitLongOption(const std::string& word)
{
    LongOption option{word, {}, false};
    if (const auto equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
        option.name.resize(equals);
        option.value = word.substr(equals + 1);
        option.hasValue = true;
    }
    return option;
}

bool TakeOptionValue(LongOption& option, const std::vector<std::string>& words, std::size_t& index)
{
    if (option.hasValue)
        return true;
    if (index + 1 >= words.size())
        return false;
    option.value = words[++index];
    option.hasValue = true;
    return true;
}

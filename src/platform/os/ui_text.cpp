#include "platform/os/ui_text.h"

namespace {

UiLanguage g_language = UiLanguage::german;
UiTextTranslator g_translator = nullptr;

// The language part of "de-DE", "de_DE.UTF-8", "de@euro" or "de".
std::string_view LanguageOf(std::string_view name)
{
    return name.substr(0, name.find_first_of("-_.@"));
}

}  // namespace

std::string TranslatedUiText(const char* context, const char* text)
{
    if (!text)
        return {};
    if (g_translator && context)
        return g_translator(context, text);
    return text;
}

void SetUiLanguage(UiLanguage language, UiTextTranslator translator)
{
    g_language = language;
    g_translator = translator;
}

UiLanguage CurrentUiLanguage() { return g_language; }

UiLanguage UiLanguageFor(const std::vector<std::string>& preferred)
{
    if (preferred.empty())
        return UiLanguage::german;
    const std::string_view first = LanguageOf(preferred.front());
    if (first.empty() || first == "C" || first == "POSIX" || first == "de")
        return UiLanguage::german;
    return UiLanguage::english;
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                out += *(values.begin() + index);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::vector<std::string> UiFileNames(std::string_view name)
{
    if (g_language == UiLanguage::german)
        return {std::string(name)};
    const auto dot = name.rfind('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    return {std::string(stem) + "-en" + std::string(extension), std::string(name)};
}

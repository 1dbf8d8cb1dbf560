#include "resources/menu_text.h"

std::string MnemonicTextToQt(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '~') {
            if (i + 1 < text.size() && text[i + 1] == '~') {
                out += '~';
                ++i;
            } else if (i + 1 < text.size()) {
                out += '&';
            }
        } else if (c == '&') {
            out += "&&";
        } else {
            out += c;
        }
    }
    return out;
}

std::string LiteralMenuText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '~')
            out += '~';
    }
    return out;
}

// The help library and the pages made from it. A damaged library still gives what it can; a page
// holds only the markup the help window writes itself, whatever the library's texts are, and its
// only links lead to pages of the library.
#include "fuzz_support.h"

#include "platform/help/help_library.h"
#include "platform/help/help_page.h"

#include <array>
#include <set>

namespace {

bool HasControlCharacter(std::string_view text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

// The length of the link opening at html[0], "<a href="index">" or "<a href="panel:N">", or 0.
std::size_t LinkOpening(std::string_view html)
{
    constexpr std::string_view kStart = "<a href=\"";
    if (!html.starts_with(kStart))
        return 0;
    const std::size_t close = html.find("\">", kStart.size());
    if (close == std::string_view::npos)
        return 0;
    const std::string_view target = html.substr(kStart.size(), close - kStart.size());
    const auto page = ParseHelpPageHref(target);
    if (!page || HelpPageHref(*page) != target)
        return 0;
    return close + 2;
}

// Every '<' starts one of the help window's own tags and every '&' one of the four escapes.
void CheckOnlyOwnMarkup(std::string_view html)
{
    constexpr std::array<std::string_view, 12> kTags = {"<h2>", "</h2>", "<h3>", "</h3>", "<p>", "</p>",
                                                        "<ul>", "</ul>", "<li>", "</li>", "<br>", "</a>"};
    constexpr std::array<std::string_view, 4> kEscapes = {"&amp;", "&lt;", "&gt;", "&quot;"};
    std::size_t at = 0;
    while (at < html.size()) {
        const std::string_view rest = html.substr(at);
        std::size_t length = 1;
        if (rest.front() == '<') {
            length = LinkOpening(rest);
            for (const std::string_view tag : kTags)
                if (length == 0 && rest.starts_with(tag))
                    length = tag.size();
        } else if (rest.front() == '&') {
            length = 0;
            for (const std::string_view escape : kEscapes)
                if (rest.starts_with(escape))
                    length = escape.size();
        } else {
            FUZZ_CHECK(rest.front() != '>' && rest.front() != '"');
        }
        FUZZ_CHECK(length > 0);
        at += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    const HelpLibrary library = ParseHelpLibrary(text);

    FUZZ_CHECK(!HasControlCharacter(library.title));
    std::set<HelpPanelId> ids;
    for (const HelpPanel& panel : library.panels) {
        FUZZ_CHECK(ids.insert(panel.id).second);
        FUZZ_CHECK(!panel.title.empty() && !HasControlCharacter(panel.title));
        for (const std::string& line : panel.body)
            FUZZ_CHECK(!HasControlCharacter(line));
        FUZZ_CHECK(library.FindPanel(panel.id) == &panel);
        CheckOnlyOwnMarkup(HelpPageHtml(library, HelpPage::Panel(panel.id)));
        HelpPanelLinks(panel);
    }
    for (const HelpIndexEntry& entry : library.index)
        FUZZ_CHECK(library.FindPanel(entry.panel) != nullptr);
    CheckOnlyOwnMarkup(HelpPageHtml(library, HelpPage::Index()));
    for (HelpPanelId missing = 0; missing < 3; ++missing)
        if (!library.FindPanel(missing))
            CheckOnlyOwnMarkup(HelpPageHtml(library, HelpPage::Panel(missing)));

    // A link target read from a page goes back to the same page.
    if (const auto page = ParseHelpPageHref(text))
        FUZZ_CHECK(ParseHelpPageHref(HelpPageHref(*page)) == page);
    return 0;
}

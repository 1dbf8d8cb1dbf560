#include "platform/help/help_page.h"

#include "platform/os/ui_text.h"


namespace {

void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
}

struct Link {
    HelpPanelId target = 0;
    std::string_view text;  // empty: the target's title
    std::size_t length = 0; // of the whole "[[...]]"
};

// A link starting at text[0] ("[["), or nullopt when it is not a well-formed one.
std::optional<Link> LinkAt(std::string_view text)
{
    if (text.substr(0, 2) != "[[")
        return std::nullopt;
    const auto close = text.find("]]", 2);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view inner = text.substr(2, close - 2);
    const auto bar = inner.find('|');
    const auto target = ParsePanelNumber(inner.substr(0, bar));
    if (!target)
        return std::nullopt;
    return Link{*target, bar == std::string_view::npos ? std::string_view{} : inner.substr(bar + 1), close + 2};
}

std::string MissingTitle(HelpPanelId id)
{
    return FillIn(UiText("HelpPage", "Thema %1"), {std::to_string(id)});
}

// Text with its links; a link to a panel the library lacks is left as plain text, not a dead end.
void AppendInline(std::string& out, const HelpLibrary& library, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find("[[", i);
        if (open == std::string_view::npos) {
            AppendEscaped(out, text.substr(i));
            return;
        }
        AppendEscaped(out, text.substr(i, open - i));
        const auto link = LinkAt(text.substr(open));
        if (!link) {
            AppendEscaped(out, "[[");
            i = open + 2;
            continue;
        }
        const HelpPanel* target = library.FindPanel(link->target);
        const std::string label = !link->text.empty() ? std::string(link->text)
                                  : target            ? target->title
                                                      : MissingTitle(link->target);
        if (target) {
            out += "<a href=\"" + HelpPageHref(HelpPage::Panel(link->target)) + "\">";
            AppendEscaped(out, label);
            out += "</a>";
        } else {
            AppendEscaped(out, label);
        }
        i = open + link->length;
    }
}

void AppendBody(std::string& out, const HelpLibrary& library, const std::vector<std::string>& body)
{
    enum class Block { None, Paragraph, List };
    Block open = Block::None;
    const auto close = [&] {
        if (open == Block::Paragraph)
            out += "</p>\n";
        else if (open == Block::List)
            out += "</li></ul>\n";
        open = Block::None;
    };
    for (const std::string& line : body) {
        const std::string_view l = line;
        if (l.empty()) {
            close();
        } else if (l.substr(0, 3) == "== ") {
            close();
            out += "<h3>";
            AppendInline(out, library, l.substr(3));
            out += "</h3>\n";
        } else if (l.substr(0, 2) == "- ") {
            if (open == Block::List) {
                out += "</li>\n<li>";
            } else {
                close();
                out += "<ul>\n<li>";
                open = Block::List;
            }
            AppendInline(out, library, l.substr(2));
        } else {
            if (open == Block::None) {
                out += "<p>";
                open = Block::Paragraph;
            } else {
                out += ' ';  // a continued paragraph or list item
            }
            const auto first = l.find_first_not_of(' ');
            AppendInline(out, library, l.substr(first == std::string_view::npos ? l.size() : first));
        }
    }
    close();
}

char IndexGroup(const std::string& keyword)
{
    if (keyword.empty())
        return '#';
    const auto c = static_cast<unsigned char>(keyword[0]);
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c);
    if (c == 0xC3 && keyword.size() > 1) {  // the umlauts file under their base letter
        switch (static_cast<unsigned char>(keyword[1])) {
        case 0xA4: case 0x84: return 'A';
        case 0xB6: case 0x96: return 'O';
        case 0xBC: case 0x9C: return 'U';
        default: break;
        }
    }
    return '#';
}

std::string IndexHtml(const HelpLibrary& library)
{
    std::string out = "<h2>";
    AppendEscaped(out, UiText("HelpPage", "Hilfeindex"));
    out += "</h2>\n";
    char group = 0;
    for (const HelpIndexEntry& entry : library.index) {
        const char g = IndexGroup(entry.keyword);
        if (g != group) {
            if (group != 0)
                out += "</p>\n";
            out += "<h3>";
            AppendEscaped(out, g == '#' ? UiText("HelpPage", "Zeichen und Ziffern") : std::string(1, g));
            out += "</h3>\n<p>";
            group = g;
        } else {
            out += "<br>\n";
        }
        out += "<a href=\"" + HelpPageHref(HelpPage::Panel(entry.panel)) + "\">";
        AppendEscaped(out, entry.keyword);
        out += "</a>";
    }
    if (group != 0)
        out += "</p>\n";
    return out;
}

}  // namespace

std::string HelpPageHref(HelpPage page)
{
    return page.isIndex ? std::string("index") : "panel:" + std::to_string(page.panel);
}

std::optional<HelpPage> ParseHelpPageHref(std::string_view href)
{
    if (href == "index")
        return HelpPage::Index();
    if (href.substr(0, 6) != "panel:")
        return std::nullopt;
    const auto id = ParsePanelNumber(href.substr(6));
    if (!id)
        return std::nullopt;
    return HelpPage::Panel(*id);
}

std::string HelpPageTitle(const HelpLibrary& library, HelpPage page)
{
    if (page.isIndex)
        return UiText("HelpPage", "Hilfeindex");
    const HelpPanel* panel = library.FindPanel(page.panel);
    return panel ? panel->title : UiText("HelpPage", "Keine Hilfe");
}

std::string HelpPageHtml(const HelpLibrary& library, HelpPage page)
{
    if (page.isIndex)
        return IndexHtml(library);
    std::string out;
    const HelpPanel* panel = library.FindPanel(page.panel);
    if (!panel) {
        out = "<h2>";
        AppendEscaped(out, UiText("HelpPage", "Keine Hilfe"));
        out += "</h2>\n<p>";
        const std::string number = std::to_string(page.panel);
        AppendEscaped(out,
                      FillIn(UiText("HelpPage", "Zu diesem Thema (Nummer %1) enthält die Hilfebibliothek keinen Text."),
                             {number}));
        out += "</p>\n<p><a href=\"index\">";
        AppendEscaped(out, UiText("HelpPage", "Hilfeindex"));
        out += "</a></p>\n";
        return out;
    }
    out += "<h2>";
    AppendEscaped(out, panel->title);
    out += "</h2>\n";
    AppendBody(out, library, panel->body);
    return out;
}

std::vector<HelpPanelId> HelpPanelLinks(const HelpPanel& panel)
{
    std::vector<HelpPanelId> links;
    for (const std::string& line : panel.body) {
        const std::string_view l = line;
        for (auto open = l.find("[["); open != std::string_view::npos; open = l.find("[[", open + 2)) {
            if (const auto link = LinkAt(l.substr(open))) {
                links.push_back(link->target);
                open += link->length - 2;
            }
        }
    }
    return links;
}

#pragma once
// What the help window shows, as HTML made from the library: one panel, the index, or the note
// that a panel is missing. Every text of the library is escaped, so a library can never inject
// markup, images or outside links; the only links are those to other pages of the same library.
//
// Body markup (see docs/help-format.md): blank lines separate paragraphs, a line "- text" is a
// list item, a line "== text" a subheading, "[[N]]" links to panel N with its title as the link
// text and "[[N|text]]" with the given text.
#include "platform/help/help_library.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelpPage {
    bool isIndex = false;
    HelpPanelId panel = 0;  // when not the index

    static HelpPage Index() { return {true, 0}; }
    static HelpPage Panel(HelpPanelId id) { return {false, id}; }
    bool operator==(const HelpPage&) const = default;
};

// Link targets inside the pages: "panel:N" and "index".
std::string HelpPageHref(HelpPage page);
std::optional<HelpPage> ParseHelpPageHref(std::string_view href);

std::string HelpPageTitle(const HelpLibrary& library, HelpPage page);
std::string HelpPageHtml(const HelpLibrary& library, HelpPage page);

// The panels that a panel's body links to, in the order written (repeats kept).
std::vector<HelpPanelId> HelpPanelLinks(const HelpPanel& panel);

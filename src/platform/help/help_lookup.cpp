#include "platform/help/help_lookup.h"

#include <algorithm>

namespace {

const HelpTableEntry* EntryFor(std::span<const HelpTableEntry> table, ResourceId windowId)
{
    const auto found = std::find_if(table.begin(), table.end(),
                                    [windowId](const HelpTableEntry& e) { return e.windowId == windowId; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::optional<HelpPanelId> ExtendedHelpPanel(std::span<const HelpTableEntry> table, ResourceId windowId)
{
    const HelpTableEntry* entry = EntryFor(table, windowId);
    if (!entry)
        return std::nullopt;
    return entry->extendedHelpPanel;
}

std::optional<HelpPanelId> ItemHelpPanel(std::span<const HelpTableEntry> table, ResourceId windowId,
                                         ResourceId itemId)
{
    const HelpTableEntry* entry = EntryFor(table, windowId);
    if (!entry)
        return std::nullopt;
    const auto found = std::find_if(entry->subtable.begin(), entry->subtable.end(),
                                    [itemId](const HelpSubtableEntry& e) { return e.itemId == itemId; });
    if (found == entry->subtable.end())
        return std::nullopt;
    return found->panel;
}

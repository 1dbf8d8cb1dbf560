#pragma once
// Which panel answers a help request, from a help table: the extended help of a window and the
// help for one of its controls or menu items.
#include "platform/help/help_library.h"
#include "platform/help/help_table.h"

#include <optional>
#include <span>

// The window's extended-help panel; nullopt when the table has no entry for the window.
std::optional<HelpPanelId> ExtendedHelpPanel(std::span<const HelpTableEntry> table, ResourceId windowId);

// The panel that the window's subtable names for the item; nullopt when either is missing.
std::optional<HelpPanelId> ItemHelpPanel(std::span<const HelpTableEntry> table, ResourceId windowId,
                                         ResourceId itemId);

#pragma once
// A help table: for each window that has help, the panel of its extended help and a subtable that
// names the panel for each of its controls and menu items. The program keeps its table among its
// resources; the help instance looks requests up in it.
#include "platform/window/resource_id.h"

#include <cstdint>
#include <span>

struct HelpSubtableEntry {
    ResourceId itemId = 0;      // a control or menu item of the window
    std::uint16_t panel = 0;
};

struct HelpTableEntry {
    ResourceId windowId = 0;
    ResourceId subtableId = 0;
    std::uint16_t extendedHelpPanel = 0;
    std::span<const HelpSubtableEntry> subtable;
};

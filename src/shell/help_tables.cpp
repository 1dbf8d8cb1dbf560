// Help table 1: for each window the help subtable of the same id and its extended-help panel.
#include "shell/resources.h"

#include <algorithm>
#include <array>

namespace {

constexpr HelpSubtableEntry Same(ResourceId id) { return {id, id}; }

// The monitor window: every control and menu item with help has the panel of its own number.
constexpr std::array<HelpSubtableEntry, 32> kMonitorSubtable{{
    Same(1000), Same(1005), Same(1007), Same(1008),
    Same(256), Same(257), Same(258), Same(260), Same(282), Same(261), Same(267), Same(269),
    Same(283), Same(270), Same(271), Same(272), Same(273), Same(274), Same(275), Same(276),
    Same(277), Same(278), Same(279), Same(280), Same(281), Same(268), Same(259),
    Same(262), Same(263), Same(264), Same(265), Same(266),
}};

constexpr std::array<HelpSubtableEntry, 1> kProductInfoSubtable{{{1000, 3000}}};

constexpr std::array<HelpSubtableEntry, 4> kPipeNameSubtable{{
    {1003, 2000}, {1000, 98}, {1001, 99}, {1002, 2000},
}};

constexpr std::array<HelpSubtableEntry, 4> kConfigPathSubtable{{
    {1502, 1700}, {1503, 1700}, {1504, 1700}, {1505, 1700},
}};

const std::array<HelpTableEntry, 4> kHelpTable{{
    {276, 276, 1700, kConfigPathSubtable},
    {256, 256, 10, kMonitorSubtable},
    {259, 259, 2000, kPipeNameSubtable},
    {257, 257, 3000, kProductInfoSubtable},
}};

}  // namespace

std::span<const HelpTableEntry> HelpTable()
{
    return kHelpTable;
}

const HelpTableEntry* FindHelpTableEntry(ResourceId windowId)
{
    const auto found = std::find_if(kHelpTable.begin(), kHelpTable.end(),
                                    [windowId](const HelpTableEntry& e) { return e.windowId == windowId; });
    return found == kHelpTable.end() ? nullptr : &*found;
}

#include "monitor/monitor_commands.h"

#include "platform/os/code_page.h"
#include "resources/menu_text.h"

#include <algorithm>
#include <utility>

namespace {

using namespace command_id;

constexpr std::array<std::pair<ResourceId, ResourceId>, 24> kPopupToMenuBar{{
    {kPopupDial, kDial},
    {kPopupHangUp, kHangUp},
    {kPopupColumnTitles, kColumnTitles},
    {kPopupFirstColumn, kShowStatus},
    {kPopupFirstColumn + 1, kShowNumber},
    {kPopupFirstColumn + 2, kShowProtocol},
    {kPopupFirstColumn + 3, kShowChannel},
    {kPopupFirstColumn + 4, kShowRxKB},
    {kPopupFirstColumn + 5, kShowTxKB},
    {kPopupFirstColumn + 6, kShowRxPackets},
    {kPopupFirstColumn + 7, kShowTxPackets},
    {kPopupFirstColumn + 8, kShowDuration},
    {kPopupFirstColumn + 9, kShowRate},
    {kPopupFirstColumn + 10, kShowCosts},
    {kPopupLastColumn, kShowCapiStatus},
    {kPopupAlwaysOnTop, kAlwaysOnTop},
    {kPopupHelpIndex, kHelpIndex},
    {kPopupExtendedHelp, kExtendedHelp},
    {kPopupHelpOnHelp, kHelpOnHelp},
    {kPopupKeysHelp, kKeysHelp},
    {kPopupProductInfo, kProductInfo},
    {kPopupQuit, kQuit},
    {kPopupCallLog, kCallLog},
    {kPopupTrafficHistory, kTrafficHistory},
}};

// Names are the server's code page 850 bytes; the menu texts are UTF-8, with "~" marking the
// mnemonic, which a name does not move.
std::string MenuName(const ConnectionRecord& row) { return LiteralMenuText(Cp850ToUtf8ForDisplay(row.name)); }

// The dial and hang-up items: texts with the selected row's name, dial for a row that is not
// connected, hang up for one that is; without a row both are disabled and the name is empty.
void AddConnectionItems(std::vector<MenuItemState>& items, ResourceId dialId, ResourceId hangUpId,
                        const ConnectionRecord* row)
{
    const std::string name = row ? MenuName(*row) : std::string();
    const bool connected = row && IsConnected(*row);
    items.push_back({dialId, LoadStringFormatted(string_id::kDialItem, name.c_str()), row && !connected, std::nullopt});
    items.push_back({hangUpId, LoadStringFormatted(string_id::kHangUpItem, name.c_str()), connected, std::nullopt});
}

void AddColumnMarks(std::vector<MenuItemState>& items, ResourceId titlesId, ResourceId firstColumnId,
                    const MenuContext& context)
{
    items.push_back({titlesId, std::nullopt, std::nullopt, context.titlesShown});
    for (std::size_t i = 0; i < kColumnItemBits.size(); ++i)
        items.push_back({static_cast<ResourceId>(firstColumnId + i), std::nullopt, std::nullopt,
                         (context.columns & kColumnItemBits[i]) != 0});
}

}  // namespace

std::optional<ResourceId> TranslatePopupCommand(ResourceId popupId)
{
    for (const auto& [popup, menuBar] : kPopupToMenuBar) {
        if (popup == popupId)
            return menuBar;
    }
    return std::nullopt;
}

std::optional<ColumnMask> ColumnBitOfCommand(ResourceId id)
{
    if (id < kFirstColumn || id >= kFirstColumn + kColumnItemBits.size())
        return std::nullopt;
    return kColumnItemBits[id - kFirstColumn];
}

std::vector<MenuItemState> PrepareMenuBarMenu(ResourceId menuId, const MenuContext& context)
{
    std::vector<MenuItemState> items;
    switch (menuId) {
    case kConnectionMenu:
        AddConnectionItems(items, kDial, kHangUp, context.selected);
        break;
    case kWindowMenu:
        items.push_back({kAlwaysOnTop, std::nullopt, std::nullopt, context.alwaysOnTop});
        break;
    case kColumnsMenu:
        AddColumnMarks(items, kColumnTitles, kFirstColumn, context);
        break;
    default:
        break;
    }
    return items;
}

std::vector<MenuItemState> PreparePopupMenu(const MenuContext& context)
{
    std::vector<MenuItemState> items;
    AddColumnMarks(items, kPopupColumnTitles, kPopupFirstColumn, context);
    items.push_back({kPopupAlwaysOnTop, std::nullopt, std::nullopt, context.alwaysOnTop});
    AddConnectionItems(items, kPopupDial, kPopupHangUp, context.selected);
    return items;
}

std::vector<UserCommands> TrayUserCommands(const std::vector<ConnectionRecord>& rows)
{
    const auto withoutShortcut = [](std::optional<std::string> text) {
        std::string item = text.value_or(std::string());
        return item.substr(0, item.find('\t'));
    };
    std::vector<UserCommands> commands;
    for (const ConnectionRecord& row : rows) {
        if (std::any_of(commands.begin(), commands.end(), [&](const UserCommands& c) { return c.name == row.name; }))
            continue;
        const std::string name = MenuName(row);
        const bool connected = IsConnected(row);
        commands.push_back({row.name, withoutShortcut(LoadStringFormatted(string_id::kDialItem, name.c_str())),
                            withoutShortcut(LoadStringFormatted(string_id::kHangUpItem, name.c_str())), !connected,
                            connected});
    }
    return commands;
}

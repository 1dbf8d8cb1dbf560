#pragma once
// The monitor window's commands: the ids of the menu bar (256), the pop-up menu of the list (258),
// the accelerators and the buttons; the translation of pop-up items to the menu bar's commands;
// and what the menus show when they open (the dial and hang-up texts with the selected
// connection's name, disabled items, check marks). No window system here.
#include "monitor/connection_record.h"
#include "monitor/list_columns.h"
#include "shell/resources.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace command_id {
// Menu bar 256.
inline constexpr ResourceId kFileMenu = 256;
inline constexpr ResourceId kQuit = 257;
inline constexpr ResourceId kConnectionMenu = 258;
inline constexpr ResourceId kDial = 260;
inline constexpr ResourceId kHangUp = 282;
inline constexpr ResourceId kPipeName = 261;
inline constexpr ResourceId kWindowMenu = 267;
inline constexpr ResourceId kColumnsMenu = 269;
inline constexpr ResourceId kColumnTitles = 283;
inline constexpr ResourceId kFirstColumn = 270;  // 270 to 281, in the order of kColumnItemBits
inline constexpr ResourceId kAlwaysOnTop = 268;
inline constexpr ResourceId kHelpMenu = 259;
inline constexpr ResourceId kHelpIndex = 262;
inline constexpr ResourceId kExtendedHelp = 263;
inline constexpr ResourceId kHelpOnHelp = 264;
inline constexpr ResourceId kKeysHelp = 265;
inline constexpr ResourceId kProductInfo = 266;
// The buttons of the monitor dialog, which arrive as commands of their own.
inline constexpr ResourceId kDialButton = 1005;
inline constexpr ResourceId kHangUpButton = 1007;
// Pop-up menu 258.
inline constexpr ResourceId kPopupMenu = 258;
inline constexpr ResourceId kPopupDial = 457;
inline constexpr ResourceId kPopupHangUp = 458;
inline constexpr ResourceId kPopupColumnTitles = 460;
inline constexpr ResourceId kPopupFirstColumn = 461;  // 461 to 472
inline constexpr ResourceId kPopupAlwaysOnTop = 473;
}  // namespace command_id

// Help panels that commands show by number.
inline constexpr std::uint16_t kHelpOnHelpPanel = 0;
inline constexpr std::uint16_t kKeysHelpPanel = 5;
inline constexpr std::uint16_t kListHelpPanel = 1000;

// Strings of the dial and hang-up items, formatted with the selected connection's name.
inline constexpr ResourceId kDialTextString = 40;
inline constexpr ResourceId kHangUpTextString = 41;

// The column bits of the twelve column items (270 to 281 and 461 to 472), in menu order. The name
// column (0x2) has no item.
inline constexpr std::array<ColumnMask, 12> kColumnItemBits{0x1,  0x4,   0x8,   0x10,  0x20,  0x40,
                                                            0x80, 0x100, 0x200, 0x400, 0x800, 0x1000};

// The menu bar's command for a pop-up item; nothing for every other id (the pop-up's submenus
// 459 and 474 among them).
std::optional<ResourceId> TranslatePopupCommand(ResourceId popupId);

// The column bit of a column command 270 to 281; nothing for other ids.
std::optional<ColumnMask> ColumnBitOfCommand(ResourceId id);

// What one menu item shows when its menu opens; an empty field leaves that attribute alone.
struct MenuItemState {
    ResourceId id = 0;
    std::optional<std::string> text;  // resource-style: "~" mnemonic, "\t" shortcut text
    std::optional<bool> enabled;
    std::optional<bool> checked;
    bool operator==(const MenuItemState&) const = default;
};

// What the menus depend on.
struct MenuContext {
    const ConnectionRecord* selected = nullptr;  // the selected row, or none
    bool titlesShown = false;
    ColumnMask columns = 0;
    bool alwaysOnTop = false;
};

// The preparation of a submenu of the menu bar as it opens (258, 267, 269; nothing for others).
std::vector<MenuItemState> PrepareMenuBarMenu(ResourceId menuId, const MenuContext& context);

// The preparation of a new pop-up menu: texts, disabled items and every check mark.
std::vector<MenuItemState> PreparePopupMenu(const MenuContext& context);

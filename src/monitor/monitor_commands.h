#pragma once
// The monitor window's commands: the ids of the menu bar (256), the pop-up menu of the list (258),
// the accelerators and the buttons; the translation of pop-up items to the menu bar's commands;
// and what the menus show when they open (the dial and hang-up texts with the selected
// connection's name, disabled items, check marks). No window system here.
#include "monitor/connection_record.h"
#include "monitor/list_columns.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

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

// The tray menu's dial and hang-up pair of one connection, with the window's texts and rules (dial
// while not connected, hang up while connected), without the window's shortcut texts.
struct UserCommands {
    std::string name;  // code page 850 bytes, as the server sent them
    std::string dialText;
    std::string hangUpText;
    bool dialEnabled = false;
    bool hangUpEnabled = false;
    bool operator==(const UserCommands&) const = default;
};

// One pair for each name of the list, in list order; a name listed twice is the first row's, as
// the samples and the commands find it.
std::vector<UserCommands> TrayUserCommands(const std::vector<ConnectionRecord>& rows);

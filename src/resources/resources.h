#pragma once
// The program's built-in resources as plain data: menus, accelerator tables, dialog templates,
// the string table and the help tables, each found by its 16-bit id. No window system here; the
// GUI target turns these tables into Qt widgets (shell/qt/resource_builder.h).
//
// Contract for the other folders (the tables and lookups are filled in by src/shell/):
#include "platform/help/help_table.h"
#include "platform/window/resource_id.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

// ---- menus -------------------------------------------------------------------------------
struct MenuItemTemplate {
    ResourceId id = 0;          // 0 for a separator
    const char* text = nullptr; // UTF-8; "~" marks the mnemonic, "\t" starts the shortcut text
    std::span<const MenuItemTemplate> submenu;  // empty unless the item opens a submenu
    bool isSeparator() const { return text == nullptr; }
};
struct MenuTemplate {
    ResourceId id = 0;
    std::span<const MenuItemTemplate> items;
};
const MenuTemplate* FindMenuTemplate(ResourceId id);  // nullptr: no such menu

// ---- accelerators ------------------------------------------------------------------------
struct AcceleratorEntry {
    char key = 0;               // the character, as typed: 'X' and 'x' are separate entries
    bool control = true;
    ResourceId command = 0;
};
struct AcceleratorTable {
    ResourceId id = 0;
    std::span<const AcceleratorEntry> entries;
};
const AcceleratorTable* FindAcceleratorTable(ResourceId id);  // nullptr: none

// ---- translation ---------------------------------------------------------------------------
// The tables hold the German originals, marked with UI_TEXT_NOOP (platform/os/ui_text.h) under
// one context per table; whoever shows a text translates it under the same context.
inline constexpr const char* kMenuTableContext = "MenuTable";
inline constexpr const char* kDialogTemplateContext = "DialogTemplate";
inline constexpr const char* kStringTableContext = "StringTable";

// ---- strings -----------------------------------------------------------------------------
// The string with this id (UTF-8, the German original), or nullptr when the table has none.
const char* FindString(ResourceId id);

// A string of the table (german) in the user's language: its translation when that has the same
// printf conversions in the same order, else german itself.
std::string StringFormatFor(const char* german);

// The string with this id in the user's language, as a text of its own (never a format); empty
// when the table has none.
std::string StringText(ResourceId id);

// Loads string id in the user's language and formats it printf-style with the arguments into a
// 4096-byte scratch area. The format is always the table's string, never an argument. nullopt
// when there is no string.
// The arguments are what printf takes: numbers and C strings (a std::string would be garbage).
std::optional<std::string> LoadStringFormattedFrom(int id, ...);
template <typename... Arguments>
std::optional<std::string> LoadStringFormatted(ResourceId id, Arguments... arguments)
{
    static_assert(((std::is_arithmetic_v<Arguments> || std::is_pointer_v<Arguments>) && ...),
                  "printf-style arguments are numbers or C strings");
    // The id goes on as an int: the variable arguments must follow a parameter that is not promoted.
    return LoadStringFormattedFrom(int{id}, arguments...);
}

// ---- dialog templates ----------------------------------------------------------------------
// Positions and sizes in dialog units, origin at the lower left of the dialog, y upward.
// (The control and style types are defined by src/resources/dialog_templates.h.)
struct DialogTemplate;
const DialogTemplate* FindDialogTemplate(ResourceId id);

// ---- help tables (the entry types are the help manager's, platform/help/help_table.h) --------
const HelpTableEntry* FindHelpTableEntry(ResourceId windowId);  // nullptr: the window has no help
std::span<const HelpTableEntry> HelpTable();

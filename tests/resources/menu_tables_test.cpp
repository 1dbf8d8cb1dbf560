#include "resources/menu_text.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The menu as one line: ids in display order, "-" for a separator, a submenu's items in ().
std::string Outline(std::span<const MenuItemTemplate> items)
{
    std::string out;
    for (const MenuItemTemplate& item : items) {
        if (!out.empty())
            out += ' ';
        out += item.isSeparator() ? "-" : std::to_string(item.id);
        if (!item.submenu.empty()) {
            out += '(';
            out += Outline(item.submenu);
            out += ')';
        }
    }
    return out;
}

const MenuItemTemplate* FindItem(std::span<const MenuItemTemplate> items, ResourceId id)
{
    for (const MenuItemTemplate& item : items) {
        if (!item.isSeparator() && item.id == id)
            return &item;
        if (const MenuItemTemplate* inner = FindItem(item.submenu, id))
            return inner;
    }
    return nullptr;
}

TEST(MenuTables, MenuBarOrderAndNesting)
{
    const MenuTemplate* bar = FindMenuTemplate(256);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Outline(bar->items),
              "256(257) 258(260 282 - 261) "
              "267(269(283 - 270 271 272 273 274 275 276 277 278 279 280 281) 268 - 284 287 285) "
              "259(262 263 264 265 - 266)");
}

TEST(MenuTables, PopupMenuOrderAndNesting)
{
    const MenuTemplate* popup = FindMenuTemplate(258);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Outline(popup->items),
              "457 458 - 459(460 - 461 462 463 464 465 466 467 468 469 470 471 472) 473 481 482 - "
              "474(475 476 477 478 - 479) - 480");
    EXPECT_EQ(FindMenuTemplate(257), nullptr);
}

TEST(MenuTables, PopupItemsReadLikeTheMenuBarCommandsTheyStandFor)
{
    const struct {
        ResourceId popupItem;
        ResourceId command;
    } kSameCommand[] = {
        {457, 260}, {458, 282}, {459, 269}, {460, 283}, {461, 270}, {462, 271}, {463, 272},
        {464, 273}, {465, 274}, {466, 275}, {467, 276}, {468, 277}, {469, 278}, {470, 279},
        {471, 280}, {472, 281}, {473, 268}, {474, 259}, {475, 262}, {476, 263}, {477, 264},
        {478, 265}, {479, 266}, {480, 257}, {481, 284}, {482, 287},
    };
    const MenuTemplate* bar = FindMenuTemplate(256);
    const MenuTemplate* popup = FindMenuTemplate(258);
    for (const auto& pair : kSameCommand) {
        SCOPED_TRACE(pair.popupItem);
        const MenuItemTemplate* a = FindItem(popup->items, pair.popupItem);
        const MenuItemTemplate* b = FindItem(bar->items, pair.command);
        ASSERT_TRUE(a && b);
        EXPECT_STREQ(a->text, b->text);
    }
}

TEST(MenuTables, TextsKeepUmlautsAndShortcutTexts)
{
    const MenuTemplate* bar = FindMenuTemplate(256);
    EXPECT_STREQ(FindItem(bar->items, 264)->text, "Hilfe über ~Hilfefunktion");
    EXPECT_STREQ(FindItem(bar->items, 265)->text, "Hilfe für ~Tasten");
    EXPECT_STREQ(FindItem(bar->items, 257)->text, "~Beenden\tStrg+X");
    EXPECT_STREQ(FindItem(bar->items, 261)->text, "~TARVIK Pipe...");
}

TEST(AcceleratorTable, EveryLetterActsInBothCasesWithCtrl)
{
    const AcceleratorTable* table = FindAcceleratorTable(256);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), 6u);
    const struct {
        char key;
        ResourceId command;
    } kExpected[] = {{'X', 257}, {'x', 257}, {'D', 260}, {'d', 260}, {'H', 282}, {'h', 282}};
    for (const auto& expected : kExpected) {
        SCOPED_TRACE(expected.key);
        int found = 0;
        for (const AcceleratorEntry& entry : table->entries) {
            if (entry.key == expected.key) {
                ++found;
                EXPECT_TRUE(entry.control);
                EXPECT_EQ(entry.command, expected.command);
            }
        }
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(FindAcceleratorTable(258), nullptr);
}

TEST(MnemonicTextToQt, MapsTildeAmpersandAndKeepsTheShortcutText)
{
    const struct {
        const char* resource;
        const char* qt;
    } kCases[] = {
        {"~Datei", "&Datei"},
        {"<> an~wählen\tStrg+D", "<> an&wählen\tStrg+D"},
        {"<Müller & Söhne> auf~legen\tStrg+H", "<Müller && Söhne> auf&legen\tStrg+H"},
        {"Tx~P", "Tx&P"},
        {"a~~b", "a~b"},
        {"trailing~", "trailing"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(MnemonicTextToQt(c.resource), c.qt);
    }
}

}  // namespace

#include "resources/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

const char* MenuText(ResourceId menuId, ResourceId itemId)
{
    const MenuTemplate* menu = FindMenuTemplate(menuId);
    if (!menu)
        return nullptr;
    for (const MenuItemTemplate& top : menu->items) {
        if (top.id == itemId && !top.isSeparator())
            return top.text;
        for (const MenuItemTemplate& item : top.submenu) {
            if (item.id == itemId && !item.isSeparator())
                return item.text;
        }
    }
    return nullptr;
}

bool IsWholeUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

TEST(LoadStringFormatted, DialAndHangUpWithoutNameGiveTheMenuTemplateTexts)
{
    const std::optional<std::string> dial = LoadStringFormatted(40, "");
    const std::optional<std::string> hangUp = LoadStringFormatted(41, "");
    ASSERT_TRUE(dial && hangUp);
    EXPECT_EQ(*dial, "<> an~wählen\tStrg+D");
    EXPECT_EQ(*hangUp, "<> auf~legen\tStrg+H");
    EXPECT_EQ(*dial, MenuText(256, 260));
    EXPECT_EQ(*dial, MenuText(258, 457));
    EXPECT_EQ(*hangUp, MenuText(256, 282));
    EXPECT_EQ(*hangUp, MenuText(258, 458));
}

TEST(LoadStringFormatted, ConnectionNameIsInsertedButNeverReadAsFormat)
{
    EXPECT_EQ(LoadStringFormatted(40, "Müller"), "<Müller> an~wählen\tStrg+D");
    // A name from a server reply may hold anything, conversions included.
    EXPECT_EQ(LoadStringFormatted(41, "%s%n%x"), "<%s%n%x> auf~legen\tStrg+H");
}

TEST(LoadStringFormatted, StringsWithoutConversionsComeBackUnchanged)
{
    for (ResourceId id : {1, 2, 3, 4, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}) {
        SCOPED_TRACE(id);
        const char* raw = FindString(id);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(LoadStringFormatted(id), std::string(raw));
    }
    EXPECT_EQ(LoadStringFormatted(24), "#");
    EXPECT_EQ(LoadStringFormatted(3), "Pfad für INI-Datei wählen");
}

TEST(LoadStringFormatted, IdWithoutStringGivesNothing)
{
    for (ResourceId id : {0, 5, 19, 33, 39, 42, 0xFFFF}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindString(id), nullptr);
        EXPECT_EQ(LoadStringFormatted(id), std::nullopt);
    }
}

TEST(LoadStringFormatted, TextLongerThanTheScratchAreaIsCutToWholeCharacters)
{
    const std::string longAscii(5000, 'a');
    const std::optional<std::string> ascii = LoadStringFormatted(40, longAscii.c_str());
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->size(), 4095u);
    EXPECT_EQ(ascii->substr(0, 2), "<a");

    // "<x" and then two-byte characters: the scratch area ends in the middle of one.
    std::string umlauts = "x";
    for (int i = 0; i < 2100; ++i)
        umlauts += "ä";
    const std::optional<std::string> cut = LoadStringFormatted(40, umlauts.c_str());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 4094u);
    EXPECT_TRUE(IsWholeUtf8(*cut));
}

}  // namespace

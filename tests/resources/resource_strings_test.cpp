#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "platform/os/ui_text.h"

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

// The texts of the Qt windows, as they were written in the widget code before they moved here.
TEST(StringTable, HoldsTheTextsOfTheQtWindows)
{
    const struct {
        ResourceId id;
        const char* text;
    } kTexts[] = {
        {string_id::kCallLogAllUsers, "Alle Benutzer"},
        {string_id::kCallLogUserLabel, "~Benutzer:"},
        {string_id::kCallLogFromDay, "~ab"},
        {string_id::kCallLogToDay, "b~is"},
        {string_id::kCallLogTableName, "Verbindungen"},
        {string_id::kCallLogUserTotalsTab, "Summen je Ben~utzer"},
        {string_id::kCallLogDayTotalsTab, "Summen je ~Tag"},
        {string_id::kTotalsUserTitle, "Benutzer"},
        {string_id::kTotalsDayTitle, "Tag"},
        {string_id::kTotalsCountTitle, "Anzahl"},
        {string_id::kTotalsDurationTitle, "Dauer"},
        {string_id::kTotalsRxKBTitle, "kB empfangen"},
        {string_id::kTotalsTxKBTitle, "kB gesendet"},
        {string_id::kTotalsCostsTitle, "Kosten"},
        {string_id::kCallLogExportButton, "Auswahl ~exportieren..."},
        {string_id::kCallLogHelpButton, "Hilfe"},
        {string_id::kCallLogExportTitle, "Auswahl exportieren"},
        {string_id::kCallLogExportFilter, "CSV-Dateien (*.csv)"},
        {string_id::kLegendReceived, "empfangen"},
        {string_id::kLegendSent, "gesendet"},
        {string_id::kLegendUnit, "Bytes je Sekunde"},
        {string_id::kChartNow, "jetzt"},
        {string_id::kListName, "Verbindungsliste"},
        {string_id::kDialButtonName, "Anwählen"},
        {string_id::kHangUpButtonName, "Auflegen"},
        {string_id::kTrayShowWindow, "Fenster anzeigen"},
        {string_id::kTrayQuit, "Beenden"},
        {string_id::kCostLimitName, "Kostengrenze je Tag"},
        {string_id::kPictureName, "Programmsymbol"},
        {string_id::kUnknownVersion, "Version ?"},
        {string_id::kFallbackDescription, "Tarvik Remote Monitor"},
    };
    for (const auto& [id, text] : kTexts) {
        SCOPED_TRACE(id);
        ASSERT_NE(FindString(id), nullptr);
        EXPECT_EQ(std::string(FindString(id)), text);
        EXPECT_EQ(LoadStringFormatted(id), text);
    }
}

TEST(StringTable, FormatsTheTextsOfTheQtWindows)
{
    EXPECT_EQ(LoadStringFormatted(string_id::kCallLogLostRecords, 3ull), "Nicht geschriebene Einträge: 3");
    EXPECT_EQ(LoadStringFormatted(string_id::kCallLogLostRecords, 18446744073709551615ull),
              "Nicht geschriebene Einträge: 18446744073709551615");
    EXPECT_EQ(LoadStringFormatted(string_id::kCallLogExportFailed, "/tmp/%s ä.csv"),
              "Export nach /tmp/%s ä.csv gescheitert");
    EXPECT_EQ(LoadStringFormatted(string_id::kChannelName, 2), "B-Kanal 2");
    EXPECT_EQ(LoadStringFormatted(string_id::kChannelChartName, 1), "Verlauf B-Kanal 1");
    EXPECT_EQ(LoadStringFormatted(string_id::kChartCapacity, 8000u), "8000 B/s");
    EXPECT_EQ(LoadStringFormatted(string_id::kChartMinutesAgo, 15), "-15 min");
    EXPECT_EQ(LoadStringFormatted(string_id::kLampName, "Tarvik"), "Lampe Tarvik");
    EXPECT_EQ(LoadStringFormatted(string_id::kLampName, ""), "Lampe ");
    EXPECT_EQ(LoadStringFormatted(string_id::kMeterName, "Kanal 2"), "Last Kanal 2");
    EXPECT_EQ(LoadStringFormatted(string_id::kVersionLine, "1.00.3"), "Version 1.00.3");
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

// A translation of a format is used only when it asks for the same arguments in the same order:
// the arguments are the German text's, and printf must not read what was never passed.
std::string TestTranslation(const char* context, const char* text)
{
    const std::string_view german = text;
    if (std::string_view(context) != kStringTableContext)
        return text;
    if (german == "<%s> an~wählen\tStrg+D")
        return "~Dial <%s>\tCtrl+D";
    if (german == "<%s> auf~legen\tStrg+H")
        return "Hang ~up <%s> at %d\tCtrl+H";  // one conversion too many
    if (german == "Nicht geschriebene Einträge: %llu")
        return "Entries not written: %s";         // another conversion
    return std::string("EN ") + text;
}

TEST(LoadStringFormatted, TakesATranslationOnlyWithTheGermanConversions)
{
    SetUiLanguage(UiLanguage::english, &TestTranslation);
    EXPECT_EQ(LoadStringFormatted(string_id::kDialItem, "Büro"), "~Dial <Büro>\tCtrl+D");
    EXPECT_EQ(LoadStringFormatted(string_id::kHangUpItem, "Büro"), "<Büro> auf~legen\tStrg+H");
    EXPECT_EQ(LoadStringFormatted(string_id::kCallLogLostRecords, 3ull), "Nicht geschriebene Einträge: 3");
    EXPECT_EQ(LoadStringFormatted(string_id::kChartNow), "EN jetzt");
    EXPECT_STREQ(FindString(string_id::kChartNow), "jetzt");  // the table keeps the original
    SetUiLanguage(UiLanguage::german, nullptr);
    EXPECT_EQ(LoadStringFormatted(string_id::kChartNow), "jetzt");
}

}  // namespace

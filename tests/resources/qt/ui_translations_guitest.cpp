// The English message file against the resource tables: every text of every table has its
// translation, so that a German text added to a table cannot reach an English user untranslated.
#include "platform/os/ui_text.h"
#include "resources/dialog_templates.h"
#include "resources/qt/resource_builder.h"
#include "resources/qt/ui_translations.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "support/qt/test_language.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TableText {
    const char* context;
    const char* text;
};

void AddMenuTexts(std::span<const MenuItemTemplate> items, std::vector<TableText>& texts)
{
    for (const MenuItemTemplate& item : items) {
        if (item.isSeparator())
            continue;
        texts.push_back({kMenuTableContext, item.text});
        AddMenuTexts(item.submenu, texts);
    }
}

// Every text of the string table, the menus and the dialog templates.
std::vector<TableText> EveryTableText()
{
    std::vector<TableText> texts;
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        if (const char* text = FindString(static_cast<ResourceId>(id)))
            texts.push_back({kStringTableContext, text});
        if (const MenuTemplate* menu = FindMenuTemplate(static_cast<ResourceId>(id)))
            AddMenuTexts(menu->items, texts);
    }
    for (const DialogTemplate& t : DialogTemplates()) {
        for (const DialogControl& c : t.controls) {
            if (c.text && *c.text)
                texts.push_back({kDialogTemplateContext, c.text});
        }
    }
    return texts;
}

TEST(EnglishMessageFile, TranslatesEveryTextOfTheTables)
{
    const auto english = SpeakForTest(UiLanguage::english);
    ASSERT_FALSE(english->MessageFile().empty()) << "no tarvikrm_en.qm in " << TARVIK_TRANSLATIONS_DIR;
    const std::vector<TableText> texts = EveryTableText();
    ASSERT_GT(texts.size(), 100u);
    for (const TableText& t : texts) {
        const std::optional<std::string> translated = english->Lookup(t.context, t.text);
        EXPECT_TRUE(translated && !translated->empty()) << t.context << ": \"" << t.text << "\" has no English";
        // A string is formatted with the German text's arguments: its translation asks for the same.
        if (translated && std::string_view(t.context) == kStringTableContext) {
            EXPECT_EQ(StringFormatFor(t.text), *translated) << "\"" << t.text << "\" asks for other arguments";
        }
    }
}

TEST(EnglishMessageFile, BuildsEnglishMenusAndDialogsAndLeavesUnknownTextsGerman)
{
    const auto english = SpeakForTest(UiLanguage::english);
    QWidget window;
    QMenuBar* bar = LoadMenuBar(256, &window, nullptr);
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (const QAction* action : bar->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Connection", "&Window", "&Help"}));
    EXPECT_EQ(FindMenuItem(bar, 257)->text(), "&Quit\tCtrl+X");
    EXPECT_EQ(LoadStringFormatted(40, "Büro"), "~Dial <Büro>\tCtrl+D");
    EXPECT_EQ(LoadQtMnemonicString(string_id::kCallLogUserLabel), "&User:");
    EXPECT_EQ(UiText("StringTable", "Kein Text der Tabellen"), "Kein Text der Tabellen");
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::english);
}

TEST(EnglishMessageFile, WithoutItTheProgramStaysGermanAndLooksForEnglishData)
{
    {
        const UiTranslations missing(UiLanguage::english, {"/nonexistent"});
        EXPECT_TRUE(missing.MessageFile().empty());
        EXPECT_EQ(LoadStringFormatted(40, "Büro"), "<Büro> an~wählen\tStrg+D");
        EXPECT_EQ(UiFileNames("TARVIKRM.HLP").front(), "TARVIKRM-en.HLP");
    }
    // Gone, it leaves the program in German.
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::german);
    EXPECT_TRUE(FindTranslationFile(UiLanguage::german, {TARVIK_TRANSLATIONS_DIR}).empty());
}

}  // namespace

#include "platform/os/ui_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UiLanguageFor, GermanWhereGermanComesFirstOrNoLanguageIsNamed)
{
    struct Case {
        std::vector<std::string> preferred;
        UiLanguage language;
    };
    const Case cases[] = {
        {{}, UiLanguage::german},
        {{""}, UiLanguage::german},
        {{"C"}, UiLanguage::german},
        {{"POSIX"}, UiLanguage::german},
        {{"C.UTF-8"}, UiLanguage::german},
        {{"de-DE", "de-Latn-DE", "de"}, UiLanguage::german},
        {{"de-AT"}, UiLanguage::german},
        {{"de_CH.UTF-8"}, UiLanguage::german},
        {{"de", "en"}, UiLanguage::german},
        {{"en-US", "en"}, UiLanguage::english},
        {{"en-GB"}, UiLanguage::english},
        {{"fr-FR", "de-DE"}, UiLanguage::english},  // the first language decides
        {{"nl"}, UiLanguage::english},
        {{"dea"}, UiLanguage::english},              // a language of its own, not German
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred.empty() ? "(none)" : c.preferred.front());
        EXPECT_EQ(UiLanguageFor(c.preferred), c.language);
    }
}

TEST(FillIn, PutsTheValuesWhereThePatternSaysInAnyOrder)
{
    EXPECT_EQ(FillIn("%1: Kanal %2", {"Büro", "2"}), "Büro: Kanal 2");
    EXPECT_EQ(FillIn("%2 then %1, %1 again", {"a", "b"}), "b then a, a again");
    // A value is never read as a pattern.
    EXPECT_EQ(FillIn("<%1>", {"%2%1"}), "<%2%1>");
    // What names no value stays as it is.
    EXPECT_EQ(FillIn("100 % von %1, %3, %0, %", {"x"}), "100 % von x, %3, %0, %");
    EXPECT_EQ(FillIn("", {"x"}), "");
}

std::string Shouting(const char* context, const char* text)
{
    return std::string(context) + ":" + text + "!";
}

TEST(UiText, GoesThroughTheTranslatorWhileOneIsSet)
{
    EXPECT_EQ(UiText("Ctx", "Hallo"), "Hallo");
    SetUiLanguage(UiLanguage::english, &Shouting);
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::english);
    EXPECT_EQ(UiText("Ctx", "Hallo"), "Ctx:Hallo!");
    EXPECT_EQ(TranslatedUiText("Ctx", nullptr), "");
    SetUiLanguage(UiLanguage::german, nullptr);
    EXPECT_EQ(UiText("Ctx", "Hallo"), "Hallo");
    EXPECT_EQ(CurrentUiLanguage(), UiLanguage::german);
}

TEST(UiFileNames, EnglishOffersItsOwnFileBeforeTheGermanOne)
{
    EXPECT_EQ(UiFileNames("TARVIKRM.HLP"), std::vector<std::string>{"TARVIKRM.HLP"});
    SetUiLanguage(UiLanguage::english, nullptr);
    EXPECT_EQ(UiFileNames("TARVIKRM.HLP"), (std::vector<std::string>{"TARVIKRM-en.HLP", "TARVIKRM.HLP"}));
    EXPECT_EQ(UiFileNames("README"), (std::vector<std::string>{"README-en", "README"}));
    SetUiLanguage(UiLanguage::german, nullptr);
}

}  // namespace

#pragma once
// The texts the user reads, in the user's language. The program is written in German: every text
// in the source is the German original, and a translation (Qt's message files, set up by the GUI
// side: resources/qt/ui_translations.h) gives the English one. No Qt here, so the tables and the
// core's own texts are marked and looked up through a hook:
//
//   UI_TEXT_NOOP("StringTable", "Verlauf")      marks a text of a table; it stays what it is
//   UiText("TrayState", "Keine Verbindung")     the text in the user's language
//
// lupdate knows the two as aliases of QT_TRANSLATE_NOOP and translate (docs/translations.md),
// with the first argument as the context. A text without a translation stays German.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#define UI_TEXT_NOOP(context, text) text

enum class UiLanguage { german, english };

// The translation of text in context, or the text itself when there is none. Called for texts
// that lupdate cannot see (a table's entry, looked up by its id); UiText is its marked form.
std::string TranslatedUiText(const char* context, const char* text);
inline std::string UiText(const char* context, const char* text) { return TranslatedUiText(context, text); }

// The language the program speaks and who translates into it: set once at start, before any text
// is shown. A null translator leaves every text as it stands.
using UiTextTranslator = std::string (*)(const char* context, const char* text);
void SetUiLanguage(UiLanguage language, UiTextTranslator translator);
UiLanguage CurrentUiLanguage();

// The language for the user's languages in the order of preference (BCP 47 names or locale names,
// as the desktop gives them): German when the first is German or names no language ("C",
// "POSIX", empty, nothing at all), English for any other.
UiLanguage UiLanguageFor(const std::vector<std::string>& preferred);

// Fills "%1" ... "%9" of pattern with values, so that a translation may put them in its own
// order. A "%" followed by anything else stays as it is; a number without a value stays too.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// The names a data file of the user's language goes by, the language's own first: for English
// "TARVIKRM-en.HLP", then "TARVIKRM.HLP"; for German the name alone.
std::vector<std::string> UiFileNames(std::string_view name);

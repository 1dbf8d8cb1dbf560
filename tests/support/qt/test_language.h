#pragma once
// The program's language for a GUI test: German needs nothing, English the message file of this
// build. While the object lives the program speaks that language.
#include "resources/qt/ui_translations.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifndef TARVIK_TRANSLATIONS_DIR
#error "TARVIK_TRANSLATIONS_DIR comes from tests/CMakeLists.txt"
#endif

inline std::unique_ptr<UiTranslations> SpeakForTest(UiLanguage language)
{
    auto translations = std::make_unique<UiTranslations>(language, std::vector<std::string>{TARVIK_TRANSLATIONS_DIR});
    translations->InstallIntoApplication();
    return translations;
}

inline void PrintTo(UiLanguage language, std::ostream* out)
{
    *out << (language == UiLanguage::german ? "German" : "English");
}

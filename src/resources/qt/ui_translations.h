#pragma once
// The program in the user's language. German is the original and needs nothing; for English the
// program's message file (tarvikrm_en.qm, compiled from translations/tarvikrm_en.ts) becomes the
// translator of every text (platform/os/ui_text.h), and Qt's own message file (qtbase_en.qm,
// qtbase_de.qm) that of Qt's dialogs and buttons, in the program's language.
#include "platform/os/ui_text.h"

#include <QTranslator>

#include <optional>
#include <string>
#include <vector>

// The program's language for the user's languages as Qt reads them (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG: QLocale::system().uiLanguages()).
UiLanguage SystemUiLanguage();

// Where the program's message files are looked for, first place first: the program's directory,
// the data directory installed beside it, the data directory of the configured prefix, and the
// build tree's translations/ (not in a package's build).
std::vector<std::string> TranslationSearchPath();

// The message file of language in the first directory of searchPath that holds one; empty for
// German or when none holds it.
std::string FindTranslationFile(UiLanguage language, const std::vector<std::string>& searchPath);

// One at a time: while it lives, the program speaks its language. A text the message file lacks
// stays German, and so does every text when the file is missing; the data files of the language
// (the help library) are looked for all the same.
class UiTranslations {
public:
    explicit UiTranslations(UiLanguage language, const std::vector<std::string>& searchPath = TranslationSearchPath());
    ~UiTranslations();
    UiTranslations(const UiTranslations&) = delete;
    UiTranslations& operator=(const UiTranslations&) = delete;

    UiLanguage Language() const { return language_; }
    const std::string& MessageFile() const { return messageFile_; }  // empty: none loaded

    // The program's and Qt's messages for the application's own tr() and Qt's widgets. Needs
    // the application; the core's texts are translated from the start, before there is one.
    void InstallIntoApplication();

    // The translation of text in context, or nothing: what the message file holds.
    std::optional<std::string> Lookup(const char* context, const char* text) const;

private:
    UiLanguage language_;
    std::string messageFile_;
    QTranslator program_;
    QTranslator qt_;
    bool installed_ = false;
};

#include "resources/qt/ui_translations.h"

#include "platform/os/program_path.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include <algorithm>

namespace {

constexpr const char* kEnglishMessageFile = "tarvikrm_en.qm";

const UiTranslations* g_active = nullptr;

std::string TranslateWithActive(const char* context, const char* text)
{
    if (g_active) {
        if (std::optional<std::string> translated = g_active->Lookup(context, text))
            return *translated;
    }
    return text;
}

}  // namespace

UiLanguage SystemUiLanguage()
{
    std::vector<std::string> preferred;
    for (const QString& name : QLocale::system().uiLanguages())
        preferred.push_back(name.toStdString());
    return UiLanguageFor(preferred);
}

std::vector<std::string> TranslationSearchPath()
{
    std::vector<std::string> path;
    const auto add = [&path](std::string directory) { AddSearchDirectory(path, std::move(directory)); };
    const std::string programDirectory = DirectoryOfPath(QueryProgramPath());
    add(programDirectory);
    add(InstalledDataDirectory(programDirectory));
#ifdef TARVIK_TRANSLATIONS_DATA_DIR
    add(TARVIK_TRANSLATIONS_DATA_DIR);
#endif
#ifdef TARVIK_TRANSLATIONS_BUILD_DIR
    add(TARVIK_TRANSLATIONS_BUILD_DIR);
#endif
    return path;
}

std::string FindTranslationFile(UiLanguage language, const std::vector<std::string>& searchPath)
{
    if (language == UiLanguage::german)
        return {};
    for (const std::string& dir : searchPath) {
        const std::string candidate = dir + "/" + kEnglishMessageFile;
        if (QFileInfo(QString::fromStdString(candidate)).isFile())
            return candidate;
    }
    return {};
}

UiTranslations::UiTranslations(UiLanguage language, const std::vector<std::string>& searchPath)
    : language_(language), messageFile_(FindTranslationFile(language, searchPath))
{
    if (!messageFile_.empty() && !program_.load(QString::fromStdString(messageFile_)))
        messageFile_.clear();
    // Qt's dialogs speak the program's language, not some third one of the desktop's.
    const char* qtName = language == UiLanguage::german ? "qtbase_de" : "qtbase_en";
    (void)qt_.load(QString::fromLatin1(qtName), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    g_active = this;
    SetUiLanguage(language, messageFile_.empty() ? nullptr : &TranslateWithActive);
}

UiTranslations::~UiTranslations()
{
    if (installed_ && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(&program_);
        QCoreApplication::removeTranslator(&qt_);
    }
    if (g_active == this) {
        g_active = nullptr;
        SetUiLanguage(UiLanguage::german, nullptr);
    }
}

void UiTranslations::InstallIntoApplication()
{
    if (installed_ || !QCoreApplication::instance())
        return;
    if (!qt_.isEmpty())
        QCoreApplication::installTranslator(&qt_);
    if (!program_.isEmpty())
        QCoreApplication::installTranslator(&program_);
    installed_ = true;
}

std::optional<std::string> UiTranslations::Lookup(const char* context, const char* text) const
{
    if (program_.isEmpty() || !context || !text)
        return std::nullopt;
    const QString translated = program_.translate(context, text);
    if (translated.isEmpty())
        return std::nullopt;
    return translated.toStdString();
}

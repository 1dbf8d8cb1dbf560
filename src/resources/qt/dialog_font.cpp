#include "resources/qt/dialog_font.h"

#include <QFontMetrics>
#include <QString>

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

struct FaceAlias {
    std::string_view face;
    const char* family;
    QFont::StyleHint hint;
};

// The bitmap faces of the original desktop have no files here; fontconfig knows the families
// they were drawn after.
constexpr FaceAlias kFaceAliases[] = {
    {"Helv", "Helvetica", QFont::SansSerif},
    {"Tms Rmn", "Times", QFont::Serif},
    {"System Proportional", "Sans Serif", QFont::SansSerif},
    {"System Monospaced", "Monospace", QFont::Monospace},
    {"System VIO", "Monospace", QFont::Monospace},
    {"Courier", "Courier", QFont::Monospace},
};

}  // namespace

std::optional<QFont> PresentationFontToQFont(const char* fontNameSize)
{
    if (!fontNameSize)
        return std::nullopt;
    const std::string_view text(fontNameSize);
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= text.size())
        return std::nullopt;
    int points = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + dot, points);
    if (error != std::errc() || end != text.data() + dot || points <= 0 || points > 200)
        return std::nullopt;

    const std::string_view face = text.substr(dot + 1);
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    for (const FaceAlias& alias : kFaceAliases) {
        if (alias.face == face) {
            font.setFamily(QString::fromLatin1(alias.family));
            font.setStyleHint(alias.hint);
            break;
        }
    }
    font.setPointSize(points);
    return font;
}

DialogUnitScale DialogUnitScaleForFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    int average = metrics.averageCharWidth();
    if (average <= 0) {
        static const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        average = (metrics.horizontalAdvance(kAlphabet) + 26) / 52;
    }
    return DialogUnitScale{average > 0 ? average : 1, metrics.height() > 0 ? metrics.height() : 1};
}

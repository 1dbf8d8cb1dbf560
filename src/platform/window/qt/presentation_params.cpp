#include "platform/window/qt/presentation_params.h"

#include <QPalette>
#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t kMaxFontText = 63;
constexpr double kMaxPoints = 10000.0;

// The palette roles that a colour parameter stands for on the different kinds of control.
constexpr std::array kForegroundRoles{QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
constexpr std::array kBackgroundRoles{QPalette::Window, QPalette::Base, QPalette::Button};
// The disabled look stays the style's: it is a parameter of its own in the original system.
constexpr std::array kColorGroups{QPalette::Active, QPalette::Inactive};

std::span<const QPalette::ColorRole> RolesOf(std::uint32_t id)
{
    if (id == PP_FOREGROUNDCOLOR)
        return kForegroundRoles;
    if (id == PP_BACKGROUNDCOLOR)
        return kBackgroundRoles;
    return {};
}

std::optional<QColor> OwnColor(const QWidget& window, std::uint32_t id)
{
    const QPalette palette = window.palette();
    for (QPalette::ColorRole role : RolesOf(id)) {
        if (palette.isBrushSet(QPalette::Active, role))
            return palette.color(QPalette::Active, role);
    }
    return std::nullopt;
}

void SetOwnColor(QWidget& window, std::uint32_t id, const QColor& color)
{
    QPalette palette = window.palette();
    for (QPalette::ColorGroup group : kColorGroups) {
        for (QPalette::ColorRole role : RolesOf(id))
            palette.setColor(group, role, color);
    }
    window.setPalette(palette);
    // A plain widget paints no background of its own; a scroll area's viewport already does.
    if (id == PP_BACKGROUNDCOLOR && !qobject_cast<QAbstractScrollArea*>(&window))
        window.setAutoFillBackground(true);
}

bool StartsWithDigitsAndDot(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return digits > 0 && digits < text.size() && text[digits] == '.';
}

std::size_t CopyOut(std::span<const std::uint8_t> value, std::span<std::uint8_t> buffer)
{
    const std::size_t count = std::min(value.size(), buffer.size());
    std::copy_n(value.begin(), count, buffer.begin());
    return count;
}

}  // namespace

std::optional<std::string> FontNameSizeText(const QFont& font, double logicalDpi)
{
    double points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0 && logicalDpi > 0)
        points = font.pixelSize() * 72.0 / logicalDpi;
    if (!(points > 0))
        return std::nullopt;

    const std::string face = font.family().toStdString();
    char number[64];
    const auto written = std::to_chars(number, number + sizeof number, points, std::chars_format::fixed);
    if (written.ec != std::errc())
        return std::nullopt;
    std::string text(number, written.ptr);
    // A whole size is written without a fraction, unless the face itself begins with digits and
    // a dot: then "8.0.5x" keeps the face "5x" apart from a size of 8.5.
    if (text.find('.') == std::string::npos && StartsWithDigitsAndDot(face))
        text += ".0";
    text += '.';
    text += face;
    if (text.size() > kMaxFontText)
        return std::nullopt;
    return text;
}

std::optional<QFont> ParseFontNameSize(std::string_view text)
{
    // "<digits>[.<digits>].<face>": the fraction counts only when another dot follows it.
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == 0 || end >= text.size() || text[end] != '.')
        return std::nullopt;
    std::size_t faceStart = end + 1;
    if (StartsWithDigitsAndDot(text.substr(faceStart))) {
        end = text.find('.', faceStart);
        faceStart = end + 1;
    }
    double points = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + end, points, std::chars_format::fixed);
    const std::string_view face = text.substr(faceStart);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + end || !(points > 0) || points > kMaxPoints ||
        face.empty())
        return std::nullopt;

    QFont font;
    font.setFamily(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    font.setPointSizeF(points);
    return font;
}

std::size_t WinQueryPresParam(const QWidget* window, std::uint32_t id, std::uint32_t* foundId,
                              std::span<std::uint8_t> buffer)
{
    if (foundId)
        *foundId = 0;
    if (!window)
        return 0;

    if (id == PP_FONTNAMESIZE) {
        if (!window->testAttribute(Qt::WA_SetFont))
            return 0;
        const auto text = FontNameSizeText(window->font(), window->logicalDpiY());
        if (!text)
            return 0;
        const auto* begin = reinterpret_cast<const std::uint8_t*>(text->c_str());
        if (foundId)
            *foundId = id;
        return CopyOut(std::span(begin, text->size() + 1), buffer);
    }

    const auto color = OwnColor(*window, id);
    if (!color)
        return 0;
    const std::uint8_t bgr[] = {static_cast<std::uint8_t>(color->blue()), static_cast<std::uint8_t>(color->green()),
                                static_cast<std::uint8_t>(color->red())};
    if (foundId)
        *foundId = id;
    return CopyOut(bgr, buffer);
}

bool WinSetPresParam(QWidget* window, std::uint32_t id, std::span<const std::uint8_t> value)
{
    if (!window)
        return false;

    if (id == PP_FONTNAMESIZE) {
        const auto zero = std::find(value.begin(), value.end(), std::uint8_t{0});
        const std::string_view text(reinterpret_cast<const char*>(value.data()),
                                    static_cast<std::size_t>(zero - value.begin()));
        const auto font = ParseFontNameSize(text);
        if (!font)
            return false;
        window->setFont(*font);
        return true;
    }

    if (RolesOf(id).empty() || value.size() < 3)
        return false;
    SetOwnColor(*window, id, QColor(value[2], value[1], value[0]));
    return true;
}

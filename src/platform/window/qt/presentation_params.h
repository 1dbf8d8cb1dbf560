#pragma once
// Presentation parameters on Qt widgets: a window's own font and colours, read and set as byte
// strings the way the original window system hands them out.
//
// "Own" means set on this widget itself (Qt::WA_SetFont, a palette role set on the widget), not
// inherited from its parent or the application; queries only ever report own values.
// Values:
//   PP_FONTNAMESIZE                       "<points>.<face>" and a zero byte, e.g. "8.Helv"
//   PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR  three bytes: blue, green, red
#include <QFont>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QWidget;

inline constexpr std::uint32_t PP_FOREGROUNDCOLOR = 1;
inline constexpr std::uint32_t PP_BACKGROUNDCOLOR = 3;
inline constexpr std::uint32_t PP_FONTNAMESIZE = 15;

// The window's own value of parameter id (always without inheritance), at most buffer.size()
// bytes of it. Returns the number of bytes copied and sets *foundId (when given) to the parameter
// found; 0 when the window is null or has no value of its own.
std::size_t WinQueryPresParam(const QWidget* window, std::uint32_t id, std::uint32_t* foundId,
                              std::span<std::uint8_t> buffer);

// Sets parameter id on the window from value. Colours take the first three bytes; a font takes
// the text up to its zero byte. false (nothing changed) for a null window, an unknown parameter,
// a colour shorter than three bytes or a font text that does not parse.
bool WinSetPresParam(QWidget* window, std::uint32_t id, std::span<const std::uint8_t> value);

// The font text of a font: its point size (a fraction only where the size has one), a dot, its
// family. A font sized in pixels is given in points at logicalDpi. nullopt when the text would
// not fit in 63 bytes.
std::optional<std::string> FontNameSizeText(const QFont& font, double logicalDpi = 96.0);

// The font a font text names: family and point size set, everything else left to inheritance.
// nullopt for a text that is not "<points>.<face>" with a positive size and a non-empty face.
std::optional<QFont> ParseFontNameSize(std::string_view text);

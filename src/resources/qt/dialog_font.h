#pragma once
// Fonts of dialogs and controls: the "<points>.<face>" presentation parameter on Qt, and the
// dialog units a font gives.
#include "resources/dialog_units.h"

#include <QFont>

#include <optional>

// "8.Helv" is 8-point Helvetica as fontconfig resolves it; the other faces of the original
// desktop map onto their usual stand-ins. nullopt for a text that is not "<points>.<face>".
std::optional<QFont> PresentationFontToQFont(const char* fontNameSize);

// Average character width and character height of font, in pixels.
DialogUnitScale DialogUnitScaleForFont(const QFont& font);

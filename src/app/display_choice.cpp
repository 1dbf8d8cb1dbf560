#include "app/display_choice.h"

#include "platform/os/ui_text.h"

#include <cstdlib>

namespace {

bool IsSet(const char* value) { return value && *value; }

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment()
{
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

std::optional<std::string> PreferredPlatform(const DisplayEnvironment& environment)
{
    if (!IsSet(environment.qtPlatform) && IsSet(environment.x11Display) && IsSet(environment.waylandDisplay))
        return "xcb";
    return std::nullopt;
}

std::optional<std::string> MissingDisplayReason(const DisplayEnvironment& environment)
{
    // A platform the user chose (offscreen, vnc, ...) needs no display; Qt tells if it fails.
    if (IsSet(environment.qtPlatform) || IsSet(environment.x11Display) || IsSet(environment.waylandDisplay))
        return std::nullopt;
    return UiText("DisplayChoice", "kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt");
}

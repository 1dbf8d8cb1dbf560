#include "app/display_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayChoice, X11UnderWaylandWhenXWaylandIsThereAndNothingWasChosen)
{
    const struct {
        DisplayEnvironment environment;
        const char* platform;  // null: Qt's own choice
        bool startable;
    } cases[] = {
        {{nullptr, ":0", "wayland-0"}, "xcb", true},
        {{"", ":0", "wayland-0"}, "xcb", true},  // set but empty counts as not chosen
        {{"wayland", ":0", "wayland-0"}, nullptr, true},
        {{"offscreen", nullptr, nullptr}, nullptr, true},
        {{nullptr, ":0", nullptr}, nullptr, true},
        {{nullptr, nullptr, "wayland-0"}, nullptr, true},  // Wayland alone: no X11 to prefer
        {{nullptr, "", "wayland-0"}, nullptr, true},
        {{nullptr, nullptr, nullptr}, nullptr, false},
        {{nullptr, "", ""}, nullptr, false},
        {{"", "", ""}, nullptr, false},
    };
    for (const auto& c : cases) {
        const auto shown = [](const char* v) { return v ? std::string("\"") + v + "\"" : std::string("unset"); };
        SCOPED_TRACE("QT_QPA_PLATFORM " + shown(c.environment.qtPlatform) + ", DISPLAY " +
                     shown(c.environment.x11Display) + ", WAYLAND_DISPLAY " + shown(c.environment.waylandDisplay));
        const auto platform = PreferredPlatform(c.environment);
        EXPECT_EQ(platform.has_value(), c.platform != nullptr);
        if (platform && c.platform) {
            EXPECT_EQ(*platform, c.platform);
        }
        const auto reason = MissingDisplayReason(c.environment);
        EXPECT_EQ(!reason.has_value(), c.startable);
        if (reason) {
            EXPECT_EQ(reason->find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace

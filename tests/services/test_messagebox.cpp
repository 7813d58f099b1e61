// The message boxes' side of the display: which Qt platform the windows and
// boxes open on.
#include <gtest/gtest.h>

#include <string>

#include "services/messagebox.h"

namespace {

// Which Qt platform the windows open on: never one Qt would abort on.
TEST(ChooseQtPlatform, X11WheneverItAnswersWaylandOnlyWithItsPlugin) {
    struct {
        const char* name;
        TDisplays displays;
        std::string platform;
    } cases[] = {
        {"X11Alone", {"", true, false, false, false}, "xcb"},
        {"X11BesideWayland", {"", true, true, true, true}, "xcb"},
        {"WaylandWithPlugin", {"", false, true, true, true}, "wayland"},
        {"WaylandWithoutPlugin", {"", false, true, true, false}, ""},
        {"WaylandNamedButSilent", {"", false, true, false, true}, ""},
        {"WaylandNotNamed", {"", false, false, true, true}, ""},
        {"Nothing", {}, ""},
        {"RequestedX11Answers", {"xcb", true, false, false, false}, "xcb"},
        {"RequestedX11Silent", {"xcb", false, true, true, true}, ""},
        {"RequestedWaylandWithPlugin", {"wayland", true, false, true, true}, "wayland"},
        {"RequestedWaylandWithoutPlugin", {"wayland", true, true, true, false}, ""},
        {"RequestedOffscreen", {"offscreen", false, false, false, false}, "offscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseQtPlatform(c.displays), c.platform);
    }
}

}  // namespace

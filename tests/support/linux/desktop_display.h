// The display of the window tests on Linux: a private Xvfb with Qt's X11
// platform on it, the window's _NET_WM_WINDOW_OPACITY (which compositing
// window managers apply; Xvfb has none, so the pixels show no opacity), and
// the pointer driven through the X server by xdotool.
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "support/private_x_server.h"

namespace halvane_test {

class TDisplayApplication : public ::testing::Environment {
public:
    void SetUp() override {
        Server().SetUp();
        if (Server().Display.empty()) return;
        unsetenv("WAYLAND_DISPLAY");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        Application = new QApplication(Argc, Argv);
    }
    void TearDown() override {
        delete Application;
        Application = nullptr;
        Server().TearDown();
    }
    static QApplication* App() { return Application; }
    static const std::string& Display() { return Server().Display; }

private:
    static TPrivateXServer& Server() {
        static TPrivateXServer server;
        return server;
    }
    static inline QApplication* Application = nullptr;
    int Argc = 1;
    char Name[16] = "halvane_test";
    char* Argv[2] = {Name, nullptr};
};

// The alpha (0 to 255) of the window's opacity property; nullopt when the
// window has none, or one that is no alpha repeated in every byte.
inline std::optional<uint8_t> WindowAlpha(QWidget* window) {
    xcb_connection_t* connection = xcb_connect(TDisplayApplication::Display().c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    bool present = false;
    const uint32_t opacity = OpacityOf(connection, static_cast<xcb_window_t>(window->winId()), &present);
    xcb_disconnect(connection);
    if (!present || opacity % 0x01010101u != 0) return std::nullopt;
    return static_cast<uint8_t>(opacity / 0x01010101u);
}

// xdotool's commands; --sync returns once the pointer is there.
inline bool Xdotool(const QStringList& commands) {
    return QProcess::execute(QStringLiteral("xdotool"), commands) == 0;
}
inline bool PointerMove(const QPoint& to) {
    return Xdotool({"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())});
}
inline bool PointerDown() {
    return Xdotool({"mousedown", "1"});
}
inline bool PointerUp() {
    return Xdotool({"mouseup", "1"});
}

}  // namespace halvane_test

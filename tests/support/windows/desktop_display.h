// The display of the window tests on Windows: Qt's windows platform on the
// desktop (under Wine, the X display its driver draws on: make wine-test
// runs the tests under xvfb-run), the alpha of a layered window, and the
// pointer driven through the system's input queue (SendInput).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace halvane_test {

class TDisplayApplication : public ::testing::Environment {
public:
    void SetUp() override {
        _putenv_s("QT_QPA_PLATFORM", "windows");
        Application = new QApplication(Argc, Argv);
    }
    void TearDown() override {
        delete Application;
        Application = nullptr;
    }
    static QApplication* App() { return Application; }

private:
    static inline QApplication* Application = nullptr;
    int Argc = 1;
    char Name[16] = "halvane_test";
    char* Argv[2] = {Name, nullptr};
};

// The alpha the system blends the window with; nullopt when it is not a
// layered window with an alpha of its own.
inline std::optional<uint8_t> WindowAlpha(QWidget* window) {
    const HWND handle = reinterpret_cast<HWND>(window->winId());
    BYTE alpha = 0;
    DWORD flags = 0;
    if ((::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_LAYERED) == 0 ||
        !::GetLayeredWindowAttributes(handle, nullptr, &alpha, &flags) || (flags & LWA_ALPHA) == 0)
        return std::nullopt;
    return alpha;
}

inline bool SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return ::SendInput(1, &input, sizeof input) == 1;
}
// Absolute positions go in 65536ths of the primary screen; the smallest that
// lands on the pixel.
inline bool PointerMove(const QPoint& to) {
    const LONG width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return false;
    const LONG dx = (to.x() * 65536 + width - 1) / width, dy = (to.y() * 65536 + height - 1) / height;
    if (!SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, dx, dy)) return false;
    // As xdotool's --sync: back once the pointer is there.
    for (int i = 0; i < 500; ++i) {
        POINT now{};
        if (::GetCursorPos(&now) && now.x == to.x() && now.y == to.y()) return true;
        ::Sleep(10);
    }
    return false;
}
inline bool PointerDown() {
    return SendMouse(MOUSEEVENTF_LEFTDOWN);
}
inline bool PointerUp() {
    return SendMouse(MOUSEEVENTF_LEFTUP);
}

}  // namespace halvane_test

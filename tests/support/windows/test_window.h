// A plain top-level window of the calling thread for the Windows backend's
// window tests, destroyed with the object. Under Wine it needs a display.
#pragma once

#include <windows.h>

#include <cstdint>

namespace halvane_test {

class TestWindow {
public:
    TestWindow() {
        window_ = ::CreateWindowExW(0, L"STATIC", L"Halvane test", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    ~TestWindow() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return window_; }
    uintptr_t Native() const { return reinterpret_cast<uintptr_t>(window_); }
    LONG_PTR ExtendedStyle() const { return ::GetWindowLongPtrW(window_, GWL_EXSTYLE); }
    // The alpha the window is shown with, or -1 when it is not layered.
    int Alpha() const {
        BYTE alpha = 0;
        DWORD flags = 0;
        if ((ExtendedStyle() & WS_EX_LAYERED) == 0) return -1;
        if (!::GetLayeredWindowAttributes(window_, nullptr, &alpha, &flags) || (flags & LWA_ALPHA) == 0)
            return -1;
        return alpha;
    }

private:
    HWND window_ = nullptr;
};

}  // namespace halvane_test

// The window frame and work-area calls of the form framework's snapping and
// placement. The compositor's and the monitors' entry points are looked up at
// run time, once, as the systems the table of versions knows may lack them.
// Everything here runs on the user-interface thread, so the caches are plain
// variables.
#include <windows.h>

#include "platform/platform.h"
#include "platform/windows_version.h"

namespace platform {

namespace {

constexpr DWORD ExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS, 16 bytes

using DwmIsCompositionEnabledCall = HRESULT(WINAPI*)(BOOL* enabled);
using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND window, DWORD attribute, void* value, DWORD size);
using MonitorFromWindowCall = HMONITOR(WINAPI*)(HWND window, DWORD flags);
using GetMonitorInfoCall = BOOL(WINAPI*)(HMONITOR monitor, MONITORINFO* info);

HWND Native(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

ScreenRect FromRect(const RECT& r) {
    return ScreenRect{r.left, r.top, r.right, r.bottom};
}

template <typename Call>
Call Resolve(HMODULE module, const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// dwmapi.dll, loaded once it loads (a failure is tried again next time) and
// never unloaded.
HMODULE Compositor() {
    static HMODULE module = nullptr;
    if (module == nullptr) module = ::LoadLibraryA("dwmapi.dll");
    return module;
}

DwmGetWindowAttributeCall CompositorFrameCall() {
    static bool resolved = false;
    static DwmGetWindowAttributeCall call = nullptr;
    if (!resolved) {
        const HMODULE module = Compositor();
        if (module == nullptr) return nullptr;
        call = Resolve<DwmGetWindowAttributeCall>(module, "DwmGetWindowAttribute");
        resolved = true;
    }
    return call;
}

// The version record, once the query has succeeded.
struct TVersion {
    bool known = false;
    OSVERSIONINFOEXA record{};
    bool extended = false;  // the suite mask and product type were read too
};

// GetVersionExA is deprecated, as it no longer tells the newest versions
// apart; the table of versions needs only the ones it still names.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#elif defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#endif
const TVersion& Version() {
    static TVersion version;
    if (version.known) return version;
    OSVERSIONINFOEXA record{};
    record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);  // 148 bytes
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&record)))
        return version;  // asked again next time
    if (record.dwPlatformId == VER_PLATFORM_WIN32_NT && record.dwMajorVersion >= 5) {
        OSVERSIONINFOEXA extended{};
        extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);  // 156 bytes
        if (::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended))) {
            record = extended;
            version.extended = true;
        }
    }
    version.record = record;
    version.known = true;
    return version;
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#elif defined(_MSC_VER)
#pragma warning(pop)
#endif

// MonitorFromWindow and GetMonitorInfoA from user32.dll: once both are known
// nothing more is done; a system without them has one monitor to offer.
struct TMonitorCalls {
    MonitorFromWindowCall monitorFromWindow = nullptr;
    GetMonitorInfoCall getMonitorInfo = nullptr;
};

const TMonitorCalls* MonitorCalls() {
    static TMonitorCalls calls;
    if (calls.monitorFromWindow != nullptr) return &calls;
    const HMODULE user32 = ::LoadLibraryA("user32.dll");
    if (user32 == nullptr) return nullptr;
    calls.getMonitorInfo = Resolve<GetMonitorInfoCall>(user32, "GetMonitorInfoA");
    if (calls.getMonitorInfo == nullptr) return nullptr;
    calls.monitorFromWindow = Resolve<MonitorFromWindowCall>(user32, "MonitorFromWindow");
    return calls.monitorFromWindow != nullptr ? &calls : nullptr;
}

// The work area of the monitor nearest to the window, when the system has
// several monitors and says so; false for the whole-screen answer.
bool NearestMonitorWorkArea(WindowHandle window, RECT& area) {
    const TVersion& version = Version();
    if (!version.known || version.record.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
    if (::GetSystemMetrics(SM_CMONITORS) <= 1) return false;
    const TMonitorCalls* calls = MonitorCalls();
    if (calls == nullptr) return false;
    // No window (a form centred without a main window): the primary monitor,
    // the one that holds the screen's origin.
    const HMONITOR monitor = window != 0 ? calls->monitorFromWindow(Native(window), MONITOR_DEFAULTTONEAREST)
                                         : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;  // 40 bytes
    if (monitor == nullptr || !calls->getMonitorInfo(monitor, &info)) return false;
    area = info.rcWork;
    return true;
}

// Replaced window procedures of ShowAtStoredRect: one window at a time.
struct TStoredRect {
    WNDPROC previous = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0;
};
TStoredRect StoredRect;

LRESULT CALLBACK ShowAtStoredRectProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = StoredRect.previous;
    if (message == WM_SHOWWINDOW) {
        ::MoveWindow(window, StoredRect.x, StoredRect.y, StoredRect.width, StoredRect.height, TRUE);
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace

bool IsCompositionEnabled() {
    static int state = -1;  // not asked yet
    if (state >= 0) return state == 1;
    state = 0;
    if (WindowsVersionCode() < FirstCompositorVersion) return false;
    const HMODULE module = Compositor();
    if (module == nullptr) return false;
    const auto isEnabled = Resolve<DwmIsCompositionEnabledCall>(module, "DwmIsCompositionEnabled");
    BOOL enabled = FALSE;
    if (isEnabled != nullptr && SUCCEEDED(isEnabled(&enabled))) state = enabled ? 1 : 0;
    return state == 1;
}

bool CheckWin32Version(uint32_t major, uint32_t minor) {
    const TVersion& version = Version();
    if (!version.known) return false;
    const uint32_t runningMajor = version.record.dwMajorVersion;
    return runningMajor > major || (runningMajor == major && version.record.dwMinorVersion >= minor);
}

int32_t WindowsVersionCode() {
    static int32_t code = -1;
    if (code >= 0) return code;
    const TVersion& version = Version();
    if (!version.known) return VersionUnclassified;
    const OSVERSIONINFOEXA& r = version.record;
    OsVersionInfo info;
    info.platformId = r.dwPlatformId;
    info.major = r.dwMajorVersion;
    info.minor = r.dwMinorVersion;
    info.build = r.dwBuildNumber;
    if (version.extended) {
        info.suiteMask = r.wSuiteMask;
        info.productType = r.wProductType;
    }
    if (r.dwMajorVersion == 5 && r.dwMinorVersion == 2) info.serverR2 = ::GetSystemMetrics(SM_SERVERR2) != 0;
    code = ::WindowsVersionCode(info);
    return code;
}

// A frame the system does not give (no such window) reads as empty rather
// than as whatever the record held.
bool GetFrameBounds(WindowHandle window, ScreenRect* rect) {
    RECT r{};
    const DwmGetWindowAttributeCall frame = IsCompositionEnabled() ? CompositorFrameCall() : nullptr;
    if (frame == nullptr || FAILED(frame(Native(window), ExtendedFrameBounds, &r, sizeof r))) {
        r = RECT{};
        ::GetWindowRect(Native(window), &r);
    }
    *rect = FromRect(r);
    return true;
}

void GetWorkArea(WindowHandle window, ScreenRect* rect) {
    RECT area{};
    if (!NearestMonitorWorkArea(window, area))
        area = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    *rect = FromRect(area);
}

void GetWorkAreaLimits(WindowHandle window, int32_t* right, int32_t* bottom) {
    ScreenRect area;
    GetWorkArea(window, &area);
    *right = area.right;
    *bottom = area.bottom;
}

bool GetWindowRect(WindowHandle window, ScreenRect* rect) {
    RECT r{};
    const bool done = ::GetWindowRect(Native(window), &r) != 0;
    *rect = FromRect(r);
    return done;
}

uint32_t GetWindowShowState(WindowHandle window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;  // 44 bytes
    if (!::GetWindowPlacement(Native(window), &placement)) return SW_HIDE;
    return placement.showCmd;
}

bool SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags) {
    return ::SetWindowPos(Native(window), nullptr, x, y, cx, cy, flags) != 0;
}

bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
    return ::MoveWindow(Native(window), x, y, width, height, repaint ? TRUE : FALSE) != 0;
}

// The wide calls keep a Qt window a Unicode window: setting its procedure
// through the ANSI call would have the system translate its messages.
void ShowAtStoredRect(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height) {
    const HWND native = Native(window);
    if (native == nullptr || !::IsWindow(native)) return;
    StoredRect.x = x;
    StoredRect.y = y;
    StoredRect.width = width;
    StoredRect.height = height;
    StoredRect.previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(native, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShowAtStoredRectProc)));
}

}  // namespace platform

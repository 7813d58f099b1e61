// Shared main of every test program. It refuses to run unless the system and
// session buses are the private ones the test setup named, so that no test
// can ever reach the real login manager or a desktop session. GUI tests get
// a QApplication; a build without Qt has no GUI tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/test_bus.h"

#if HALVANE_TEST_QT
#include <QApplication>
#endif
#if defined(_WIN32)
#include <windows.h>

#include "platform/windows/power_request.h"

namespace {
// No test program may reach the system's ExitWindowsEx: unless a test puts
// its own recorder in place, every power-off is refused.
int RefuseExitWindows(uint32_t, uint32_t) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

// A console control event that no handler of the program takes ends it, and
// under Wine with exit code 0, which ctest counts as a pass: the first
// handler set, the last one asked, ends the program with a failure instead.
BOOL WINAPI EndOnUntakenControlEvent(DWORD type) {
    std::fprintf(stderr, "console control event %lu reached no handler of the program\n",
                 static_cast<unsigned long>(type));
    std::fflush(stderr);
    std::_Exit(3);
}
}  // namespace
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
    platform::SetExitWindowsCall(&RefuseExitWindows);
    ::SetConsoleCtrlHandler(&EndOnUntakenControlEvent, TRUE);
#endif
    if (!halvane_test::PrivateBusInPlace()) {
        std::fprintf(stderr,
                     "refusing to run: DBUS_SYSTEM_BUS_ADDRESS must name the private test bus "
                     "(HALVANE_TEST_BUS), never the real system bus; run the tests through ctest\n");
        return 2;
    }
    if (!halvane_test::PrivateSessionBusInPlace()) {
        std::fprintf(stderr,
                     "refusing to run: DBUS_SESSION_BUS_ADDRESS must name the private test session bus "
                     "(HALVANE_TEST_SESSION_BUS), never a desktop's; run the tests through ctest\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
#if HALVANE_TEST_QT
    std::unique_ptr<QApplication> app;
    if (std::getenv("HALVANE_TEST_GUI") != nullptr) app = std::make_unique<QApplication>(argc, argv);
#endif
    return RUN_ALL_TESTS();
}

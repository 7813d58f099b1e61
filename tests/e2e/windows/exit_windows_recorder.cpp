// Linked into halvane-test.exe only, never into halvane.exe: the program as
// shipped, with a recorder in place of the last step of the power-off,
// ExitWindowsEx. The token and privilege steps still run for real. The
// recorder appends "flags reason" to the file named by HALVANE_TEST_POWER_LOG
// and succeeds; with HALVANE_TEST_POWER_REFUSE set to an error code it fails
// with that code instead, after recording. Without a log file it refuses with
// ERROR_ACCESS_DENIED. In no case is the system asked for anything.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/windows/power_request.h"

// The end-to-end fixture refuses to run a program that lacks this text.
// Nothing refers to it, so the build names it to the linker, which would
// otherwise leave it out (tests/e2e/windows/CMakeLists.txt).
extern "C" const char HalvaneTestSeamMarker[];
extern "C" const char HalvaneTestSeamMarker[] = "HALVANE_TEST_SEAM: ExitWindowsEx is recorded, never called";

namespace {

int RecordExitWindows(uint32_t flags, uint32_t reason) {
    const char* path = std::getenv("HALVANE_TEST_POWER_LOG");
    if (path == nullptr || *path == '\0') {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    if (std::FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "0x%x %u\n", static_cast<unsigned>(flags), static_cast<unsigned>(reason));
        std::fclose(log);
    }
    if (const char* refuse = std::getenv("HALVANE_TEST_POWER_REFUSE"); refuse != nullptr && *refuse != '\0') {
        ::SetLastError(static_cast<DWORD>(std::strtoul(refuse, nullptr, 0)));
        return 0;
    }
    return 1;
}

// In place before main runs, so no path of the program can reach the system's call.
const bool Installed = (platform::SetExitWindowsCall(&RecordExitWindows), true);

}  // namespace

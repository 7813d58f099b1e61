#include "test_clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dlg_main/dlg_main.h"

namespace {

std::string& OffsetsFile() {
    static std::string path;
    return path;
}

deadline::TNow SystemNow() {
    return {platform::ClockNowMs(platform::ClockId::Awake), platform::ClockNowMs(platform::ClockId::Boot),
            platform::ClockNowMs(platform::ClockId::Wall)};
}

// The system's clocks moved by the offsets in the file: "awake boot wall" in
// milliseconds, or one number for all three. A file that cannot be read
// moves nothing.
deadline::TNow ShiftedNow() {
    deadline::TNow now = SystemNow();
    std::FILE* file = std::fopen(OffsetsFile().c_str(), "r");
    if (file == nullptr) return now;
    long long awake = 0, boot = 0, wall = 0;
    const int read = std::fscanf(file, "%lld %lld %lld", &awake, &boot, &wall);
    std::fclose(file);
    if (read == 1) boot = wall = awake;
    if (read == 1 || read == 3) {
        now.Awake += awake;
        now.Boot += boot;
        now.Wall += wall;
    }
    return now;
}

// The same guard the test fixture passes: the system bus is the private one
// it names, never the real one.
bool OnThePrivateTestBus() {
    const char* bus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    const char* mine = std::getenv("HALVANE_TEST_BUS");
    if (bus == nullptr || mine == nullptr || *bus == '\0' || std::strcmp(bus, mine) != 0) return false;
    return std::strstr(bus, "/run/dbus/") == nullptr && std::strstr(bus, "/var/run/dbus") == nullptr;
}

}  // namespace

void InstallTestClock() {
    const char* path = std::getenv("HALVANE_TEST_CLOCK");
    if (path == nullptr || *path == '\0' || !OnThePrivateTestBus()) return;
    OffsetsFile() = path;
    TDlgMain::SetClockSource(&ShiftedNow);
}

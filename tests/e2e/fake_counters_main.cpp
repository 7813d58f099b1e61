// Halvane built for the end-to-end tests of /QUIET: the machine's activity
// counters come from a machine the test drives, so that the other work on
// the machine running the tests cannot hold the quiet time off or fake it.
// The file HALVANE_FAKE_ACTIVITY names holds "busy" (a CPU burner: every
// CPU fully used) or anything else (quiet: 1 %); the counters grow with the
// awake time accordingly. Only this test program has it; the real one
// reads the system's counters and nothing else.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/entry.h"
#include "dlg_main/condition_wait.h"
#include "platform/platform.h"

namespace {

bool Busy() {
    const char* path = std::getenv("HALVANE_FAKE_ACTIVITY");
    if (path == nullptr) return false;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    char word[16] = {};
    const bool busy = std::fgets(word, sizeof word, file) != nullptr && std::strncmp(word, "busy", 4) == 0;
    std::fclose(file);
    return busy;
}

// The time since the previous reading counts as the machine was then: a
// burner that ends between two readings leaves the interval busy, as the
// real counters would show it partly busy.
bool FakeCounters(platform::ActivityCounters& counters) {
    static platform::ActivityCounters machine{0, 0, {{"eth0", 0}}, {{"sda", 0}}};
    static int64_t last = platform::ClockNowMs(platform::ClockId::Awake);
    static bool wasBusy = Busy();
    const int64_t now = platform::ClockNowMs(platform::ClockId::Awake);
    const uint64_t elapsed = static_cast<uint64_t>(now - last);
    last = now;
    machine.cpuTotal += elapsed;
    machine.cpuBusy += wasBusy ? elapsed : elapsed / 100;
    wasBusy = Busy();
    counters = machine;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    TConditionWait::SetCounterReader(&FakeCounters);
    return HalvaneMain(argc, argv);
}

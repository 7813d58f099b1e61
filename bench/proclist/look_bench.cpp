// Times the looks at the process table that waiting by name makes: each is
// RefreshProcesses on the table of the look before, which reads only the
// processes started since and, for the others, their short name.
//
//   look_bench [iterations]
//
// Prints one line per look: "look_s=T processes=N".
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 20;
    platform::ProcessTable table;
    if (!platform::RefreshProcesses(table) || table.processes.empty()) {
        std::fprintf(stderr, "look_bench: the process table cannot be read\n");
        return 1;
    }
    for (int i = 0; i < iterations; ++i) {
        const auto start = Clock::now();
        const bool read = platform::RefreshProcesses(table);
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (!read) return 1;
        std::printf("look_s=%.7f processes=%zu\n", elapsed, table.processes.size());
    }
    return 0;
}

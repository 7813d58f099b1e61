// Fuzzes the reading of a process's /proc/<pid>/stat line: the fields after
// the command name (which may hold blanks and parentheses), the start time
// and the kernel-thread test. Any byte may come from a process's own name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/linux/proc_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so that any read past it is seen.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string_view stat(line);
    if (const auto fields = platform::StatFieldsAfterName(stat)) {
        // The fields lie inside the line, after its last ')'.
        if (fields->data() < stat.data() || fields->data() + fields->size() > stat.data() + stat.size())
            __builtin_trap();
    }
    (void)platform::StatStartTime(stat);
    (void)platform::IsKernelThread(stat);
    return 0;
}

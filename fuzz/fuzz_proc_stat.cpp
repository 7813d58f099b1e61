// Fuzzes the reading of a process's /proc/<pid>/stat line: the fields after
// the command name (which may hold blanks and parentheses), the short name
// itself, the start time and the kernel-thread test; and the last field of
// /proc/loadavg, the id the kernel handed out last. Any byte may come from a
// process's own name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/linux/proc_files.h"

namespace {

// A part of the line that lies inside it.
bool Inside(std::string_view part, std::string_view line) {
    return part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so that any read past it is seen.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string_view stat(line);
    if (const auto fields = platform::StatFieldsAfterName(stat)) {
        // The fields lie inside the line, after its last ')'.
        if (!Inside(*fields, stat)) __builtin_trap();
    }
    if (const auto name = platform::StatShortName(stat)) {
        // The name lies inside the line, between a '(' and a ')'.
        if (!Inside(*name, stat) || name->data() == stat.data() || name->data()[-1] != '(' ||
            name->data() + name->size() == stat.data() + stat.size() || name->data()[name->size()] != ')')
            __builtin_trap();
    }
    (void)platform::StatStartTime(stat);
    (void)platform::IsKernelThread(stat);
    (void)platform::LastCreatedPid(stat);
    return 0;
}
